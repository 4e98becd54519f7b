// java.exe's way of writing the module options, turned into the VM's.
#include "vm/java_style_options.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::wstring>;

struct Case {
    const char* name;
    Words words;
    Words joined;
    Words settingsBusiness;  // what was left out as the settings' business
    Words withoutValue;
};

class JavaStyleOptions : public testing::TestWithParam<Case> {};

TEST_P(JavaStyleOptions, JoinTheModuleOptionsAndLeaveOutWhatTheSettingsSay) {
    const Case& c = GetParam();
    Words joined;
    JavaStyleLeftOut leftOut;
    joinJavaStyleOptions(c.words, joined, leftOut);
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(leftOut.settingsBusiness, c.settingsBusiness);
    EXPECT_EQ(leftOut.withoutValue, c.withoutValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JavaStyleOptions,
    testing::Values(
        Case{"SpaceForm", {L"--add-opens", L"java.base/java.lang=ALL-UNNAMED", L"-Xmx512m"},
             {L"--add-opens=java.base/java.lang=ALL-UNNAMED", L"-Xmx512m"}, {}, {}},
        Case{"EqualsFormStays", {L"--add-opens=java.base/java.lang=ALL-UNNAMED"},
             {L"--add-opens=java.base/java.lang=ALL-UNNAMED"}, {}, {}},
        Case{"EveryModuleOption",
             {L"--module-path", L"mods", L"--upgrade-module-path", L"up", L"--add-modules", L"javafx.controls",
              L"--add-exports", L"a/b=c", L"--add-reads", L"a=b", L"--patch-module", L"m=p", L"--limit-modules", L"l",
              L"--enable-native-access", L"ALL-UNNAMED"},
             {L"--module-path=mods", L"--upgrade-module-path=up", L"--add-modules=javafx.controls",
              L"--add-exports=a/b=c", L"--add-reads=a=b", L"--patch-module=m=p", L"--limit-modules=l",
              L"--enable-native-access=ALL-UNNAMED"},
             {}, {}},
        Case{"ShortModulePath", {L"-p", L"\"C:\\My Mods\""}, {L"--module-path=\"C:\\My Mods\""}, {}, {}},
        Case{"LastWordWithoutValue", {L"-Xmx1g", L"--add-modules"}, {L"-Xmx1g"}, {}, {L"--add-modules"}},
        Case{"ShortFormWithoutValue", {L"-p"}, {}, {}, {L"-p"}},
        Case{"StartOptionsAndTheirValues",
             {L"-m", L"app/app.Main", L"-jar", L"app.jar", L"-cp", L"x.jar", L"-classpath", L"y", L"--class-path",
              L"z", L"--module", L"m", L"@options.txt", L"-Dkept=1"},
             {L"-Dkept=1"},
             {L"-m app/app.Main", L"-jar app.jar", L"-cp x.jar", L"-classpath y", L"--class-path z", L"--module m",
              L"@options.txt"},
             {}},
        Case{"LongStartOptionsWithEquals", {L"--module=app", L"--class-path=a.jar", L"-Dx"}, {L"-Dx"},
             {L"--module=app", L"--class-path=a.jar"}, {}},
        Case{"LastStartOptionAlone", {L"-Dx", L"-jar"}, {L"-Dx"}, {L"-jar"}, {}},
        // Only the options themselves: look-alikes are the VM's business.
        Case{"LookAlikes",
             {L"-mx", L"--modules", L"-pp", L"--add-opensx", L"-jarx", L"-Dp=-p", L"--module-paths", L"-cpx"},
             {L"-mx", L"--modules", L"-pp", L"--add-opensx", L"-jarx", L"-Dp=-p", L"--module-paths", L"-cpx"}, {},
             {}},
        Case{"NoWords", {}, {}, {}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A module option in either form marks an application that needs Java 9.
TEST(JavaStyleOptions, ModuleOptionsInEitherFormAreKnown) {
    for (const Words& words : {Words{L"--add-opens", L"x=y"}, Words{L"-Xmx1g", L"--add-opens=java.base/java.lang=ALL"},
                               Words{L"-p", L"mods"}, Words{L"--module-path=mods"}, Words{L"--enable-native-access=ALL-UNNAMED"}})
        EXPECT_TRUE(holdsModuleOption(words)) << testing::PrintToString(words);
    for (const Words& words : {Words{}, Words{L"-Xmx1g", L"-Dp=--add-opens"}, Words{L"-p=mods"}, Words{L"--add-opensx=1"},
                               Words{L"-Dmodule-path=x"}})
        EXPECT_FALSE(holdsModuleOption(words)) << testing::PrintToString(words);
}

}  // namespace
