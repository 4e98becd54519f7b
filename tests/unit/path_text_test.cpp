#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/path_text.h"

namespace {

const std::wstring kLocal = L"\\\\?\\";
// Ends in a backslash already, so the two backslashes that open a network path must go before the
// path is appended: \\srv\share becomes \\?\UNC\srv\share.
const std::wstring kNetwork = L"\\\\?\\UNC\\";

// A local path of exactly the given length: C:\ followed by letters.
std::wstring localPath(size_t length) { return L"C:\\" + std::wstring(length - 3, L'a'); }
// A network path of exactly the given length.
std::wstring networkPath(size_t length) { return L"\\\\srv\\share\\" + std::wstring(length - 12, L'b'); }

TEST(LongPathPrefix, LocalPathsGetThePrefixFrom260Characters) {
    // MAX_PATH is 260 and counts the terminating zero, so 259 characters is the longest path that
    // fits without a prefix.
    EXPECT_EQ(withLongPathPrefix(localPath(259)), localPath(259));
    EXPECT_EQ(withLongPathPrefix(localPath(260)), kLocal + localPath(260));
    EXPECT_EQ(withLongPathPrefix(localPath(300)), kLocal + localPath(300));
    EXPECT_EQ(withLongPathPrefix(L"C:\\a"), L"C:\\a");
    EXPECT_EQ(withLongPathPrefix(L""), L"");
}

TEST(LongPathPrefix, RelativeLongPathsGetTheLocalPrefix) {
    // Neither a drive nor a leading backslash: the length alone brings the prefix, and the path is
    // not made absolute on the way.
    std::wstring relative(300, L'r');
    EXPECT_EQ(withLongPathPrefix(relative), kLocal + relative);
}

TEST(LongPathPrefix, NetworkPathsGetTheNetworkPrefixInPlaceOfTheirBackslashes) {
    EXPECT_EQ(withLongPathPrefix(networkPath(259)), networkPath(259));
    // substr(2) drops the path's own two backslashes, so 260 characters become 8 of prefix plus
    // 258, 266 in all.
    EXPECT_EQ(withLongPathPrefix(networkPath(260)), kNetwork + networkPath(260).substr(2));
    EXPECT_EQ(withLongPathPrefix(networkPath(300)), kNetwork + networkPath(300).substr(2));
}

TEST(LongPathPrefix, PathsThatCarryAPrefixStayAsTheyAre) {
    // Both inputs are well over the limit, so only the check for an existing prefix keeps them
    // from getting a second one.
    std::wstring local = kLocal + localPath(300);
    std::wstring network = kNetwork + L"srv\\share\\" + std::wstring(300, L'c');
    EXPECT_EQ(withLongPathPrefix(local), local);
    EXPECT_EQ(withLongPathPrefix(network), network);
    EXPECT_TRUE(hasLongPathPrefix(local));
    EXPECT_TRUE(hasLongPathPrefix(network));
}

TEST(LongPathPrefix, CallersNetworkTestDecidesButNeverTouchesAPrefixedPath) {
    // Wine's UNC test calls every "\\?\" path a network path; the result must
    // not change for that.
    std::wstring local = kLocal + localPath(300);
    EXPECT_EQ(withLongPathPrefix(local, true), local);
    // Prefix and path make 4 + 256 = 260 characters, just at the limit. If the network branch ran
    // before the check for a prefix, the true flag would turn this into a UNC path.
    EXPECT_EQ(withLongPathPrefix(kLocal + localPath(256), true), kLocal + localPath(256));
    // The flag picks the kind of prefix only. The length still decides whether there is one at
    // all, as the 259 characters below show.
    EXPECT_EQ(withLongPathPrefix(networkPath(300), true), kNetwork + networkPath(300).substr(2));
    EXPECT_EQ(withLongPathPrefix(networkPath(259), true), networkPath(259));
    EXPECT_EQ(withLongPathPrefix(localPath(260), false), kLocal + localPath(260));
    // A device path is a network path to the system's test.
    std::wstring device = L"\\\\.\\" + std::wstring(300, L'd');
    // The dot stays as if it were a server name: \\.\ddd becomes \\?\UNC\.\ddd, whether the caller
    // says network or the function decides by itself.
    EXPECT_EQ(withLongPathPrefix(device, true), kNetwork + device.substr(2));
    EXPECT_EQ(withLongPathPrefix(device), kNetwork + device.substr(2));
}

TEST(LongPathPrefix, PrefixTestLooksAtTheFirstFourCharactersExactly) {
    // The bare prefix is enough, while its first three characters are not. Forward slashes do not
    // stand in for backslashes, and the prefix has to open the text.
    EXPECT_TRUE(hasLongPathPrefix(L"\\\\?\\"));
    EXPECT_TRUE(hasLongPathPrefix(L"\\\\?\\C:\\a"));
    EXPECT_FALSE(hasLongPathPrefix(L"\\\\?"));
    EXPECT_FALSE(hasLongPathPrefix(L"\\\\.\\C:"));
    EXPECT_FALSE(hasLongPathPrefix(L"//?/C:/a"));
    EXPECT_FALSE(hasLongPathPrefix(L"C:\\\\?\\"));
    EXPECT_FALSE(hasLongPathPrefix(L""));
}

struct NetworkCase {
    std::wstring path;
    bool network;
};

class NetworkPathText : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkPathText, IsRecognised) {
    // The row struct has no printer, so gtest would show it as raw bytes; adding the path makes a
    // failing row recognisable.
    EXPECT_EQ(isNetworkPath(GetParam().path), GetParam().network) << ::testing::PrintToString(GetParam().path);
}

// Two leading backslashes are enough, even with no server after them. Behind the long path prefix
// only the UNC form counts: \\?\C:\a also starts with two backslashes but names a local drive.
// Doubled backslashes further on, as in a\\b, do not count.
INSTANTIATE_TEST_SUITE_P(Paths, NetworkPathText,
                         ::testing::Values(NetworkCase{L"\\\\srv\\share\\f.txt", true}, NetworkCase{L"\\\\srv", true},
                                           NetworkCase{L"\\\\", true}, NetworkCase{L"\\\\?\\UNC\\srv\\s", true},
                                           NetworkCase{L"\\\\?\\C:\\a", false}, NetworkCase{L"\\\\?\\", false},
                                           NetworkCase{L"C:\\a", false}, NetworkCase{L"\\a", false},
                                           NetworkCase{L"\\", false}, NetworkCase{L"", false},
                                           NetworkCase{L"a\\\\b", false}));

struct AbsoluteCase {
    std::wstring path;
    bool absolute;
};

class AbsolutePathText : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsolutePathText, AcceptsDriveLettersAndTheTwoBackslashForms) {
    EXPECT_EQ(isAbsolutePathText(GetParam().path), GetParam().absolute) << ::testing::PrintToString(GetParam().path);
}

// The first two characters explain these rows. A letter and a colon pass even where the rest is
// relative to the drive, as in z:out.txt, and so does a backslash followed by a backslash or a
// colon. A digit or a colon before the colon fails, as do a single leading backslash and forward
// slashes.
INSTANTIATE_TEST_SUITE_P(
    Paths, AbsolutePathText,
    ::testing::Values(AbsoluteCase{L"C:\\Logs\\out.txt", true}, AbsoluteCase{L"c:", true},
                      AbsoluteCase{L"z:out.txt", true}, AbsoluteCase{L"\\\\srv\\share", true},
                      AbsoluteCase{L"\\\\?\\C:\\a", true}, AbsoluteCase{L"\\:", true},
                      AbsoluteCase{L"logs\\out.txt", false}, AbsoluteCase{L"\\logs\\out.txt", false},
                      AbsoluteCase{L"1:\\a", false}, AbsoluteCase{L"::", false}, AbsoluteCase{L"C", false},
                      AbsoluteCase{L"\\", false}, AbsoluteCase{L"", false}, AbsoluteCase{L"/C:/a", false},
                      AbsoluteCase{L"//srv/share", false}));

// The per-user file's folder comes from APPDATA: a value that names a folder
// by the current drive or folder puts it where every user may write.
TEST(FullFolderPath, OnlyAFolderNamedFromTheRootQualifies) {
    for (const wchar_t* path : {L"C:\\Users\\eva\\AppData\\Roaming", L"c:/Users", L"C:\\", L"\\\\srv\\share\\eva",
                                L"\\\\?\\C:\\Users", L"\\\\?\\UNC\\srv\\share"})
        EXPECT_TRUE(isFullFolderPath(path)) << ::testing::PrintToString(std::wstring(path));
    for (const wchar_t* path : {L"", L"\\", L"\\Users\\eva", L"C:", L"C:Users", L"Users\\eva", L"\\\\", L"\\\\\\srv",
                                L"\\\\?\\", L"1:\\a", L"\\:\\a", L"%APPDATA%"})
        EXPECT_FALSE(isFullFolderPath(path)) << ::testing::PrintToString(std::wstring(path));
}

// The expected pieces are compared as a whole list, so a missing, extra or swapped piece fails the
// row.
struct ComponentsCase {
    std::wstring path;
    std::vector<std::wstring> components;
};

class PathComponents : public ::testing::TestWithParam<ComponentsCase> {};

TEST_P(PathComponents, GivesTheRootThenTheComponents) {
    std::vector<std::wstring> components;
    splitPathComponents(GetParam().path, components);
    EXPECT_EQ(components, GetParam().components) << ::testing::PrintToString(GetParam().path);
}

// The root runs up to the drive or the server, so \\srv\share\d\f.txt gives \\srv first and the
// share as a component of its own. A doubled backslash inside the path gives an empty component,
// while one at the end adds nothing. An empty path gives an empty list, not a list with one empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Examples, PathComponents,
    ::testing::Values(
        ComponentsCase{L"C:\\a\\b\\f.txt", {L"C:", L"a", L"b", L"f.txt"}},
        ComponentsCase{L"\\\\srv\\share\\d\\f.txt", {L"\\\\srv", L"share", L"d", L"f.txt"}},
        ComponentsCase{L"\\\\?\\C:\\a\\f.txt", {L"\\\\?\\C:", L"a", L"f.txt"}},
        ComponentsCase{L"\\\\?\\UNC\\srv\\share\\f.txt", {L"\\\\?\\UNC\\srv", L"share", L"f.txt"}},
        ComponentsCase{L"C:\\a\\\\b\\f.txt", {L"C:", L"a", L"", L"b", L"f.txt"}},
        ComponentsCase{L"logs\\out.txt", {L"logs", L"out.txt"}},
        ComponentsCase{L"logs\\sub\\out.txt", {L"logs", L"sub", L"out.txt"}},
        // A single leading backslash: the first folder stands in the root's place.
        ComponentsCase{L"\\a\\b\\f.txt", {L"a", L"b", L"f.txt"}},
        ComponentsCase{L"C:\\a\\", {L"C:", L"a"}},
        ComponentsCase{L"C:\\f.txt", {L"C:", L"f.txt"}},
        ComponentsCase{L"C:", {L"C:"}},
        ComponentsCase{L"\\\\srv", {L"\\\\srv"}},
        ComponentsCase{L"f.txt", {L"f.txt"}},
        ComponentsCase{L"", {}}));

TEST(PathComponents, EmptiesTheListFirst) {
    // A splitter that only appended would leave stale in front of C: and fail here. Callers can
    // therefore reuse one vector for several paths.
    std::vector<std::wstring> components{L"stale"};
    splitPathComponents(L"C:\\f", components);
    EXPECT_EQ(components, (std::vector<std::wstring>{L"C:", L"f"}));
}

}  // namespace
