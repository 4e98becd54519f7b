// What main receives: the launcher's own command line split at spaces with
// its quoting rules, then the "Cmd" items of the settings; "-nosplash" and
// "/nosplash" are passed on like any other argument.
#include <gtest/gtest.h>

#include "standin_app.h"

namespace e2e {
namespace {

struct ArgumentsCase {
    const char* name;
    std::string argumentText;  // the command line behind the quoted exe path, as it stands
    std::string cmd;           // the "Cmd" setting; empty for none
    std::vector<std::string> expected;  // {appdata} is the launcher's APPDATA folder
};

const ArgumentsCase kCases[] = {
    {"NoArguments", "", "", {}},
    {"PlainQuotedAndEmpty", " a \"b c\" \"\" d", "", {"a", "b c", "", "d"}},
    {"RunsOfSpacesAndTabs", "   a   b\tc   ", "", {"a", "b\tc"}},
    {"QuotesInsideTokens", " x\"y z\" \"p\"q a\\\"b", "", {"x\"y", "z\"", "p", "q", "a\\\"b"}},
    {"UnclosedQuote", " a \"b  c", "", {"a", "b  c"}},
    {"NonAscii", " Grüße \"日本 語\" Ελληνικά", "", {"Grüße", "日本 語", "Ελληνικά"}},
    {"CmdAfterTheCommandLine", " first", "-a \"b c\"", {"first", "-a", "b c"}},
    {"CmdExpandedAndWithoutEmptyPieces", "", "%APPDATA%\\x \"\" y", {"{appdata}\\x", "y"}},
    {"NoSplashReachesMain", " -nosplash file.txt", "-x", {"-nosplash", "file.txt", "-x"}},
    {"SlashNoSplashReachesMain", " /nosplash", "", {"/nosplash"}},
    {"NoSplashInCmdReachesMain", " -NoSplash", "-nosplash", {"-NoSplash", "-nosplash"}},
};

std::string withAppData(std::string text, const AppFolder& folder) {
    size_t at = text.find("{appdata}");
    if (at != std::string::npos) text.replace(at, 9, windowsPath(folder.appData()));
    return text;
}

class MainArguments : public testing::TestWithParam<std::tuple<Arch, ArgumentsCase>> {};

TEST_P(MainArguments, AreTheCommandLineThenCmd) {
    const ArgumentsCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()),
                   "[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Application]\r\nCmd=" + c.cmd +
                       "\r\n\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n");

    LaunchResult result = app.runCommandLine(c.argumentText);

    std::vector<std::string> expected;
    for (const std::string& argument : c.expected) expected.push_back(withAppData(argument, app.folder()));
    std::vector<std::vector<std::string>> calls = app.mainCalls();
    ASSERT_EQ(calls.size(), 1u) << app.record();
    EXPECT_EQ(calls[0], expected) << app.record();
    EXPECT_EQ(app.linesAfter("param[0]=String["),
              std::vector<std::string>{std::to_string(expected.size()) + "]"})
        << "the array holds the arguments and nothing else\n" << app.record();
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
}

std::string caseName(const testing::TestParamInfo<MainArguments::ParamType>& info) {
    return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(BothArchs, MainArguments,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)), caseName);
INSTANTIATE_TEST_SUITE_P(Arm64, MainArguments, testing::Combine(testing::Values(Arch::arm64), testing::ValuesIn(kCases)),
                         caseName);

}  // namespace
}  // namespace e2e
