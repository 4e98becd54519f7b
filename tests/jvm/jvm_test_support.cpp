/*
 * Gives the JVM tests a real VM, the launcher's message texts, readers for static fields of
 * fixture classes, and capture of file descriptor 2. The library and the string table are loaded
 * on first use and then kept for the process. A test starts a VM with startVm on a thread from
 * onVmThread, and reads results through withAttachedThread, because an env belongs to one thread.
 * JvmTest wraps each case in a capture and searches the captured text for JNI complaints when the
 * case ends.
 */
#include "jvm_test_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "vm/utf16_units.h"
#include "vm/vm_creation.h"

const JvmLibrary& jvmLibrary() {
    // Initialised once, whatever the outcome: after a failed load later callers get the same null
    // pointers without a second failure message. The handle is not closed, so the function
    // pointers stay valid.
    static JvmLibrary library = [] {
        JvmLibrary loaded;
        void* handle = dlopen(JVM_LIBRARY_PATH, RTLD_NOW | RTLD_GLOBAL);
        if (handle == nullptr) {
            ADD_FAILURE() << "cannot load " << JVM_LIBRARY_PATH << ": " << dlerror();
            return loaded;
        }
        loaded.createJavaVm = reinterpret_cast<CreateJavaVmFunction>(dlsym(handle, "JNI_CreateJavaVM"));
        loaded.getDefaultJavaVmInitArgs =
            reinterpret_cast<GetDefaultJavaVmInitArgsFunction>(dlsym(handle, "JNI_GetDefaultJavaVMInitArgs"));
        loaded.findClassFromBootLoader =
            reinterpret_cast<FindClassFromBootLoaderFunction>(dlsym(handle, "JVM_FindClassFromBootLoader"));
        return loaded;
    }();
    return library;
}

std::wstring wideFromUtf8(const std::string& bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte alone decides the length, and the bytes are not validated. For C3 A9 the
        // length is 2, the lead gives 3, and (3 << 6) | 0x29 is E9. A sequence cut off by the end
        // of the input yields what its present bytes give.
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; k < length && i + k < bytes.size(); ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
        // Stores one wchar_t for each code point, which relies on the 32-bit wchar_t of Linux.
        text.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    return text;
}

std::wstring stringTableText(unsigned id) {
    static const std::map<unsigned, std::wstring> table = [] {
        std::map<unsigned, std::wstring> entries;
        std::ifstream script(STRING_TABLE_PATH);
        std::string line;
        while (std::getline(script, line)) {
            size_t start = line.find_first_not_of(" \t");
            // Only lines whose first visible character is a digit count as entries, which passes
            // over the other lines of the script.
            if (start == std::string::npos || !isdigit(static_cast<unsigned char>(line[start]))) continue;
            size_t open = line.find('"', start);
            // Searched from the right, so doubled quotes inside the text do not end it early. A
            // line with a single quote gives close == open and is skipped.
            size_t close = line.rfind('"');
            if (open == std::string::npos || close <= open) continue;
            std::string raw = line.substr(open + 1, close - open - 1), text;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                    text += '\n';
                    ++i;
                } else if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
                    text += '"';
                    ++i;
                } else {
                    text += raw[i];
                }
            }
            // stoul stops at the first character after the number, so the rest of the line does no
            // harm. A repeated id keeps its last text.
            entries[static_cast<unsigned>(std::stoul(line.substr(start)))] = wideFromUtf8(text);
        }
        return entries;
    }();
    auto found = table.find(id);
    if (found == table.end()) {
        ADD_FAILURE() << "string " << id << " is not in " << STRING_TABLE_PATH;
        return std::wstring();
    }
    return found->second;
}

void RecordingServices::createFoldersForFile(const std::wstring& filePath) {
    // The overload with an error code does not throw, so a folder that cannot be made goes
    // unreported here.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), ignored);
}

VmOptionList fixtureOptions(const std::vector<std::string>& extra) {
    VmOptionList options;
    options.add(std::string("-Djava.class.path=") + FIXTURE_CLASS_PATH);
    options.add("-Xmx64m");
    // As strict as the VM can be with JNI; its complaints then go to the
    // standard error, which JvmTest reads, instead of the standard output.
    options.add("-Xcheck:jni");
    options.add("-XX:+DisplayVMOutputToStderr");
    for (const std::string& option : extra) options.add(option);
    return options;
}

StartedVm startVm(RecordingServices& services, const std::vector<std::string>& extraOptions) {
    // The creation gets only a pointer to this list, so it must outlive the call. A second call
    // replaces its content, which fits one VM per process.
    static VmOptionList options;
    options = fixtureOptions(extraOptions);
    VmCreation creation;
    creation.createJavaVm = jvmLibrary().createJavaVm;
    creation.options = &options;
    StartedVm started;
    // EXPECT and not ASSERT, because ASSERT cannot return from a function with a result; callers
    // test env for null themselves.
    EXPECT_TRUE(createVm(creation, &started.vm, &started.env, services));
    return started;
}

void onVmThread(const std::function<void()>& work) {
    std::thread thread(work);
    // Waiting here lets the work capture the caller's locals by reference.
    thread.join();
}

void withAttachedThread(JavaVM* vm, const std::function<void(JNIEnv*)>& work) {
    JNIEnv* env = nullptr;
    // A failed attach returns from this function only: the work is skipped and the test goes on
    // with a recorded failure.
    ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
    work(env);
    // Must come before the detach, after which env is no longer valid. It catches an exception
    // that the work left pending.
    EXPECT_FALSE(env->ExceptionCheck());
    vm->DetachCurrentThread();
}

namespace {
jclass fixtureClass(JNIEnv* env, const char* className) {
    // A class that is not found leaves its exception pending, so withAttachedThread reports it
    // too.
    jclass found = env->FindClass(className);
    EXPECT_NE(found, nullptr) << className;
    return found;
}
}  // namespace

std::vector<std::wstring> staticStringArray(JNIEnv* env, const char* className, const char* field) {
    std::vector<std::wstring> values;
    jclass owner = fixtureClass(env, className);
    if (owner == nullptr) return values;
    jfieldID id = env->GetStaticFieldID(owner, field, "[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->GetStaticObjectField(owner, id));
    // An unset field and an empty array both give an empty result; a test that must tell them
    // apart reads the field itself.
    if (array == nullptr) return values;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const jchar* chars = env->GetStringChars(item, nullptr);
        // The length is passed along because the characters from GetStringChars need not end in a
        // zero.
        values.push_back(wideFromUtf16(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(item)));
        env->ReleaseStringChars(item, chars);
    }
    return values;
}

bool staticBoolean(JNIEnv* env, const char* className, const char* field) {
    jclass owner = fixtureClass(env, className);
    return owner != nullptr && env->GetStaticBooleanField(owner, env->GetStaticFieldID(owner, field, "Z")) == JNI_TRUE;
}

int staticInt(JNIEnv* env, const char* className, const char* field) {
    jclass owner = fixtureClass(env, className);
    // -1 stands for a class that was not found, next to the failure already recorded.
    return owner != nullptr ? env->GetStaticIntField(owner, env->GetStaticFieldID(owner, field, "I")) : -1;
}

StderrCapture::StderrCapture() {
    file_ = std::filesystem::temp_directory_path() /
            ("jvm-test-stderr-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    // Text still buffered belongs to the old target and must leave before descriptor 2 is
    // switched.
    fflush(stderr);
    saved_ = dup(2);
    int target = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(target, 2);
    // Descriptor 2 now refers to the file by itself, so the extra descriptor is not needed.
    close(target);
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
    // A negative saved_ means the capture has ended, so the destructor does nothing after an
    // explicit finish().
    if (saved_ < 0) return std::string();
    // Flushed while descriptor 2 still points to the file, or the last text would miss the
    // capture.
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    std::string text = readFile(file_);
    std::filesystem::remove(file_);
    // Shown again so a failing test still tells what the VM said.
    fwrite(text.data(), 1, text.size(), stderr);
    return text;
}

TemporaryFolder::TemporaryFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("jvm-test-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // The error code keeps remove_all from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> checkedJniComplaints(const std::string& vmOutput) {
    std::vector<std::string> complaints;
    std::istringstream lines(vmOutput);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("WARNING in native method") != std::string::npos ||
            line.find("FATAL ERROR in native method") != std::string::npos ||
            line.find("WARNING: JNI local refs") != std::string::npos)
            complaints.push_back(line);
    return complaints;
}

void JvmTest::SetUp() {
    static int casesInProcess = 0;
    if (casesInProcess++ > 0)
        GTEST_SKIP() << "a process can create one VM only; run the JVM tests through CTest (one process per case)";
    ASSERT_NE(jvmLibrary().createJavaVm, nullptr);
    vmOutput_ = std::make_unique<StderrCapture>();
}

std::string JvmTest::takeVmOutput() {
    if (!vmOutput_) return std::string();
    std::string said = vmOutput_->finish();
    // The new capture starts empty: text returned here is no longer part of what TearDown searches
    // for complaints.
    vmOutput_ = std::make_unique<StderrCapture>();
    return said;
}

void JvmTest::TearDown() {
    if (!vmOutput_) return;
    std::string said = vmOutput_->finish();
    vmOutput_.reset();
    for (const std::string& complaint : checkedJniComplaints(said)) ADD_FAILURE() << "-Xcheck:jni: " << complaint;
}
