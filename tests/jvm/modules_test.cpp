// Modular applications on OpenJDK 17's own VM, started the launcher's way:
// the module path and jdk.module.main among the options, the main class
// loaded by the runtime's helper in its module mode, by the module's name
// (its MainClass attribute) or as module/class, from a jar and from an
// exploded folder; and --add-opens written as for java.exe, with a space,
// opening java.lang to a class path program. Each run is a VM of its own,
// so each runs in a child process (death tests).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "jvm_test_support.h"
#include "vm/class_data_sharing.h"
#include "vm/java_style_options.h"
#include "vm/main_class_call.h"

namespace {

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string stringOf(JNIEnv* env, jstring text) {
    if (text == nullptr) return "<null>";
    const char* characters = env->GetStringUTFChars(text, nullptr);
    std::string value = characters != nullptr ? characters : "";
    if (characters != nullptr) env->ReleaseStringUTFChars(text, characters);
    return value;
}

// Starts the main module with the fixture modules on the module path and
// says on the error output which module main ran in and what it received;
// ends the process with 0 when main returned.
[[noreturn]] void runMainModule(const std::wstring& mainModule) {
    std::wstring module = mainModule.substr(0, mainModule.find(L'/'));
    bool returned = false;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started =
            startVm(services, {std::string("--module-path=") + MODULE_PATH, "-Djdk.module.main=" + narrow(module)});
        if (started.env == nullptr) return;
        std::wstring noClass;
        std::vector<std::wstring> arguments = {L"eins", L"zwei drei"};
        MainClassCall call{noClass, arguments, jvmLibrary().findClassFromBootLoader, false, false};
        call.mainModule = &mainModule;
        jclass loaded = nullptr;
        call.loadedClass = &loaded;
        returned = invokeMainClass(started.vm, started.env, call, services) == MainOutcome::returned;
        for (const std::wstring& error : services.errors) std::fprintf(stderr, "error box: %s\n", narrow(error).c_str());
        if (loaded == nullptr) return;
        withAttachedThread(started.vm, [&](JNIEnv* env) {
            jfieldID moduleField = env->GetStaticFieldID(loaded, "moduleName", "Ljava/lang/String;");
            jfieldID receivedField = env->GetStaticFieldID(loaded, "received", "[Ljava/lang/String;");
            std::string said = "ran in " + stringOf(env, static_cast<jstring>(env->GetStaticObjectField(loaded, moduleField)));
            auto received = static_cast<jobjectArray>(env->GetStaticObjectField(loaded, receivedField));
            for (jsize i = 0; received != nullptr && i < env->GetArrayLength(received); ++i)
                said += " [" + stringOf(env, static_cast<jstring>(env->GetObjectArrayElement(received, i))) + "]";
            std::fprintf(stderr, "%s\n", said.c_str());
        });
        started.vm->DestroyJavaVM();
    });
    std::fflush(stderr);
    std::_Exit(returned ? 0 : 2);
}

class ModulesDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ModulesDeathTest, ModuleByItsNameRunsTheClassItsJarNames) {
    EXPECT_EXIT(runMainModule(L"app"), ::testing::ExitedWithCode(0), "ran in app \\[eins\\] \\[zwei drei\\]");
}

TEST_F(ModulesDeathTest, ModuleAndClassRunFromAnExplodedFolderWithoutMainClassAttribute) {
    EXPECT_EXIT(runMainModule(L"plain/plain.Start"), ::testing::ExitedWithCode(0),
                "ran in plain \\[eins\\] \\[zwei drei\\]");
}

// A module the module path does not hold: the VM says so as its boot layer
// is made, and ends with 1 rather than hang.
TEST_F(ModulesDeathTest, UnknownMainModuleEndsWithTheVmsMessage) {
    EXPECT_EXIT(runMainModule(L"nowhere/no.Main"), ::testing::ExitedWithCode(1), "Module nowhere not found");
}

// Starts the main module with a module path and more options; ends with 0
// when main returned, 2 when it did not run.
[[noreturn]] void runModuleWith(const std::string& modulePath, const std::wstring& mainModule,
                                const std::vector<std::string>& more) {
    bool returned = false;
    onVmThread([&] {
        RecordingServices services;
        // No class path, as a modular application of the launcher's may
        // have: the fixture's folder of classes would stop the archive.
        std::vector<std::string> options = {"-Djava.class.path=", "--module-path=" + modulePath,
                                            "-Djdk.module.main=" + narrow(mainModule.substr(0, mainModule.find(L'/')))};
        options.insert(options.end(), more.begin(), more.end());
        StartedVm started = startVm(services, options);
        if (started.env == nullptr) return;
        std::wstring noClass;
        std::vector<std::wstring> none;
        MainClassCall call{noClass, none, jvmLibrary().findClassFromBootLoader, false, false};
        call.mainModule = &mainModule;
        returned = invokeMainClass(started.vm, started.env, call, services) == MainOutcome::returned;
        started.vm->DestroyJavaVM();
    });
    std::_Exit(returned ? 0 : 2);
}

std::vector<std::string> narrowOptions(const std::vector<std::wstring>& options) {
    std::vector<std::string> narrowed;
    for (const std::wstring& option : options) narrowed.push_back(narrow(option));
    return narrowed;
}

// The launcher's archive options for a 13-to-18 runtime with a module path
// of modular jars: the first run writes the archive at its end, the next
// maps the main module's class from it. With an exploded module on the
// path the VM will not start with them at all, which is why the launcher
// adds none there.
TEST_F(ModulesDeathTest, ModularJarsAreArchivedAndMappedAndAnExplodedModuleIsNot) {
    // Forked: the children write into the folder made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    TemporaryFolder folder;
    const std::wstring archive = (folder.path() / "app-0000000000000001.jsa").wstring();
    const std::wstring writing = archive + L".part";
    const std::string jars = std::string(MODULE_PATH).substr(0, std::string(MODULE_PATH).find(':'));
    EXPECT_EXIT(runModuleWith(jars, L"app", narrowOptions(sharingOptions(SharingPlan::writeAtExit, archive, writing))),
                ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(std::filesystem::exists(writing));
    std::filesystem::rename(writing, archive);
    const std::string loads = (folder.path() / "class-load.log").string();
    std::vector<std::string> mapping = narrowOptions(sharingOptions(SharingPlan::useArchive, archive, writing));
    mapping.push_back("-Xlog:class+load=info:file=" + loads);
    EXPECT_EXIT(runModuleWith(jars, L"app", mapping), ::testing::ExitedWithCode(0), "");
    std::ifstream in(loads);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("app.Main source: shared objects file (top)"), std::string::npos) << log;

    const std::string exploded = std::string(MODULE_PATH).substr(std::string(MODULE_PATH).find(':') + 1);
    EXPECT_EXIT(runModuleWith(exploded, L"plain/plain.Start",
                              narrowOptions(sharingOptions(SharingPlan::writeAtExit, archive + L"2", writing + L"2"))),
                ::testing::ExitedWithCode(1), "Cannot have non-empty directory in paths");
}

// Runs OpensMain with the options that java.exe's words give, and ends with
// 0 when it could read String's private field, 3 when it could not.
[[noreturn]] void runOpens(const std::vector<std::wstring>& words) {
    std::vector<std::wstring> joined;
    JavaStyleLeftOut leftOut;
    joinJavaStyleOptions(words, joined, leftOut);
    std::vector<std::string> options;
    for (const std::wstring& option : joined) options.push_back(narrow(option));
    bool opened = false;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services, options);
        if (started.env == nullptr) return;
        std::wstring mainClass = L"OpensMain";
        std::vector<std::wstring> none;
        invokeMainClass(started.vm, started.env, {mainClass, none, jvmLibrary().findClassFromBootLoader, false, false},
                        services);
        withAttachedThread(started.vm, [&](JNIEnv* env) { opened = staticBoolean(env, "OpensMain", "opened"); });
        started.vm->DestroyJavaVM();
    });
    std::_Exit(opened ? 0 : 3);
}

TEST_F(ModulesDeathTest, AddOpensWrittenWithASpaceOpensJavaLang) {
    EXPECT_EXIT(runOpens({L"--add-opens", L"java.base/java.lang=ALL-UNNAMED"}), ::testing::ExitedWithCode(0), "");
    // Without it the field stays closed: the option is what opened it.
    EXPECT_EXIT(runOpens({L"-Dnothing=1"}), ::testing::ExitedWithCode(3), "");
}

}  // namespace
