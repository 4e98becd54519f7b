// A program for the probe's own test: one window that destroys itself while
// the probe reads it the second time (its second WM_GETTEXT), as a splash
// screen may close at any moment while the probe looks at it.
#include <windows.h>

namespace {

const wchar_t kClass[] = L"VanishingWindow";
int textReads = 0;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXT && ++textReads == 2) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    if (!RegisterClassW(&windowClass)) return 2;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"vanishing", WS_POPUP, 10, 10, 120, 80, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) return 3;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
