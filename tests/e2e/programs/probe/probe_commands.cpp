// The probe's "embed" and "channel" commands (see probe_main.cpp) and the
// reporting every command shares.
#include "probe_commands.h"

#include <cstdint>
#include <string>
#include <vector>

#include "json_line.h"

int usage(const wchar_t* problem) {
    JsonLine().field("event", "error").field("message", std::wstring(L"usage: ") + problem).emit();
    return 2;
}

int failure(const wchar_t* what, DWORD code) {
    JsonLine().field("event", "error").field("message", std::wstring(what))
        .field("code", static_cast<std::uint64_t>(code)).emit();
    return 3;
}

bool parseCount(const wchar_t* text, DWORD& value) {
    wchar_t* end = nullptr;
    unsigned long parsed = wcstoul(text, &end, 10);
    if (end == text || *end != L'\0') return false;
    value = parsed;
    return true;
}

namespace {

bool readFile(const wchar_t* path, std::vector<char>& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                               read == bytes.size());
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

int embedCommand(int argc, wchar_t** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) return usage(L"probe embed EXE ID FILE [ID FILE...]");
    // UpdateResourceW may keep pointers to the data until the update ends.
    std::vector<std::vector<char>> contents((argc - 3) / 2);
    std::vector<DWORD> ids(contents.size());
    for (size_t k = 0; k < contents.size(); ++k) {
        if (!parseCount(argv[3 + 2 * k], ids[k]) || ids[k] == 0 || ids[k] > 0xFFFF)
            return usage(L"resource ids are numbers from 1 to 65535");
        if (!readFile(argv[4 + 2 * k], contents[k])) return failure(L"cannot read resource file", GetLastError());
    }
    HANDLE update = BeginUpdateResourceW(argv[2], FALSE);
    if (update == nullptr) return failure(L"BeginUpdateResourceW failed", GetLastError());
    for (size_t k = 0; k < contents.size(); ++k) {
        if (!UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(ids[k]), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                             contents[k].data(), static_cast<DWORD>(contents[k].size()))) {
            DWORD error = GetLastError();
            EndUpdateResourceW(update, TRUE);
            return failure(L"UpdateResourceW failed", error);
        }
    }
    if (!EndUpdateResourceW(update, FALSE)) return failure(L"EndUpdateResourceW failed", GetLastError());
    for (size_t k = 0; k < contents.size(); ++k)
        JsonLine().field("event", "embedded").field("id", static_cast<std::uint64_t>(ids[k]))
            .field("bytes", static_cast<std::uint64_t>(contents[k].size())).emit();
    return 0;
}

namespace {
DWORD WINAPI endAtOnce(void*) { return 0; }
}  // namespace

int channelCommand(int argc, wchar_t** argv) {
    if (argc != 4) return usage(L"probe channel NAME HOLD_FILE");
    const DWORD kBlockBytes = 2092;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockBytes, argv[2]);
    if (mapping == nullptr || GetLastError() == ERROR_ALREADY_EXISTS)
        return failure(L"cannot found the block", GetLastError());
    auto* block = static_cast<DWORD*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kBlockBytes));
    if (block == nullptr) return failure(L"MapViewOfFile failed", GetLastError());
    DWORD listener = 0;
    HANDLE thread = CreateThread(nullptr, 0, &endAtOnce, nullptr, 0, &listener);
    if (thread == nullptr) return failure(L"CreateThread failed", GetLastError());
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    block[2] = RegisterWindowMessageW(argv[2]);
    block[1] = GetCurrentProcessId();
    block[0] = listener;
    HANDLE hold = CreateFileW(argv[3], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold == INVALID_HANDLE_VALUE) return failure(L"cannot create the hold file", GetLastError());
    CloseHandle(hold);
    JsonLine().field("event", "channel").field("listener", static_cast<std::uint64_t>(listener)).emit();
    for (int waited = 0; waited < 120000 && GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES; waited += 50)
        Sleep(50);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    return 0;
}

