/*
 * Checks the splash screen decisions that can be made from plain values, without opening a window
 * or loading a library. They cover where the native splash library lies relative to the VM
 * library, which setting values and arguments switch features on or off, the window class style,
 * and the centred position. Tables hold the path and position cases, and each loop adds the input
 * to its failure message.
 */
#include "splash/splash_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct LibraryCase {
    const wchar_t* vmLibrary;
    const wchar_t* expected;  // empty: nothing to look for
};

// Two cuts at the last backslash, then the file name: C:\jre\bin\client\jvm.dll becomes
// C:\jre\bin\client, then C:\jre\bin. If the rest already ends in a separator, none is added. For
// C:\jvm.dll the first cut leaves C:, which has no backslash for the second, so the result is
// empty.
const LibraryCase kLibraryCases[] = {
    {L"C:\\jre\\bin\\client\\jvm.dll", L"C:\\jre\\bin\\splashscreen.dll"},
    {L"C:\\Program Files\\Java\\jdk1.8.0\\jre\\bin\\server\\jvm.dll",
     L"C:\\Program Files\\Java\\jdk1.8.0\\jre\\bin\\splashscreen.dll"},
    {L"\\\\server\\share\\jre\\bin\\client\\jvm.dll", L"\\\\server\\share\\jre\\bin\\splashscreen.dll"},
    // A doubled backslash or a slash before the folder is kept as the separator.
    {L"C:\\jre\\bin\\\\client\\jvm.dll", L"C:\\jre\\bin\\splashscreen.dll"},
    {L"C:\\jre\\bin/\\client\\jvm.dll", L"C:\\jre\\bin/splashscreen.dll"},
    // Slashes are no cut points: only backslashes count.
    {L"C:\\jre/bin/client\\jvm.dll", L"C:\\splashscreen.dll"},
    {L"C:\\jre\\jvm.dll", L"C:\\splashscreen.dll"},
    // Nothing left after the cuts: no library.
    {L"C:\\jvm.dll", L""},
    {L"\\jre\\jvm.dll", L""},
    {L"jvm.dll", L""},
    {L"", L""},
};

TEST(NativeSplashLibrary, IsTwoFoldersUpFromTheVmLibrary) {
    for (const LibraryCase& c : kLibraryCases)
        EXPECT_EQ(nativeSplashLibraryPath(c.vmLibrary), c.expected) << "VM library " << testing::PrintToString(
                                                                           std::wstring(c.vmLibrary));
}

// Letter case and blanks count here, in contrast to the native splash setting below.
TEST(SplashSettings, ShadowOnlyForExactlyTrue) {
    EXPECT_TRUE(wantsSplashShadow(L"true"));
    for (const wchar_t* value : {L"TRUE", L"True", L"true ", L" true", L"yes", L"1", L""})
        EXPECT_FALSE(wantsSplashShadow(value)) << testing::PrintToString(std::wstring(value));
}

TEST(SplashSettings, NativeSplashForYesInAnyCase) {
    for (const wchar_t* value : {L"Yes", L"yes", L"YES", L"yEs"})
        EXPECT_TRUE(prefersNativeSplash(value)) << testing::PrintToString(std::wstring(value));
    for (const wchar_t* value : {L"", L"no", L"true", L"Yes ", L"Y", L"Yess", L"ja"})
        EXPECT_FALSE(prefersNativeSplash(value)) << testing::PrintToString(std::wstring(value));
}

// The whole argument must equal one of the two spellings, in lower case; -nosplash=1 and
// --nosplash do not suppress anything. The position in the list does not matter.
TEST(SplashSuppression, ExactOptionAnywhereInTheArguments) {
    EXPECT_TRUE(splashSuppressed({L"-nosplash"}));
    EXPECT_TRUE(splashSuppressed({L"/nosplash"}));
    EXPECT_TRUE(splashSuppressed({L"file.txt", L"a b", L"/nosplash"}));
    EXPECT_FALSE(splashSuppressed({}));
    EXPECT_FALSE(splashSuppressed({L"-NoSplash", L"/NOSPLASH", L"--nosplash", L"-nosplash=1", L"nosplash", L""}));
}

// The two styles differ in the bit 0x20000 alone. Removing the shadow clears that bit and leaves a
// style without it unchanged, so the call can be repeated.
TEST(SplashClassStyle, DropShadowOnlyWhenWanted) {
    EXPECT_EQ(splashClassStyle(true), 0x20808u);
    EXPECT_EQ(splashClassStyle(false), 0x808u);
    EXPECT_EQ(splashClassStyleWithoutShadow(0x20808u), 0x808u);
    EXPECT_EQ(splashClassStyleWithoutShadow(0x808u), 0x808u);
}

struct OriginCase {
    int screenWidth, screenHeight, imageWidth, imageHeight;
    int x, y;
};

// Each coordinate is the screen size minus the image size, halved: (1920 - 400) / 2 = 760. The
// subtraction has to come first, since halving both sizes of 1280 and 301 separately would give
// 640 - 150 = 490 instead of 489. For an image larger than the screen, -21 / 2 gives -10; a right
// shift would typically give -11.
const OriginCase kOrigins[] = {
    {1920, 1080, 400, 300, 760, 390},
    {1280, 1024, 64, 48, 608, 488},
    {1280, 1024, 0, 0, 640, 512},             // no image: an empty window in the middle
    {1280, 1024, 301, 201, 489, 411},         // odd differences round down
    {1280, 1024, 1280, 1024, 0, 0},
    {1280, 1024, 1301, 1027, -10, -1},        // larger than the screen: truncated towards zero
    {800, 600, INT_MAX, INT_MAX, -1073741423, -1073741523},  // no overflow
};

TEST(SplashOrigin, CentresOnThePrimaryScreen) {
    for (const OriginCase& c : kOrigins) {
        SplashOrigin origin = splashOrigin(c.screenWidth, c.screenHeight, c.imageWidth, c.imageHeight);
        EXPECT_EQ(origin.x, c.x) << c.imageWidth << "x" << c.imageHeight << " on " << c.screenWidth;
        EXPECT_EQ(origin.y, c.y) << c.imageWidth << "x" << c.imageHeight << " on " << c.screenHeight;
    }
}

}  // namespace
