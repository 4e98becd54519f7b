#pragma once
// What the JVM tests share: the real VM library of OpenJDK 17, loaded by
// full path; a VmHostServices that records what the launcher code asks of
// the launcher; and small helpers. A process can hold one VM only, so CTest
// runs every test case in a process of its own.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vm/jvm_entry_points.h"
#include "vm/vm_host_services.h"
#include "vm/vm_option_list.h"

struct JvmLibrary {
    CreateJavaVmFunction createJavaVm = nullptr;
    GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs = nullptr;
    FindClassFromBootLoaderFunction findClassFromBootLoader = nullptr;
};
// Loads libjvm.so on first use; fails the test when it cannot.
const JvmLibrary& jvmLibrary();

// The launcher's string table, read from the resource script.
std::wstring stringTableText(unsigned id);

class RecordingServices : public VmHostServices {
public:
    std::wstring text(unsigned stringId) override { return stringTableText(stringId); }
    void showError(const std::wstring& message) override { errors.push_back(message); }
    void closeSplash() override { ++splashCloses; }
    void signalStarted() override {
        ++startedSignals;
        if (onStarted) onStarted();
    }
    bool reportException(const std::wstring& stackTrace) override {
        reports.push_back(stackTrace);
        return answerStop;
    }
    void createFoldersForFile(const std::wstring& filePath) override;

    std::vector<std::wstring> errors;
    std::vector<std::wstring> reports;
    int splashCloses = 0;
    int startedSignals = 0;
    bool answerStop = false;
    std::function<void()> onStarted;
};

// -Djava.class.path with the compiled fixture classes, a small heap,
// -Xcheck:jni with the VM's own output on standard error (where JvmTest
// looks for its warnings), and the extra options.
VmOptionList fixtureOptions(const std::vector<std::string>& extra = {});

// A VM created the launcher's way on the calling thread, with the fixture
// options and the extra ones (kept alive for the VM's life); expects the
// creation to succeed, and leaves both members null when it did not.
struct StartedVm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
};
StartedVm startVm(RecordingServices& services, const std::vector<std::string>& extraOptions = {});

// Runs the work on a thread of its own, as the launcher does, and waits.
void onVmThread(const std::function<void()>& work);

// Attaches the calling thread, runs the work and detaches again.
void withAttachedThread(JavaVM* vm, const std::function<void(JNIEnv*)>& work);

// Static String[] / boolean / int fields of a fixture class.
std::vector<std::wstring> staticStringArray(JNIEnv* env, const char* className, const char* field);
bool staticBoolean(JNIEnv* env, const char* className, const char* field);
int staticInt(JNIEnv* env, const char* className, const char* field);

// What the process writes to its standard error (file descriptor 2, where
// the VM's own System.err and ExceptionDescribe write) while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string finish();  // stops capturing and returns the text

private:
    int saved_ = -1;
    std::filesystem::path file_;
};

// A fresh folder below the system's temporary folder, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::wstring wideFromUtf8(const std::string& bytes);

// The warnings and fatal errors of -Xcheck:jni in the VM's output.
std::vector<std::string> checkedJniComplaints(const std::string& vmOutput);

// Base of the tests that create a VM: skips every case after the first in a
// process (the binary was run without CTest, all cases in one process).
// Captures the standard error for the whole case and fails it on any
// complaint of -Xcheck:jni.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the process wrote to standard error so far; capturing goes on.
    std::string takeVmOutput();

private:
    std::unique_ptr<StderrCapture> vmOutput_;
};
