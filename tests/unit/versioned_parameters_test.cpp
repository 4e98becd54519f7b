// The names of the version keys, the major version of a runtime, and the
// options that only the launcher sets.
#include <gtest/gtest.h>

#include "runtime/vm_library_layout.h"
#include "vm/versioned_parameters.h"

namespace {

TEST(VersionedParameters, KeyNamesAndTheirVersion) {
    const struct {
        const wchar_t* key;
        bool isKey;
        int32_t major;
    } cases[] = {
        {L"Virtual Machine Parameters 9+", true, 9},
        {L"Virtual Machine Parameters 21+", true, 21},
        {L"virtual machine parameters 11+", true, 11},  // a file's names in any case
        {L"Virtual Machine Parameters 9999+", true, 9999},
        {L"Virtual Machine Parameters 9", false, 0},
        {L"Virtual Machine Parameters +", false, 0},
        {L"Virtual Machine Parameters 9++", false, 0},
        {L"Virtual Machine Parameters -1+", false, 0},
        {L"Virtual Machine Parameters 99999999999+", false, 0},
        {L"Virtual Machine Parameters 0+", false, 0},
        {L"Virtual Machine Parameters 09+", false, 0},
        {L"Virtual Machine Parameters  9+", false, 0},
        {L"Virtual Machine Parameters", false, 0},
        {L"Virtual Machine Parameter 9+", false, 0},
        {L"VM Parameters 9+", false, 0},
    };
    for (const auto& c : cases) {
        // The start value -7 is no case's expected major, so a call that returns true without
        // setting major fails the check below.
        int32_t major = -7;
        EXPECT_EQ(versionedParametersMajor(c.key, major), c.isKey) << testing::PrintToString(std::wstring(c.key));
        // What a rejected name leaves in major is not checked, so nothing here may be read as a
        // promise about it.
        if (c.isKey) {
            EXPECT_EQ(major, c.major);
        }
    }
    // The reverse direction gives the canonical spelling, with capitals, one space before the
    // number and the plus sign after it.
    EXPECT_EQ(versionedParametersKey(17), L"Virtual Machine Parameters 17+");
}

TEST(VersionedParameters, MajorsComeInAscendingOrderEachOnce) {
    // The list is out of order, has 17+ twice in different case, and mixes in names that carry no
    // major, so sorting, merging and skipping are tested together.
    std::vector<std::wstring> names = {L"Main Class", L"Virtual Machine Parameters 17+", L"Virtual Machine Parameters 9+",
                                       L"Virtual Machine Parameters", L"virtual machine parameters 17+",
                                       L"Virtual Machine Parameters 11+", L"Virtual Machine Parameters x+"};
    std::vector<int32_t> order;
    // Each result is passed back as the bound for the next call, and 0 both starts and ends the
    // walk: 0 gives 9, 9 gives 11, 11 gives 17, 17 gives 0. This works because 0+ is not a valid
    // key, and it ends because each result is greater than the bound.
    for (int32_t major = nextVersionedParametersMajor(names, 0); major != 0;
         major = nextVersionedParametersMajor(names, major))
        order.push_back(major);
    EXPECT_EQ(order, (std::vector<int32_t>{9, 11, 17}));
    // A list without any version key gives the end value on the first call.
    EXPECT_EQ(nextVersionedParametersMajor({L"Main Class"}, 0), 0);
}

TEST(VersionedParameters, RuntimeMajorCountsJava8AsEight) {
    const struct {
        const wchar_t* version;
        int32_t major;
    } cases[] = {{L"1.8.0.392", 8}, {L"1.7", 7}, {L"17.0.2", 17}, {L"21", 21}, {L"9.0.4", 9}};
    for (const auto& c : cases) {
        JavaVersion v;
        v.parse(c.version, 0);
        EXPECT_EQ(runtimeMajorOf(v), c.major) << testing::PrintToString(std::wstring(c.version));
    }
    EXPECT_EQ(runtimeMajorOf(JavaVersion()), 0) << "unknown";
}

TEST(VersionedParameters, OnlyTheLauncherSetsTheClassPathTheLibraryPathAndTheHooks) {
    // A property counts with or without a value after its name, and the hooks count as bare words.
    for (const wchar_t* option : {L"-Djava.class.path=C:\\x.jar", L"-Djava.class.path", L"-Djava.library.path=C:\\n",
                                  L"exit", L"abort", L"vfprintf"})
        EXPECT_TRUE(isLauncherControlledOption(option)) << testing::PrintToString(std::wstring(option));
    // The match needs the whole name in its exact case: one more letter, as in class.paths, pathx
    // or exitx, or a property in capitals, makes it an ordinary option.
    for (const wchar_t* option : {L"-Xmx2g", L"-Djava.class.paths=x", L"-Djava.library.pathx", L"-DJAVA.CLASS.PATH=x",
                                  L"exitx", L"-Dexit", L"--add-opens=java.base/java.lang=ALL-UNNAMED"})
        EXPECT_FALSE(isLauncherControlledOption(option)) << testing::PrintToString(std::wstring(option));
}

// Another options file could bring back what the per-user file may not set.
TEST(VersionedParameters, OptionsThatNameAnOptionsFile) {
    for (const wchar_t* option : {L"-XX:VMOptionsFile=C:\\u\\x.txt", L"-XX:Flags=C:\\u\\.hotspotrc", L"-XX:Flags=",
                                  L"-XX:VMOptionsFile"})
        EXPECT_TRUE(namesOptionsFile(option)) << testing::PrintToString(std::wstring(option));
    // The name must stand at the start of the option and end there or at an equals sign.
    // FlagsFinal and VMOptionsFiles run on past it, and -Dx= carries the text merely as a
    // property's value.
    for (const wchar_t* option : {L"-XX:FlagsFinal", L"-XX:+PrintFlagsFinal", L"-XX:VMOptionsFiles=x", L"-Dx=-XX:Flags=y",
                                  L"-xx:flags=x", L"-Xmx2g"})
        EXPECT_FALSE(namesOptionsFile(option)) << testing::PrintToString(std::wstring(option));
}

TEST(VersionedParameters, RuntimeHomeOfEachLibraryLocation) {
    EXPECT_EQ(runtimeHomeOfLibrary(L"C:\\Java\\jre\\bin\\client\\jvm.dll"), L"C:\\Java\\jre\\");
    EXPECT_EQ(runtimeHomeOfLibrary(L"C:\\Java\\jre\\bin\\server\\jvm.dll"), L"C:\\Java\\jre\\");
    EXPECT_EQ(runtimeHomeOfLibrary(L"C:\\Java\\jre\\bin\\jrockit\\jvm.dll"), L"C:\\Java\\jre\\");
    // The library must lie in a folder below bin for a home to be derived; directly in the Java
    // folder it gives an empty string.
    EXPECT_EQ(runtimeHomeOfLibrary(L"C:\\Java\\jvm.dll"), L"");
    EXPECT_EQ(runtimeHomeOfLibrary(L"bin\\client\\jvm.dll"), L"") << "no folder before it";
}

}  // namespace
