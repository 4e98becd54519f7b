#pragma once
// The splash screen's decisions that need no Windows call: where the
// runtime's own splash library would be, which settings values ask for what,
// and where the own window goes.
#include <string>
#include <vector>

// The runtime's "splashscreen.dll" for a VM library path: the path cut at
// its last backslash twice (...\jre\bin\client\jvm.dll gives ...\jre\bin),
// then a backslash unless it ends in one or in a slash, then the file name.
// A cut with no backslash left leaves nothing, and an empty result means
// there is no library to look for: the answer is then empty.
std::wstring nativeSplashLibraryPath(const std::wstring& vmLibraryPath);

// "Splash Screen Shadow": exactly "true", case included.
bool wantsSplashShadow(const std::wstring& value);

// "Preffer Native Splash Screen": "Yes", the case of letters ignored.
bool prefersNativeSplash(const std::wstring& value);

// "-nosplash" or "/nosplash" among the program arguments, compared exactly.
bool splashSuppressed(const std::vector<std::wstring>& arguments);

// Class style of the own window: CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW,
// without the drop shadow when none is wanted.
unsigned splashClassStyle(bool shadow);
unsigned splashClassStyleWithoutShadow(unsigned style);

struct SplashOrigin {
    int x = 0;
    int y = 0;
};

// Top-left corner of an image centred on the primary screen, each
// coordinate (screen - image) / 2 with the division truncated as C does.
SplashOrigin splashOrigin(int screenWidth, int screenHeight, int imageWidth, int imageHeight);
