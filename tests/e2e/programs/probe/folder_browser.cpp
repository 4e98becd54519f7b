#include "folder_browser.h"

namespace {

// BFFM_SETSELECTIONW from shlobj.h: wParam TRUE, lParam the path.
const UINT kSetSelection = WM_USER + 103;
const UINT kMessageTimeoutMs = 10000;

// A 32-bit process sees only the low 32 bits of the pointer it is sent, so
// the memory must lie below 2 GB: the first free block there that fits.
// (Under qemu-user this does not reach a 32-bit process at all: Wine writes
// at the host address, and qemu keeps the guest's memory elsewhere.)
void* allocateLow(HANDLE process, SIZE_T bytes) {
    const UINT_PTR kGranularity = 0x10000, kLimit = 0x7FFF0000;
    for (UINT_PTR at = kGranularity; at + bytes < kLimit;) {
        MEMORY_BASIC_INFORMATION block = {};
        if (VirtualQueryEx(process, reinterpret_cast<void*>(at), &block, sizeof block) == 0) return nullptr;
        UINT_PTR base = reinterpret_cast<UINT_PTR>(block.BaseAddress);
        UINT_PTR end = base + block.RegionSize;
        if (block.State == MEM_FREE && end - at >= bytes) {
            void* address = VirtualAllocEx(process, reinterpret_cast<void*>(at), bytes, MEM_COMMIT | MEM_RESERVE,
                                           PAGE_READWRITE);
            if (address != nullptr) return address;
        }
        at = (end + kGranularity - 1) & ~(kGranularity - 1);
    }
    return nullptr;
}

// Memory in another process, freed when it goes.
class RemoteText {
public:
    RemoteText(HANDLE process, const std::wstring& text) : process_(process) {
        SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
        address_ = allocateLow(process, bytes);
        if (address_ != nullptr && !WriteProcessMemory(process, address_, text.c_str(), bytes, nullptr)) {
            VirtualFreeEx(process, address_, 0, MEM_RELEASE);
            address_ = nullptr;
        }
    }
    ~RemoteText() {
        if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteText(const RemoteText&) = delete;
    RemoteText& operator=(const RemoteText&) = delete;
    void* address() const { return address_; }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

}  // namespace

bool pickFolderInBrowser(HWND browser, const std::wstring& folder, std::wstring& error) {
    DWORD pid = 0;
    GetWindowThreadProcessId(browser, &pid);
    // The browser takes the path as a pointer into its own process.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) {
        error = L"cannot open the browser's process";
        return false;
    }
    bool sent = false;
    {
        RemoteText path(process, folder);
        DWORD_PTR ignored = 0;
        sent = path.address() != nullptr &&
               SendMessageTimeoutW(browser, kSetSelection, TRUE, reinterpret_cast<LPARAM>(path.address()),
                                   SMTO_ABORTIFHUNG, kMessageTimeoutMs, &ignored) != 0;
    }
    CloseHandle(process);
    if (!sent) {
        error = L"cannot hand the path to the browser";
        return false;
    }
    HWND ok = GetDlgItem(browser, IDOK);
    if (ok == nullptr || !IsWindowEnabled(ok)) {
        error = L"the browser's OK is missing or disabled after the selection";
        return false;
    }
    PostMessageW(ok, BM_CLICK, 0, 0);
    return true;
}
