/*
 * Gives a test a private copy of a Java runtime folder, drives its jvm.dll through JNI and reads
 * back the text record that the library leaves. StandinHome owns the folder and the loaded
 * libraries, while StandinVm holds only borrowed entry points and VM pointers, so a home has to
 * outlive the StandinVm made from it. The tests follow one order: construct the home, write
 * standin.ini, load jvm.dll, call start, make JNI calls, then compare the record. JNI failures are
 * passed on as null results and pending exceptions, which takeException turns into comparable
 * text.
 */
#pragma once
// Test support for the stand-in Java runtime: each test gets its own copy of
// the runtime folder the build assembled (build/<arch>/standin-runtime), so
// that its standin.ini, its record and its one VM are its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/owned_handle.h"
#include "vm/jvm_entry_points.h"

namespace standin {

// The result has no trailing backslash: C:\a\b.exe gives C:\a. A path without any backslash comes
// back unchanged, because substr then runs to the end.
inline std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

inline std::wstring testExecutable() {
    wchar_t path[MAX_PATH * 4];
    // The returned length excludes the terminator, so the string is built from exactly that many
    // characters; a failed call returns 0 and gives an empty path.
    DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    return std::wstring(path, length);
}

// build/<arch>/tests/windows/windows_tests.exe -> build/<arch>/
inline std::wstring buildFolder() { return folderOf(folderOf(folderOf(testExecutable()))) + L"\\"; }

// Ends in a backslash, as buildFolder does, so callers append relative names directly.
inline std::wstring builtRuntime() { return buildFolder() + L"standin-runtime\\"; }

// The folder must end in a backslash, since the search pattern and the entry names are appended to
// it as they are. Contents go first, depth first, because RemoveDirectoryW removes only an empty
// directory.
inline void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW((folder + L"*").c_str(), &entry));
    if (find) {
        do {
            std::wstring name = entry.cFileName;
            // The enumeration also returns these two entries; following ".." would climb out and
            // delete the parent's contents.
            if (name == L"." || name == L"..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(find.get(), &entry));
    }
    // An open search handle keeps the directory in use, so it is closed before the directory is
    // removed.
    find.reset();
    RemoveDirectoryW(folder.c_str());
}

// Returns the raw bytes with no line-end translation. A file that cannot be opened gives the same
// empty string as an empty file.
inline std::string readFile(const std::wstring& path) {
    // Sharing for writing lets the open succeed while another handle still has the file open for
    // writing, as with an output stream that has not been closed.
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string content;
    if (!file) return content;
    char buffer[4096];
    // End of file shows as a successful read of 0 bytes, which ends the loop just as a failure
    // does. A file of 5000 bytes takes reads of 4096 and 904 first.
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    return content;
}

// Replaces existing content. The assertion returns from this function only, so a caller goes on
// after a failed write with the failure already reported.
inline void writeFile(const std::wstring& path, const void* data, size_t size) {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(file && WriteFile(file.get(), data, DWORD(size), &written, nullptr)) << "cannot write file";
}

// Passing the explicit size keeps the terminator out of the count and lets embedded NULs through.
// For an empty text the conversion reports 0, which leaves the result empty.
inline std::string utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], length, nullptr, nullptr);
    return out;
}

// A fresh copy of the stand-in runtime under the temporary folder.
class StandinHome {
public:
    // The jvm.dll may come from another folder, while the two other libraries come from the built
    // runtime in either case. A constructor cannot use ASSERT macros, which return from the
    // function, so the outcome is kept for copied() and the test has to check it.
    explicit StandinHome(const std::wstring& jvmSource = builtRuntime() + L"bin\\server\\jvm.dll") {
        // The process id separates test processes running side by side, and the counter separates
        // homes within one process.
        static int counter = 0;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        home_ = std::wstring(temp) + L"standin-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L"\\";
        // CreateDirectoryW makes a single level, so the parents come first. Its result is not
        // looked at here; a missing folder shows up as a failed copy below.
        CreateDirectoryW(home_.c_str(), nullptr);
        CreateDirectoryW((home_ + L"bin").c_str(), nullptr);
        CreateDirectoryW((home_ + L"bin\\server").c_str(), nullptr);
        // The chain stops at the first failed copy, so true means that all three files are in
        // place.
        copied_ = CopyFileW((builtRuntime() + L"bin\\java.dll").c_str(), (home_ + L"bin\\java.dll").c_str(), FALSE) &&
                  CopyFileW((builtRuntime() + L"bin\\splashscreen.dll").c_str(),
                            (home_ + L"bin\\splashscreen.dll").c_str(), FALSE) &&
                  CopyFileW(jvmSource.c_str(), jvmPath().c_str(), FALSE);
    }
    ~StandinHome() {
        // The libraries go before the files, because Windows does not delete a DLL that is still
        // mapped into the process.
        libraries_.clear();
        removeTree(home_);
    }

    bool copied() const { return copied_; }
    const std::wstring& home() const { return home_; }
    std::wstring jvmPath() const { return home_ + L"bin\\server\\jvm.dll"; }

    // standin.ini as UTF-16 with a byte-order mark, so that any text fits.
    void writeIni(const std::wstring& keys) {
        // The caller's keys bring their own line ends. The hex escape stops at the bracket, which
        // is no hex digit, so the mark stays a single character.
        std::wstring text = L"\xFEFF[Standin]\r\n" + keys;
        writeFile(home_ + L"standin.ini", text.data(), text.size() * sizeof(wchar_t));
    }

    // The handle is borrowed: the home holds the library until its destructor. Copies loaded from
    // different full paths are separate modules, each with its own global state.
    HMODULE load(const std::wstring& path) {
        libraries_.emplace_back(LoadLibraryW(path.c_str()));
        return libraries_.back().get();
    }

    // Reads the file anew on each call, so it shows what has been written so far; a missing file
    // gives no lines.
    std::vector<std::string> record() const {
        std::string text = readFile(home_ + L"standin-record.txt");
        std::vector<std::string> lines;
        size_t start = 0, end;
        while ((end = text.find('\n', start)) != std::string::npos) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // Text after the last newline is marked, so a line that was cut off cannot equal an
        // expected one: "a\nb" gives "a" and "b<no line end>".
        if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
        return lines;
    }

    // Compares whole lines: "detach result=-1" does not match a search for "detach result".
    bool recordHas(const std::string& line) const {
        for (const std::string& l : record())
            if (l == line) return true;
        return false;
    }

private:
    std::wstring home_;
    bool copied_ = false;
    std::vector<LoadedLibrary> libraries_;
};

// The three entry points of a loaded jvm.dll, and a created VM.
struct StandinVm {
    CreateJavaVmFunction create = nullptr;
    GetDefaultJavaVmInitArgsFunction defaultArgs = nullptr;
    FindClassFromBootLoaderFunction findBootClass = nullptr;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;

    // An export that is not found leaves its pointer null, which is how tests detect a missing
    // entry point. Nothing is called here, so a null module can serve as a placeholder.
    explicit StandinVm(HMODULE jvm) {
        create = reinterpret_cast<CreateJavaVmFunction>(GetProcAddress(jvm, "JNI_CreateJavaVM"));
        defaultArgs = reinterpret_cast<GetDefaultJavaVmInitArgsFunction>(
            GetProcAddress(jvm, "JNI_GetDefaultJavaVMInitArgs"));
        findBootClass = reinterpret_cast<FindClassFromBootLoaderFunction>(
            GetProcAddress(jvm, "JVM_FindClassFromBootLoader"));
    }

    // Options as the launcher gives them: narrow texts in the ANSI code page,
    // hooks with their function in extraInfo.
    jint start(const std::vector<std::pair<std::string, void*>>& options, jboolean ignoreUnrecognized = JNI_FALSE,
               jint version = JNI_VERSION_1_2) {
        // The options hold plain pointers into the caller's strings, which stay alive for the
        // whole call. The cast is needed because JNI declares optionString as non-const.
        std::vector<JavaVMOption> list;
        for (const auto& option : options) list.push_back({const_cast<char*>(option.first.c_str()), option.second});
        JavaVMInitArgs args{version, jint(list.size()), list.data(), ignoreUnrecognized};
        return create(&vm, reinterpret_cast<void**>(&env), &args);
    }

    // An application class through the runtime's launcher helper.
    jclass mainClass(const std::wstring& dottedName) {
        // JNI class names use slashes, while the name handed to the helper below is dotted. A null
        // return can therefore mean a missing helper, a missing method or a failed load;
        // takeException helps to tell them apart.
        jclass helper = findBootClass(env, "sun/launcher/LauncherHelper");
        if (!helper) return nullptr;
        jmethodID load = env->GetStaticMethodID(helper, "checkAndLoadMain", "(ZILjava/lang/String;)Ljava/lang/Class;");
        if (!load) return nullptr;
        return static_cast<jclass>(env->CallStaticObjectMethod(helper, load, JNI_TRUE, jint(1), string(dottedName)));
    }

    // wchar_t and jchar are both 16 bits on Windows, so no conversion takes place. The length
    // counts UTF-16 units, and embedded NULs survive.
    jstring string(const std::wstring& text) {
        return env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
    }

    std::wstring text(jstring string) {
        const jchar* chars = env->GetStringChars(string, nullptr);
        // JNI does not promise a terminator on these characters, so the length is asked for
        // separately. The copy is made before the buffer is released.
        std::wstring out(reinterpret_cast<const wchar_t*>(chars), size_t(env->GetStringLength(string)));
        env->ReleaseStringChars(string, chars);
        return out;
    }

    jobjectArray stringArray(const std::vector<std::wstring>& items) {
        // This FindClass call leaves its own line in the record, which a test comparing the whole
        // record has to expect.
        jobjectArray array = env->NewObjectArray(jsize(items.size()), env->FindClass("java/lang/String"), nullptr);
        for (size_t i = 0; i < items.size(); ++i) env->SetObjectArrayElement(array, jsize(i), string(items[i]));
        return array;
    }

    // The pending exception's class and message, through its toString; clears it.
    std::wstring takeException() {
        jthrowable thrown = env->ExceptionOccurred();
        if (!thrown) return L"<none>";
        // The exception must be cleared before the lookups below, because JNI allows only a few
        // calls while one is pending. The local reference in thrown stays valid.
        env->ExceptionClear();
        jmethodID toString = env->GetMethodID(env->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
        return text(static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
    }
};

}  // namespace standin
