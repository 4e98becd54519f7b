#include "launcher/launcher.h"
#include "messages/messages.h"

bool Launcher::modulePath(std::wstring& path) {
    // Grow the buffer until the whole path fits: a path cut at 259
    // characters would make every path derived from it wrong.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // The call need not reset the last error on success, so a stale ERROR_INSUFFICIENT_BUFFER
        // would pass for a cut path.
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        DWORD error = GetLastError();
        if (length == 0) {
            showWindowsError(messageOwner, kModulePathNotFound, error);
            return false;
        }
        if (length < buffer.size() && error != ERROR_INSUFFICIENT_BUFFER) {
            buffer.resize(length);
            path = buffer;
            return true;
        }
        // Doubling from 260 ends at 33280, past the longest Windows path, so a cut at that size is
        // final.
        if (buffer.size() >= 32768) {
            showWindowsError(messageOwner, kModulePathNotFound, ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

bool Launcher::moduleFolder(std::wstring& folder) {
    std::wstring path;
    if (!modulePath(path)) return false;
    size_t slash = path.rfind(L'\\');
    folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return true;
}
