/*
 * Makes the popup window that shows one image and repaints it from a bitmap rendered beforehand.
 * SplashScreen::create registers the class, renders the image, centres it and passes `this` to
 * CreateWindowExW; the window procedure stores that pointer in the window and reads it back for
 * every later message. The SplashScreen must therefore stay at the same address for as long as its
 * window handles messages.
 */
#include "splash/splash_window.h"

#include "platform/mapped_file.h"
#include "splash/image_size.h"
#include "splash/splash_image.h"
#include "splash/splash_rules.h"

const wchar_t kSplashWindowClass[] = L"SplashScreenWindow";

// Defined where SplashScreen is a complete type, so that code which sees only the forward
// declaration can still destroy one with its members.
void SplashScreenDeleter::operator()(SplashScreen* splash) const { delete splash; }

namespace {

void paint(HWND window, const SplashScreen& splash) {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window, &paint);
    if (target != nullptr && splash.bitmap) {
        HDC source = CreateCompatibleDC(target);
        if (source != nullptr) {
            HGDIOBJ previous = SelectObject(source, splash.bitmap.get());
            BitBlt(target, 0, 0, splash.width, splash.height, source, 0, 0, SRCCOPY);
            // The DC's own bitmap goes back before DeleteDC: the splash bitmap outlives this paint
            // and must not stay selected in a DC.
            SelectObject(source, previous);
            DeleteDC(source);
        }
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK splashWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message that carries the SplashScreen. A message sent even earlier, such as
    // WM_GETMINMAXINFO, finds a null pointer below and gets the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* splash = reinterpret_cast<const SplashScreen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (splash != nullptr) {
        if (message == WM_PAINT) {
            paint(window, *splash);
            return 0;
        }
        // The image covers the whole window: the background never shows.
        if (message == WM_ERASEBKGND) return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A class left from an earlier splash window of this process is used as it is.
bool registered(const WNDCLASSEXW& windowClass) {
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool SplashScreen::create(const std::wstring& imagePath, bool shadow) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = splashClassStyle(shadow);
    windowClass.lpfnWndProc = splashWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kSplashWindowClass;
    if (!registered(windowClass)) {
        if (!shadow) return false;
        // Some systems refuse the drop shadow: a plain window then.
        windowClass.style = splashClassStyleWithoutShadow(windowClass.style);
        if (!registered(windowClass)) return false;
    }

    int screen[] = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Larger than the screen counts as unreadable (a window of 0 x 0), and
    // is never rendered: its bitmap alone could take gigabytes.
    RenderedImage image;
    if (!readMappedFile(imagePath.c_str(), &exceedsScreen, screen)) image = renderSplashImage(imagePath.c_str());
    bitmap.reset(image.bitmap);
    width = image.width;
    height = image.height;
    // A 600 x 400 image on a 1920 x 1080 screen goes to (660, 340).
    SplashOrigin origin = splashOrigin(screen[0], screen[1], width, height);
    // The tool window style keeps the splash out of the taskbar. Without WS_VISIBLE it starts
    // hidden, and the caller shows it.
    window = CreateWindowExW(WS_EX_TOOLWINDOW, kSplashWindowClass, nullptr, WS_POPUP, origin.x, origin.y, width,
                             height, nullptr, nullptr, instance, this);
    return window != nullptr;
}
