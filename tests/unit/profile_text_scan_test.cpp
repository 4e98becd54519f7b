// The one-read judgement of which names a settings file could hold: it may
// say "could" too often, never "cannot" for a name a profile read finds.
#include <gtest/gtest.h>

#include <string>

#include "settings/profile_text_scan.h"

namespace {

// Hands over the size as well, so zero bytes inside the text reach the scan instead of ending it.
// Through unsigned char the bytes from 0x80 up arrive as positive values, whatever the sign of
// char.
ProfileTextScan scanOf(const std::string& bytes) {
    return ProfileTextScan(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Writes a byte order mark, then two bytes for each wchar_t: M (0x4D) becomes 4D 00 in
// little-endian order and 00 4D in big-endian order. Only the low 16 bits are kept, so where
// wchar_t is wider the text must stay within one 16-bit unit per character.
std::string utf16(const std::wstring& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text) {
        char high = static_cast<char>((c >> 8) & 0xFF), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const std::string kSettings =
    "[Java Runtime Environment]\r\nMain Class=com.acme.Main\r\n[Class Path]\r\nClass Path=lib\\*.jar\r\n";

// mayHold is the expected verdict, not whether the name is really there: several rows expect true
// for a name the bytes do not plainly hold.
struct Case {
    const char* what;
    std::string bytes;
    std::wstring name;
    bool mayHold;
};

// When adding rows, mind that a hex escape swallows all hex digits after it. The escapes here are
// followed by characters such as n, i, X or a blank, which end them.
TEST(ProfileTextScan, RulesOutOnlyNamesThatCannotBeThere) {
    // A name may match anywhere in a line, so acme is found inside a value, but it cannot run over
    // a line end. Unknown bytes may stand for letters only where they are: in Mn, ä, Class nothing
    // between M and n can supply the missing a and i, so Main Class is ruled out. S, i and k have
    // relatives beyond ASCII that case folding can map to them, so high bytes alone do not exclude
    // Sik. Empty names, names beyond ASCII and the 64-character name are not ruled out either.
    const Case cases[] = {
        {"section", kSettings, L"Java Runtime Environment", true},
        {"key, other case", kSettings, L"MAIN CLASS", true},
        {"given with blanks", kSettings, L"  Main Class\t", true},
        {"absent key", kSettings, L"JRE Path", false},
        {"absent section", kSettings, L"Display", false},
        {"part of a value counts", kSettings, L"acme", true},
        {"split over lines", "[A]\r\nMain\r\nClass=x\r\n", L"Main Class", false},
        {"UTF-8 order mark", "\xEF\xBB\xBF[Java Runtime Environment]\r\n", L"Java Runtime Environment", true},
        // A character beyond ASCII might fold to the letter or be passed over.
        {"dotless i (UTF-8)", "Ma\xC4\xB1n Class=x", L"Main Class", true},
        {"ignorable character", "Main\xC2\xAD Class=x", L"Main Class", true},
        {"too many unknowns", "M\xC3\xA4in Class=x", L"Main Class", true},
        {"unknown cannot add letters", "Mn\xC3\xA4 Class=x", L"Main Class", false},
        // The byte after a byte above 0x7F may belong to it (double-byte).
        {"trail byte", "\x83Main Class=x", L"Main Class", true},
        {"trail byte as letter", "Ma\x83Xn Class=x", L"Main Class", true},
        {"control characters", "Main\x01 Class=x", L"Main Class", true},
        {"empty file", "", L"Main Class", false},
        {"empty name", kSettings, L"", true},
        {"name beyond ASCII", kSettings, L"\x00C4nderung", true},
        {"name of fold letters only", "\xE4\xB8\x80", L"Sik", true},
        {"long name", kSettings, std::wstring(64, L'x'), true},
        // UTF-16 with a byte order mark, either byte order.
        {"UTF-16LE", utf16(L"[Java Runtime Environment]\r\nMain Class=x\r\n", false), L"main class", true},
        {"UTF-16LE absent", utf16(L"[Java Runtime Environment]\r\nMain Class=x\r\n", false), L"JRE Path", false},
        {"UTF-16BE", utf16(L"[Display]\r\nSplash Screen=x\r\n", true), L"Splash Screen", true},
        {"UTF-16BE absent", utf16(L"[Display]\r\nSplash Screen=x\r\n", true), L"Main Class", false},
        {"UTF-16 beyond ASCII", utf16(L"Ma\x0131n Class=x", false), L"Main Class", true},
    };
    for (const Case& c : cases) {
        ProfileTextScan scan = scanOf(c.bytes);
        // A scan that does not judge holds every name, so without this check the rows expecting
        // true could pass for the wrong reason.
        EXPECT_TRUE(scan.judged()) << c.what;
        EXPECT_EQ(scan.mayHold(c.name), c.mayHold) << c.what;
    }
}

// UTF-16 without a byte order mark has 0 bytes; a system may guess it, so
// such a file is not judged and holds every name.
TEST(ProfileTextScan, ZeroBytesWithoutOrderMarkAreNotJudged) {
    // Cutting off the two mark bytes leaves bare UTF-16, where each of these ASCII characters
    // brings a zero byte.
    std::string withoutMark = utf16(L"[Java Runtime Environment]\r\nMain Class=x\r\n", false).substr(2);
    ProfileTextScan scan = scanOf(withoutMark);
    EXPECT_FALSE(scan.judged());
    EXPECT_TRUE(scan.mayHold(L"JRE Path"));
    // The length 13 takes in the zero written after the 12 characters. A single zero byte, even as
    // the last one, makes the scan give up.
    EXPECT_TRUE(scanOf(std::string("Main Class=x\0", 13)).mayHold(L"Anything"));
    EXPECT_FALSE(ProfileTextScan().judged());
}

// When known is false the key need not be missing: the scan declines, and the profile functions
// have to be asked. A missing key or section is a known answer with an empty value.
struct ValueCase {
    const char* what;
    std::string bytes;
    std::wstring section;
    std::wstring key;
    bool known;
    std::wstring value;  // when known
};

// The bytes tell a value only where every reader must give the same one.
TEST(ProfileTextScan, KnowsAValueOnlyWhereNoReaderCouldDiffer) {
    const std::string settings = "[Java Runtime Environment]\r\nMain Class = com.acme.Main\r\nJVM Type=server\r\n"
                                 "[Class Path]\r\nClass Path=lib\\*.jar;x=y\r\n";
    const std::wstring runtime = L"Java Runtime Environment";
    // The known rows use plain ASCII with one reading: blanks around the = are dropped, the first
    // = ends the key, and a key before any head belongs to no section. The rows left open hold
    // something readers could treat differently. In the row with the section twice, [a] repeats
    // [A] in another case, so l=2 might or might not be found under A. An odd key in the question,
    // such as one ending in a blank, is declined even though the file itself is plain.
    const ValueCase cases[] = {
        {"blanks around =", settings, runtime, L"Main Class", true, L"com.acme.Main"},
        {"other case", settings, L"JAVA RUNTIME environment", L"jvm type", true, L"server"},
        {"= in the value", settings, L"Class Path", L"Class Path", true, L"lib\\*.jar;x=y"},
        {"absent key", settings, runtime, L"JRE Path", true, L""},
        {"absent section", settings, L"Display", L"Main Class", true, L""},
        {"key of another section", settings, L"Class Path", L"Main Class", true, L""},
        {"line feeds alone, no last", "[A]\nk=v\nl=w", L"A", L"l", true, L"w"},
        {"empty value", "[A]\r\nk=\r\n", L"A", L"k", true, L""},
        {"key before any head", "k=v\r\n[A]\r\n", L"A", L"k", true, L""},
        {"empty file", "", L"A", L"k", true, L""},
        // Left to the profile functions.
        {"section twice", "[A]\r\nk=1\r\n[a]\r\nl=2\r\n", L"A", L"l", false, L""},
        {"key twice", "[A]\r\nk=1\r\nK=2\r\n", L"A", L"k", false, L""},
        {"quoted", "[A]\r\nk=\"v\"\r\n", L"A", L"k", false, L""},
        {"single quote", "[A]\r\nk=it's\r\n", L"A", L"k", false, L""},
        {"no =", "[A]\r\nk\r\n", L"A", L"k", false, L""},
        {"blank at the line's end", "[A]\r\nk=v \r\n", L"A", L"k", false, L""},
        {"indented key", "[A]\r\n k=v\r\n", L"A", L"k", false, L""},
        {"text after a head", "[A] x\r\nk=v\r\n", L"A", L"k", false, L""},
        {"head without end", "[A\r\nk=v\r\n", L"A", L"k", false, L""},
        {"blank inside a head", "[ A]\r\nk=v\r\n", L"A", L"k", false, L""},
        {"bracket inside a head", "[A[B]]\r\nk=v\r\n", L"A", L"k", false, L""},
        {"tab", "[A]\r\nk=\tv\r\n", L"A", L"k", false, L""},
        {"lone carriage return", "[A]\rk=v\r\n", L"A", L"k", false, L""},
        {"beyond ASCII", "[A]\r\nk=J\xC3\xA4va\r\n", L"A", L"k", false, L""},
        {"UTF-16", utf16(L"[A]\r\nk=v\r\n", false), L"A", L"k", false, L""},
        {"key with a blank at its end", settings, runtime, L"Main Class ", false, L""},
        {"key beyond ASCII", settings, runtime, L"\x00C4nderung", false, L""},
        {"empty key", settings, runtime, L"", false, L""},
    };
    for (const ValueCase& c : cases) {
        // A preset that is no row's value shows both duties: a known answer has to overwrite it,
        // even with an empty text, and a declined one has to leave it alone.
        std::wstring value = L"preset";
        EXPECT_EQ(scanOf(c.bytes).knownValue(c.section, c.key, value), c.known) << c.what;
        EXPECT_EQ(value, c.known ? c.value : L"preset") << c.what;
    }
    std::wstring value = L"preset";
    EXPECT_FALSE(ProfileTextScan().knownValue(L"A", L"k", value));
    // Ten bytes are the eight of the text, the written zero and the literal's own terminator. The
    // line k=v is well formed, so it is the zeros that make the scan decline.
    EXPECT_FALSE(scanOf(std::string("[A]\r\nk=v\0", 10)).knownValue(L"A", L"k", value));
}

}  // namespace
