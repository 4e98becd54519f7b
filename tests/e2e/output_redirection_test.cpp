// "Output File" and "Error File": the Java streams go to files whose folders
// are created, whose names may carry a date picture and environment
// references, and which are appended to only for "Output/Error Append=yes".
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "standin_app.h"

namespace e2e {
namespace {

const char kPrinted[] = "Hallo Welt\r\n";

struct OpenedStream {
    std::string path;
    // Kept as the record's text, so a value other than the two would show up in a failed
    // comparison.
    std::string append;  // "true" or "false"
    bool operator==(const OpenedStream& other) const { return path == other.path && append == other.append; }
};

// GoogleTest finds this by the type's namespace and prints streams readably when a comparison
// fails; it must stay in the same namespace as OpenedStream.
std::ostream& operator<<(std::ostream& out, const OpenedStream& s) { return out << s.path << " append=" << s.append; }

// The FileOutputStream constructions in the record, with their parameters.
std::vector<OpenedStream> openedStreams(const StandinApp& app) {
    std::vector<std::string> lines = app.lines();
    std::vector<OpenedStream> streams;
    // A call needs its two parameter lines after it. Adding to i, not subtracting from size(),
    // keeps a record of fewer than two lines from wrapping round to a huge limit.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        // The line must begin with "call ", and the signature with String and boolean picks the
        // one constructor that takes a path and an append flag.
        if (lines[i].rfind("call ", 0) != 0 ||
            lines[i].find("java/io/FileOutputStream.<init>(Ljava/lang/String;Z)V") == std::string::npos)
            continue;
        // Cuts at the first "=" only: "param[0]=C:\a=b.txt" gives "C:\a=b.txt", so a path may hold
        // the sign itself.
        streams.push_back({lines[i + 1].substr(lines[i + 1].find('=') + 1),
                           lines[i + 2].substr(lines[i + 2].find('=') + 1)});
    }
    return streams;
}

struct RedirectionCase {
    const char* name;
    std::string application;  // lines of "Application"; {app} is the launcher's folder
    std::string earlier;      // content of out.txt and err.txt before the run
    std::vector<OpenedStream> expected;  // {app}, {appdata}, {year} in the paths
    // Empty means no file is read back, as in the row that redirects only the error stream.
    std::string outputFile;   // relative to the launcher's folder or APPDATA ({appdata}/...)
    std::string outputContent;
    std::vector<std::string> setters;  // the System methods called
};

const RedirectionCase kCases[] = {
    {"FoldersAreCreated", "Output File=%APPDATA%\\logs\\deep\\out.txt\r\n", "",
     {{"{appdata}\\logs\\deep\\out.txt", "false"}}, "{appdata}/logs/deep/out.txt", kPrinted, {"setOut"}},
    {"LowerCaseYesAppends", "Output File=out.txt\r\nOutput Append=yes\r\nError File=err.txt\r\nError Append=yes\r\n",
     "earlier\r\n", {{"out.txt", "true"}, {"err.txt", "true"}}, "out.txt", std::string("earlier\r\n") + kPrinted,
     {"setOut", "setErr"}},
    {"CapitalYesReplaces", "Output File=out.txt\r\nOutput Append=Yes\r\nError File=err.txt\r\nError Append=YES\r\n",
     "earlier\r\n", {{"out.txt", "false"}, {"err.txt", "false"}}, "out.txt", kPrinted, {"setOut", "setErr"}},
    {"DatePictureOnlyWhereWritten", "Output File={app}\\out.txt\r\nError File={app}\\err_%yyyy%.txt\r\n", "",
     {{"{app}\\out.txt", "false"}, {"{app}\\err_{year}.txt", "false"}}, "out.txt", kPrinted, {"setOut", "setErr"}},
    {"ErrorOnly", "Error File=err.txt\r\n", "", {{"err.txt", "false"}}, "", "", {"setErr"}},
    // The picture is the text between the first and the last "%": quoted
    // text keeps a "%" of its own, which a second expansion would take.
    {"ExpandedOnceKeepingAPercentOfItsText", "Output File=out_%'x'%'y'%.txt\r\n", "", {{"out_x%y.txt", "false"}},
     "out_x%y.txt", kPrinted, {"setOut"}},
};

// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not replaced again. The placeholder must not be empty: find would match it at every position and
// the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class OutputRedirection : public testing::TestWithParam<std::tuple<Arch, RedirectionCase>> {};

TEST_P(OutputRedirection, SendsTheJavaStreamsToTheFiles) {
    const RedirectionCase& c = std::get<1>(GetParam());
    StandinApp app(std::get<0>(GetParam()), "", std::string("MainPrint=Hallo Welt\\r\\n\r\n"));
    std::string appData = windowsPath(app.folder().appData());
    // Written only now, because "{app}" stands for a folder that is known once app exists.
    // "%APPDATA%" and "%yyyy%" stay as they are, since expanding them is the launcher's work.
    app.folder().writeSettings("[Java Runtime Environment]\r\nMain Class=com.example.App\r\n\r\n[Application]\r\n" +
                               replaced(c.application, "{app}", app.windowsFolder()) +
                               "\r\n[Class Path]\r\nClass Path=C:\\app.jar\r\n");
    // Without earlier content, appending and replacing would leave the same file.
    if (!c.earlier.empty()) {
        app.folder().writeFile("out.txt", c.earlier);
        app.folder().writeFile("err.txt", c.earlier);
    }
    std::time_t now = std::time(nullptr);
    // tm_year counts from 1900: 125 gives "2025".
    std::string year = std::to_string(std::localtime(&now)->tm_year + 1900);

    LaunchResult result = app.run();

    std::vector<OpenedStream> expected;
    for (OpenedStream stream : c.expected) {
        // "{app}" can go first without damaging "{appdata}", because the closing brace belongs to
        // the text searched for.
        stream.path = replaced(replaced(replaced(stream.path, "{app}", app.windowsFolder()), "{appdata}", appData),
                               "{year}", year);
        expected.push_back(stream);
    }
    // Order counts as well: the output stream is opened before the error stream.
    EXPECT_EQ(openedStreams(app), expected) << app.record();
    std::vector<std::string> setters;
    // linesAfter gives the rest of each matching line, which is cut at the parenthesis to leave
    // names such as "setOut". Any other static void call on System would appear here too and fail
    // the comparison.
    for (const std::string& call : app.linesAfter("call CallStaticVoidMethodV java/lang/System."))
        setters.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(setters, c.setters) << app.record();
    if (!c.outputFile.empty()) {
        // The prefix "{appdata}/" is 10 characters long, slash included. Were the slash left in,
        // the rest would be an absolute path and the "/" operator would drop the APPDATA folder.
        fs::path file = c.outputFile.rfind("{appdata}/", 0) == 0 ? app.folder().appData() / c.outputFile.substr(10)
                                                                 : app.folder().path() / c.outputFile;
        ASSERT_TRUE(fs::exists(file)) << file;
        // Binary, so that CR and LF are compared as they stand in the file.
        std::ifstream in(file, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, c.outputContent) << file;
    }
    EXPECT_TRUE(result.windows.empty()) << result;
    ASSERT_TRUE(result.exited) << result;
    EXPECT_EQ(result.exitCode, 0u) << result;
}

INSTANTIATE_TEST_SUITE_P(BothArchs, OutputRedirection,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<OutputRedirection::ParamType>& info) {
                             return archName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace e2e
