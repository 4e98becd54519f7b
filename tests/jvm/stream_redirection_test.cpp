// System.out and System.err sent to files: new files in new folders,
// appended and replaced files, the date/time expansion, and failures.
#include "jvm_test_support.h"
#include "vm/date_time_path.h"
#include "vm/main_class_call.h"
#include "vm/vm_creation.h"

namespace {

namespace fs = std::filesystem;

int expansions = 0;

bool fixedStamp(const std::wstring& element, bool, const void*, std::wstring& formatted) {
    formatted = L"[" + element + L"]";
    return true;
}

void expandWithFixedStamp(StandardStreamFiles& files) {
    ++expansions;
    files.outputFile = expandDateTimeInPath(files.outputFile, 45, &fixedStamp, nullptr);
    files.errorFile = expandDateTimeInPath(files.errorFile, 45, &fixedStamp, nullptr);
}

// Creates a VM with the streams, runs PrintingMain with the two texts and
// destroys the VM, so that everything written is in the files.
void runPrinting(const StandardStreamFiles& streams, RecordingServices& services, DateTimeExpansion expand = nullptr) {
    onVmThread([&] {
        VmOptionList options = fixtureOptions();
        VmCreation creation;
        creation.createJavaVm = jvmLibrary().createJavaVm;
        creation.options = &options;
        creation.streams = streams;
        creation.expandDateTime = expand;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        ASSERT_TRUE(createVm(creation, &vm, &env, services));
        std::vector<std::wstring> texts{L"to standard output", L"to error output"};
        EXPECT_EQ(invokeMainClass(vm, env, {L"PrintingMain", texts, nullptr, false, false}, services),
                  MainOutcome::returned);
        vm->DestroyJavaVM();
    });
}

class StreamRedirectionTest : public JvmTest {};

}  // namespace

TEST_F(StreamRedirectionTest, NewFileInNewFoldersAndAppendedFile) {
    TemporaryFolder folder;
    fs::path output = folder.path() / "logs" / "2021" / "out.txt";
    fs::path error = folder.path() / "err.txt";
    writeFile(error, "earlier run\n");
    StandardStreamFiles streams;
    streams.outputFile = output.wstring();
    streams.errorFile = error.wstring();
    streams.errorAppend = true;
    RecordingServices services;

    runPrinting(streams, services);

    EXPECT_EQ(readFile(output), "to standard output\n");
    EXPECT_EQ(readFile(error), "earlier run\nto error output\n");
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(StreamRedirectionTest, ReplacedFileLosesItsEarlierContent) {
    TemporaryFolder folder;
    fs::path output = folder.path() / "out.txt";
    writeFile(output, "earlier run, much longer than what comes now\n");
    StandardStreamFiles streams;
    streams.outputFile = output.wstring();
    streams.outputAppend = false;
    RecordingServices services;
    StderrCapture vmOutput;

    runPrinting(streams, services);

    // System.err was not redirected: it still goes to the process's own.
    EXPECT_NE(vmOutput.finish().find("to error output"), std::string::npos);
    EXPECT_EQ(readFile(output), "to standard output\n");
}

TEST_F(StreamRedirectionTest, DateTimePictureIsExpandedOnceForBothPaths) {
    TemporaryFolder folder;
    StandardStreamFiles streams;
    streams.outputFile = (folder.path() / "out_%HHmmssL%.txt").wstring();
    streams.errorFile = (folder.path() / "err.txt").wstring();
    RecordingServices services;
    expansions = 0;

    runPrinting(streams, services, &expandWithFixedStamp);

    EXPECT_EQ(expansions, 1);
    EXPECT_EQ(readFile(folder.path() / "out_[HH][mm][ss][45].txt"), "to standard output\n");
    EXPECT_EQ(readFile(folder.path() / "err.txt"), "to error output\n");
}

TEST_F(StreamRedirectionTest, FileThatCannotBeOpenedLeavesTheDefaultStream) {
    TemporaryFolder folder;
    // A file stands where the folder of the output file would have to be.
    writeFile(folder.path() / "blocked", "a file, not a folder");
    StandardStreamFiles streams;
    streams.outputFile = (folder.path() / "blocked" / "out.txt").wstring();
    RecordingServices services;
    StderrCapture vmOutput;

    runPrinting(streams, services);

    std::string said = vmOutput.finish();
    // The failure is described, no message is shown, and the VM runs on
    // with its own standard output.
    EXPECT_NE(said.find("java.io.FileNotFoundException"), std::string::npos);
    EXPECT_TRUE(services.errors.empty());
    EXPECT_FALSE(fs::exists(folder.path() / "blocked" / "out.txt"));
}
