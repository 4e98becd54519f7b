// The single-instance block: its layout, the instance name, and the
// argument list as a second start writes it and the first instance reads it.
#include "launcher/instance_block.h"
#include "launcher/text_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Block = std::array<unsigned char, kInstanceBlockBytes>;
using List = std::vector<std::wstring>;

// A block as a second start leaves it: ids of the first instance, then the list.
Block blockWith(const List& arguments) {
    Block block{};
    block[0] = 0x11;  // ids that must not leak into the list
    block[4] = 0x22;
    block[8] = 0x33;
    EXPECT_TRUE(writeArgumentArea(arguments, block.data() + kArgumentAreaOffset));
    return block;
}

// Writes UTF-16 units at a byte offset of the block, little-endian.
void putUnits(Block& block, std::size_t offset, const std::u16string& units) {
    for (char16_t unit : units) {
        block[offset++] = static_cast<unsigned char>(unit & 0xFF);
        block[offset++] = static_cast<unsigned char>(unit >> 8);
    }
}

struct RoundTrip {
    const char* name;
    List written;
    List read;
};

class ArgumentListRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

}  // namespace

TEST(InstanceBlock, FieldsSitWhereOtherBuildsLookForThem) {
    EXPECT_EQ(sizeof(InstanceBlock), 2092u);
    EXPECT_EQ(offsetof(InstanceBlock, listenerThreadId), 0u);
    EXPECT_EQ(offsetof(InstanceBlock, processId), 4u);
    EXPECT_EQ(offsetof(InstanceBlock, messageId), 8u);
    EXPECT_EQ(offsetof(InstanceBlock, argumentArea), 12u);
    EXPECT_EQ(sizeof(InstanceBlock::argumentArea), 1040u);
}

TEST(InstanceBlock, InstanceNameTurnsBackslashesIntoUnderscores) {
    EXPECT_EQ(instanceName(L"C:\\Programme\\App\\app.exe"), L"C:_Programme_App_app.exe");
    EXPECT_EQ(instanceName(L"\\\\server\\share\\a b\\x.exe"), L"__server_share_a b_x.exe");
    EXPECT_EQ(instanceName(L"app.exe"), L"app.exe");
    EXPECT_EQ(instanceName(L"Z:/srv/app.exe"), L"Z:/srv/app.exe");
}

TEST_P(ArgumentListRoundTrip, FirstInstanceReadsWhatTheSecondWrote) {
    Block block = blockWith(GetParam().written);
    EXPECT_EQ(readArgumentList(block.data()), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ArgumentListRoundTrip,
    ::testing::Values(
        // No arguments still hand over one empty string.
        RoundTrip{"none", {}, {L""}},
        RoundTrip{"one", {L"file.txt"}, {L"file.txt"}},
        RoundTrip{"several", {L"-open", L"C:\\Daten\\a b.txt", L"x"}, {L"-open", L"C:\\Daten\\a b.txt", L"x"}},
        RoundTrip{"unicode", {L"Grüße", L"\u65E5\u672C\u8A9E", L"\U0001F600 smile"},
                  {L"Grüße", L"\u65E5\u672C\u8A9E", L"\U0001F600 smile"}},
        // An empty argument's zero ends the list: what follows is lost.
        RoundTrip{"empty_argument", {L"a", L"", L"b"}, {L"a"}},
        // A first empty argument has no zero before it, so it survives.
        RoundTrip{"empty_first", {L"", L"b"}, {L"", L"b"}}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(InstanceBlock, ListSizeCountsUtf16CharactersEachWithAZeroThenOneMoreZero) {
    EXPECT_EQ(argumentListBytes({}), 2u);
    EXPECT_EQ(argumentListBytes({L"ab"}), 8u);
    EXPECT_EQ(argumentListBytes({L"ab", L"c", L""}), 2u + 6u + 4u + 2u);
    // A character past the basic plane takes two UTF-16 characters.
    EXPECT_EQ(argumentListBytes({L"\U0001F600"}), 8u);
}

TEST(InstanceBlock, ListOfExactly1040BytesFitsAndOneCharacterMoreDoesNot) {
    // One argument: 2 * 518 + 2 + 2 = 1040.
    const std::wstring longest(518, L'x');
    Block block = blockWith({longest});
    EXPECT_EQ(readArgumentList(block.data()), List{longest});

    // Several arguments adding up to the same size: 3 * (2 * 100 + 2) + 2 * 215 + 2 + 2 = 1040.
    const List several{std::wstring(100, L'a'), std::wstring(100, L'b'), std::wstring(100, L'c'),
                       std::wstring(215, L'd')};
    ASSERT_EQ(argumentListBytes(several), 1040u);
    block = blockWith(several);
    EXPECT_EQ(readArgumentList(block.data()), several);

    // Surrogate pairs count double: 259 of them need 2 * 518 + 4 = 1040 bytes.
    const std::wstring pairs = [] {
        std::wstring text;
        for (int i = 0; i < 259; ++i) text += L"\U0001F600";
        return text;
    }();
    block = blockWith({pairs});
    EXPECT_EQ(readArgumentList(block.data()), List{pairs});

    for (const List& tooLong : {List{std::wstring(519, L'x')}, List{std::wstring(518, L'x'), L""},
                                List{pairs + L"y"}, List{several[0], several[1], several[2], several[3] + L"d"}}) {
        std::array<unsigned char, kArgumentAreaBytes> area;
        area.fill(0xAB);
        EXPECT_FALSE(writeArgumentArea(tooLong, area.data())) << argumentListBytes(tooLong) << " bytes";
        for (unsigned char byte : area) ASSERT_EQ(byte, 0xAB) << "a list that does not fit leaves the area alone";
    }
}

TEST(InstanceBlock, WritingClearsWhatAnEarlierHandOverLeft) {
    Block block = blockWith({std::wstring(500, L'z'), L"old"});
    ASSERT_TRUE(writeArgumentArea({L"new"}, block.data() + kArgumentAreaOffset));
    EXPECT_EQ(readArgumentList(block.data()), List{L"new"});
    for (std::size_t i = kArgumentAreaOffset + 8; i < kArgumentAreaOffset + kArgumentAreaBytes; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;
}

TEST(InstanceBlock, ReaderDropsAStringThatNoDoubleZeroEnds) {
    // Every character of the scan is taken: nothing ends, nothing is read.
    Block full{};
    for (std::size_t i = kArgumentAreaOffset; i < kInstanceBlockBytes; ++i) full[i] = 'x';
    EXPECT_TRUE(readArgumentList(full.data()).empty());

    // Finished strings stay; the unfinished last one is dropped.
    Block open{};
    putUnits(open, kArgumentAreaOffset, u"a");
    putUnits(open, kArgumentAreaOffset + 4, u"bc");
    for (std::size_t i = kArgumentAreaOffset + 10; i <= kArgumentScanLastOffset + 1; ++i) open[i] = 'y';
    EXPECT_EQ(readArgumentList(open.data()), (List{L"a", L"bc"}));
}

TEST(InstanceBlock, ScanStopsAtItsLastCharacterAndMayPeekOneFurther) {
    // A string reaching the last scanned character (byte 2088) and a zero
    // after it, at byte 2090: the zero is never scanned, so nothing ends.
    Block reaching{};
    for (std::size_t i = kArgumentAreaOffset; i <= kArgumentScanLastOffset + 1; ++i) reaching[i] = 'r';
    EXPECT_TRUE(readArgumentList(reaching.data()).empty());

    // The last scanned character is a zero and the one after it too: the
    // string before it is finished.
    const std::size_t longest = (kArgumentScanLastOffset - kArgumentAreaOffset) / 2;  // 1038 characters
    Block ending{};
    putUnits(ending, kArgumentAreaOffset, std::u16string(longest, u'e'));
    List read = readArgumentList(ending.data());
    EXPECT_EQ(read, List{std::wstring(longest, L'e')});

    // A zero at the last scanned character with a character after it: the
    // string before it is finished, the one after it is never read.
    Block peeked = ending;
    putUnits(peeked, kArgumentScanLastOffset + 2, u"z");
    EXPECT_EQ(readArgumentList(peeked.data()), read);
}

TEST(InstanceBlock, ReaderSplitsAtSingleZerosInsideTheArea) {
    Block block{};
    putUnits(block, kArgumentAreaOffset, u"one");
    putUnits(block, kArgumentAreaOffset + 8, u"two");
    // A zero right at the start gives an empty first string when something follows.
    Block leadingZero{};
    putUnits(leadingZero, kArgumentAreaOffset + 2, u"x");
    EXPECT_EQ(readArgumentList(block.data()), (List{L"one", L"two"}));
    EXPECT_EQ(readArgumentList(leadingZero.data()), (List{L"", L"x"}));
}

TEST(InstanceBlock, ChannelObjectsAreNamedAfterTheInstance) {
    const std::wstring name = instanceName(L"C:\\Programme\\App\\app.exe");
    EXPECT_EQ(channelObjectName(name, kStartedEventSuffix), L"C:_Programme_App_app.exe_upr_evt");
    EXPECT_EQ(channelObjectName(name, kHandOverLockSuffix), L"C:_Programme_App_app.exe_upr_lock");
    EXPECT_EQ(channelObjectName(name, kArgumentsTakenSuffix), L"C:_Programme_App_app.exe_upr_taken");
}

// A registered message's name takes 255 characters at most: longer paths
// get a shorter name, the same for every start of the same path.
TEST(InstanceBlock, LongPathsGetAStableShortName) {
    std::wstring folder = L"C:\\" + std::wstring(240, L'f') + L"\\";
    std::wstring fits = folder + std::wstring(255 - folder.size() - 4, L'a') + L".exe";
    ASSERT_EQ(fits.size(), 255u);
    EXPECT_EQ(instanceName(fits), L"C:_" + std::wstring(240, L'f') + L"_" + std::wstring(7, L'a') + L".exe");

    std::wstring longer = folder + std::wstring(20, L'a') + L".exe";
    std::wstring other = folder + std::wstring(20, L'b') + L".exe";
    std::wstring name = instanceName(longer);
    EXPECT_EQ(name.size(), kReadableNameChars + 9);
    EXPECT_EQ(name.substr(0, kReadableNameChars), instanceName(fits).substr(0, kReadableNameChars));
    std::wstring hash(8, L'?');
    putHexDigits(textHash(longer), &hash[0]);
    EXPECT_EQ(name.substr(kReadableNameChars), L"_" + hash);
    EXPECT_EQ(instanceName(longer), name);
    EXPECT_NE(instanceName(other), name);  // the same start, but another file
    EXPECT_LE(channelObjectName(name, kArgumentsTakenSuffix).size(), 255u);
}
