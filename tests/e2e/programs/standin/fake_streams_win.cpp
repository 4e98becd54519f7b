// Output streams of the stand-in: System.out and System.err, print streams,
// files and byte-array streams. Text goes to files and to the process's
// standard handles as UTF-8.
#include <windows.h>

#include "standin_jni.h"
#include "text_utf.h"

namespace {

void writeUtf8(HANDLE handle, const std::u16string& text) {
    if (!handle || handle == INVALID_HANDLE_VALUE || text.empty()) return;
    std::string bytes = utf8FromUtf16(text);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

}  // namespace

void writeToStream(FakeObject* stream, const std::u16string& text) {
    // A print stream over a print stream over ... ends somewhere; the depth
    // guard only protects against a cycle the caller built.
    for (int depth = 0; stream && depth < 16; ++depth) {
        switch (stream->kind) {
        case ObjectKind::PrintStream:
            stream = stream->target;
            continue;
        case ObjectKind::ByteArrayStream:
            stream->text += text;
            return;
        case ObjectKind::FileStream:
            writeUtf8(stream->file.get(), text);
            return;
        default:
            return;
        }
    }
}

void writeToSystemStream(bool error, const std::u16string& text) {
    FakeObject* stream = error ? vmState().err : vmState().out;
    if (stream)
        writeToStream(stream, text);
    else
        writeUtf8(GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text);
}

// FileOutputStream(String path, boolean append): opens the file as Java
// does, creating it when missing and emptying it unless appending.
bool openFileStream(FakeObject* stream, const std::u16string& path, bool append) {
    std::wstring widePath(path.begin(), path.end());
    stream->file.reset(CreateFileW(widePath.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (stream->file) return true;
    DWORD error = GetLastError();
    throwNew("java/io/FileNotFoundException",
             path + (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND
                         ? u" (The system cannot find the path specified)"
                         : u" (Access is denied)"));
    return false;
}
