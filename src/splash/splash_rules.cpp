#include "splash/splash_rules.h"

#include "settings/setting_values.h"

namespace {

const unsigned kDoubleClicks = 0x0008;  // CS_DBLCLKS
const unsigned kSaveBits = 0x0800;      // CS_SAVEBITS
const unsigned kDropShadow = 0x20000;   // CS_DROPSHADOW

}  // namespace

std::wstring nativeSplashLibraryPath(const std::wstring& vmLibraryPath) {
    // Cut twice at the last backslash: the file name, then its folder
    // ("client", "server"). A cut with no backslash leaves nothing.
    size_t length = vmLibraryPath.size();
    for (int cut = 0; cut < 2; ++cut) {
        while (length > 0 && vmLibraryPath[length - 1] != L'\\') --length;
        if (length > 0) --length;
    }
    if (length == 0) return std::wstring();
    wchar_t last = vmLibraryPath[length - 1];
    bool separated = last == L'\\' || last == L'/';
    std::wstring path;
    path.append(vmLibraryPath.data(), length).append(L"\\splashscreen.dll" + (separated ? 1 : 0));
    return path;
}

bool wantsSplashShadow(const std::wstring& value) { return value == L"true"; }

bool prefersNativeSplash(const std::wstring& value) { return isYesWord(value); }

bool splashSuppressed(const std::vector<std::wstring>& arguments) {
    for (const std::wstring& argument : arguments)
        if (argument == L"-nosplash" || argument == L"/nosplash") return true;
    return false;
}

unsigned splashClassStyle(bool shadow) {
    unsigned style = kDoubleClicks | kSaveBits | kDropShadow;
    return shadow ? style : splashClassStyleWithoutShadow(style);
}

unsigned splashClassStyleWithoutShadow(unsigned style) { return style & ~kDropShadow; }

SplashOrigin splashOrigin(int screenWidth, int screenHeight, int imageWidth, int imageHeight) {
    SplashOrigin origin;
    // In 64 bits: an image near the int range must not wrap the difference.
    origin.x = static_cast<int>((static_cast<long long>(screenWidth) - imageWidth) / 2);
    origin.y = static_cast<int>((static_cast<long long>(screenHeight) - imageHeight) / 2);
    return origin;
}
