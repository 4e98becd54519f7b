// The class data sharing options the launcher gives a 13-to-18 runtime, on
// OpenJDK 17's own VM: the first run writes the archive where it is told at
// DestroyJavaVM, a later run maps it, and an archive the VM cannot use (made
// for another class path, or not an archive at all) neither stops the
// program nor puts a word on its standard output. Each run is a VM of its
// own, so each runs in a child process (death tests).
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "jvm_test_support.h"
#include "vm/class_data_sharing.h"
#include "vm/main_class_call.h"
#include "vm/vm_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One launch of ArgumentsMain with the jar class path and the options; ends
// the process with 0, or with 3 after printing what reached standard output.
[[noreturn]] void launchAndEnd(const fs::path& jar, const std::vector<std::wstring>& sharing,
                               const std::vector<std::string>& more = {}) {
    fs::path output = fs::temp_directory_path() / ("cds-stdout-" + std::to_string(getpid()));
    std::fflush(stdout);  // what the test program printed before is not the VM's
    int file = open(output.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
    dup2(file, STDOUT_FILENO);
    std::vector<std::string> options = {"-Djava.class.path=" + jar.string()};
    for (const std::wstring& option : sharing) options.push_back(narrow(option));
    options.insert(options.end(), more.begin(), more.end());
    bool ran = false;
    onVmThread([&] {
        RecordingServices services;
        StartedVm started = startVm(services, options);
        if (started.env == nullptr) return;
        std::vector<std::wstring> none;
        ran = invokeMainClass(started.vm, started.env, {L"ArgumentsMain", none, nullptr, false, false}, services) ==
              MainOutcome::returned;
        started.vm->DestroyJavaVM();
    });
    std::fflush(stdout);
    std::string said = readAll(output);
    fs::remove(output);
    if (!ran) {
        std::fprintf(stderr, "main did not run\n");
        std::_Exit(2);
    }
    if (!said.empty()) {
        std::fprintf(stderr, "standard output: %s\n", said.c_str());
        std::_Exit(3);
    }
    std::_Exit(0);
}

class ClassDataSharingDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Forked, not run again: the child works in the folder made here, and
        // this process never holds a VM of its own.
        GTEST_FLAG_SET(death_test_style, "fast");
        folder_ = fs::temp_directory_path() / ("cds-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        // A copy of its own: the archive records the jar's size and time.
        jar_ = folder_ / "app.jar";
        fs::copy_file(FIXTURE_JAR, jar_);
        archive_ = folder_ / L"app-0000000000000001.jsa";
        writing_ = folder_ / L"app-0000000000000001.jsa.part";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_, jar_, archive_, writing_;
};

TEST_F(ClassDataSharingDeathTest, FirstRunWritesTheArchiveWhereToldAndLaterRunsMapIt) {
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::writeAtExit, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(fs::exists(writing_));
    EXPECT_GT(fs::file_size(writing_), 100000u);
    EXPECT_FALSE(fs::exists(archive_)) << "the VM writes only the name it was given";

    // What the launcher does once the VM is done.
    fs::rename(writing_, archive_);
    fs::path loads = folder_ / "class-load.log";
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::useArchive, archive_.wstring(), writing_.wstring()),
                             {"-Xlog:class+load=info:file=" + loads.string()}),
                ::testing::ExitedWithCode(0), "");
    std::string log = readAll(loads);
    EXPECT_NE(log.find("ArgumentsMain source: shared objects file (top)"), std::string::npos) << log;
}

TEST_F(ClassDataSharingDeathTest, ArchiveTheVmCannotUseLeavesTheProgramAndItsOutputAlone) {
    // Made for the jar as it was; then the jar changes, as an update would change it.
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::writeAtExit, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
    fs::rename(writing_, archive_);
    fs::last_write_time(jar_, fs::last_write_time(jar_) + std::chrono::hours(1));
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::useArchive, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
    // Without the launcher's quieting options the same run speaks on standard output.
    EXPECT_EXIT(launchAndEnd(jar_, {L"-XX:SharedArchiveFile=" + archive_.wstring(), L"-Xshare:auto"}),
                ::testing::ExitedWithCode(3), "standard output: .*cds");

    // Not an archive at all.
    std::ofstream(archive_, std::ios::binary | std::ios::trunc) << std::string(200000, 'x');
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::useArchive, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
}

// An archive cut short after it was kept no longer matches the size in its
// name: the launcher's judgement sends the next start down the path of a
// first run, which a real VM survives at every length (mapping it would
// crash OpenJDK 17).
TEST_F(ClassDataSharingDeathTest, ArchiveCutShortIsNeverMappedAndTheNextStartRuns) {
    const std::wstring name = L"app-0000000000000001.jsa";
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::writeAtExit, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
    const std::uintmax_t size = fs::file_size(writing_);
    const fs::path kept = folder_ / completeArchiveName(name, size);
    fs::rename(writing_, kept);
    ASSERT_EQ(archiveFileKind(kept.filename().wstring(), name, size), ArchiveFileKind::complete);
    const std::string whole = readAll(kept);

    for (std::uintmax_t length : {size - 1, size / 2, std::uintmax_t(4096), std::uintmax_t(16), std::uintmax_t(0)}) {
        SCOPED_TRACE(length);
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
        ArchiveFileKind kind = archiveFileKind(kept.filename().wstring(), name, fs::file_size(kept));
        EXPECT_EQ(kind, ArchiveFileKind::damaged);
        SharingFacts facts;
        facts.major = 17;
        facts.archiveExists = kind == ArchiveFileKind::complete;
        SharingChoice choice = chooseClassDataSharing(facts, {}, ClassPathSummary{1, true});
        ASSERT_EQ(choice.plan, SharingPlan::writeAtExit);
        EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(choice.plan, kept.wstring(), writing_.wstring())),
                    ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(fs::file_size(writing_), size) << "written anew, whole";
    }
}

// A run killed while its VM writes the archive leaves at most the file of
// its own writing, which is no archive the launcher keeps: the next start
// writes one anew and runs.
TEST_F(ClassDataSharingDeathTest, RunKilledWhileItWritesLeavesNothingForTheNextStartToMap) {
    const std::wstring name = L"app-0000000000000001.jsa";
    auto killedWhileWriting = [&] {
        // Watches for the VM's first bytes of the archive, then ends the process at once.
        std::thread([path = writing_] {
            std::error_code error;
            for (;;) {
                if (fs::exists(path, error) && fs::file_size(path, error) > 0) raise(SIGKILL);
            }
        }).detach();
        launchAndEnd(jar_, sharingOptions(SharingPlan::writeAtExit, archive_.wstring(), writing_.wstring()));
    };
    EXPECT_EXIT(killedWhileWriting(), ::testing::KilledBySignal(SIGKILL), "");
    bool anyKept = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        std::wstring file = entry.path().filename().wstring();
        ArchiveFileKind kind = archiveFileKind(file, name, entry.is_regular_file() ? entry.file_size() : 0);
        anyKept = anyKept || kind == ArchiveFileKind::complete;
    }
    EXPECT_FALSE(anyKept);
    SharingFacts facts;
    facts.major = 17;
    facts.archiveExists = anyKept;
    SharingChoice choice = chooseClassDataSharing(facts, {}, ClassPathSummary{1, true});
    ASSERT_EQ(choice.plan, SharingPlan::writeAtExit);
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(choice.plan, archive_.wstring(), writing_.wstring())),
                ::testing::ExitedWithCode(0), "");
}

// What the launcher's end observer learns from a VM that ends the process:
// said on the error output, where the death test reads it.
void sayHowTheVmEnded(const VmEnd& end) {
    std::fprintf(stderr, "\nthe VM ended: %s %d, %s\n", end.aborted ? "abort" : "exit", end.exitCode,
                 end.duringCreation ? "during its creation" : "after its creation");
    std::fflush(stderr);
}

// A VM given the archive options beside a Java agent cannot dump, and ends
// the process while it is being created, before main: the hooks see that
// the creation was under way, which is what lets the launcher leave its
// marker. OpenJDK 17 ends through the abort hook here, not the exit hook.
// The choice itself adds nothing next to an agent, and the same program
// then runs.
TEST_F(ClassDataSharingDeathTest, VmThatCannotDumpEndsDuringItsCreationAndTheHookKnowsIt) {
    const std::string agent = std::string("-javaagent:") + AGENT_JAR;
    setVmEndObserver(&sayHowTheVmEnded);
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(SharingPlan::writeAtExit, archive_.wstring(), writing_.wstring()),
                             {agent}),
                ::testing::ExitedWithCode(1),
                "AllowArchivingWithJavaAgent(.|\n)*the VM ended: abort 0, during its creation");
    EXPECT_FALSE(fs::exists(archive_));

    SharingFacts facts;
    facts.major = 17;
    SharingChoice choice = chooseClassDataSharing(facts, {std::wstring(agent.begin(), agent.end())}, ClassPathSummary{1, true});
    ASSERT_EQ(choice.plan, SharingPlan::none);
    EXPECT_EXIT(launchAndEnd(jar_, sharingOptions(choice.plan, archive_.wstring(), writing_.wstring()), {agent}),
                ::testing::ExitedWithCode(0), "");
    setVmEndObserver(nullptr);
}

}  // namespace
