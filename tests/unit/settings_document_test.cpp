/*
 * Feeds literal settings text to SettingsDocument and compares the sections and entries that come
 * out with expected values. The parse cases go through parsed(), which fills a fresh document, and
 * contentOf(), which copies the result into local types that can be compared and printed. The
 * lookup fixture parses one text with repeated section and key names before each of its tests, so
 * an edit made in one test does not reach the next. The last tests build documents call by call,
 * check readHeader and deleteStore, and work through a SettingsSource reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_document.h"

namespace {

using Names = std::vector<std::wstring>;

// Plain aggregates, so an expected document can be written as nested braces: {L"A", {{L"k",
// L"v"}}} is a section A holding the single entry k=v.
struct Entry {
    std::wstring key;
    std::wstring value;
    bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
};
struct Section {
    std::wstring name;
    std::vector<Entry> entries;
    // The vectors are compared element by element, so the order of entries counts, and a repeated
    // key must be repeated in the expected value too.
    bool operator==(const Section& o) const { return name == o.name && entries == o.entries; }
};
using Document = std::vector<Section>;

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Section. Without it a failed comparison would print raw bytes. A section without entries
// prints as its bracketed name alone.
void PrintTo(const Section& s, std::ostream* os) {
    *os << "[" << ::testing::PrintToString(s.name) << "]";
    for (const Entry& e : s.entries)
        *os << " " << ::testing::PrintToString(e.key) << "=" << ::testing::PrintToString(e.value);
}

// Takes over names, keys and values in document order and merges nothing, so duplicates and empty
// sections stay visible to the comparison.
Document contentOf(const SettingsDocument& document) {
    Document out;
    for (const SettingsSection& s : document.sections()) {
        Section section{s.name, {}};
        for (const SettingsEntry& e : s.entries) section.entries.push_back({e.key, e.value});
        out.push_back(section);
    }
    return out;
}

// The document is local, so the returned copy must not refer back to it; contentOf builds new
// strings for that reason.
Document parsed(const std::wstring& text) {
    SettingsDocument document;
    document.parse(text);
    return contentOf(document);
}

struct ParseCase {
    // Appears in the failure message only; the comparison does not use it.
    const char* what;
    std::wstring text;
    Document expected;
};

class SettingsDocumentParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsDocumentParse, GivesTheExpectedSectionsAndEntries) {
    EXPECT_EQ(parsed(GetParam().text), GetParam().expected) << GetParam().what;
}

// A single character rather than a string, so that a case can choose the count: std::wstring(2,
// kBom) is two marks in a row.
const wchar_t kBom = 0xFEFF;

// Two rules explain most of the expected values: only CR LF ends a line, and an entry needs an
// open section. With L"[A]\nk=v" the whole text is one line that does not end in a bracket, so no
// section opens and the result is empty. With two byte order marks the first is removed, the
// second stays in front of [A] and stops it from being a header, and k=v is then dropped for want
// of a section. A mark before [B] on a later line has the same effect, so j=w lands in section A.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsDocumentParse,
    ::testing::Values(
        ParseCase{"empty text", L"", {}},
        ParseCase{"one section", L"[A]\r\nk=v\r\n", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"no final line end", L"[A]\r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"LF alone does not end a line", L"[A]\nk=v", {}},
        ParseCase{"CR alone does not end a line", L"[A]\r\nk=v\rj=w", {{L"A", {{L"k", L"v\rj=w"}}}}},
        ParseCase{"LF inside a value stays", L"[A]\r\nk=a\nb", {{L"A", {{L"k", L"a\nb"}}}}},
        ParseCase{"lines before the first header are dropped", L"k=v\r\nx\r\n[A]\r\nj=w",
                  {{L"A", {{L"j", L"w"}}}}},
        ParseCase{"blanks around key and value are trimmed", L"[A]\r\n k = v \r\n", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"tabs are trimmed too", L"[A]\r\n\tk\t=\tv\t", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"further equals signs belong to the value", L"[A]\r\nk==v\r\nu=a=b",
                  {{L"A", {{L"k", L"=v"}, {L"u", L"a=b"}}}}},
        ParseCase{"empty key", L"[A]\r\n=v", {{L"A", {{L"", L"v"}}}}},
        ParseCase{"empty value", L"[A]\r\nk=", {{L"A", {{L"k", L""}}}}},
        ParseCase{"line without equals is dropped", L"[A]\r\njunk\r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"blank line is dropped", L"[A]\r\n   \r\n\r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"header with blanks outside the brackets", L"  \t[A]\t  \r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"blanks inside the brackets belong to the name", L"[ A ]\r\nk=v",
                  {{L" A ", {{L"k", L"v"}}}}},
        ParseCase{"empty section name", L"[]\r\nk=v", {{L"", {{L"k", L"v"}}}}},
        ParseCase{"text after the bracket: no header, no equals, dropped", L"[A]\r\n[B] x\r\nk=v",
                  {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"unclosed bracket with equals is an entry", L"[A]\r\n[a=b", {{L"A", {{L"[a", L"b"}}}}},
        ParseCase{"a lone bracket is no header", L"[A]\r\n[\r\n[ \r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"names with brackets inside", L"[a]b]\r\nk=v", {{L"a]b", {{L"k", L"v"}}}}},
        ParseCase{"control characters before and after a header are skipped",
                  std::wstring(L"\x01[A]\x1f") + L"\r\nk=v", {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"control characters are not trimmed from keys", std::wstring(L"[A]\r\n\x01k=v"),
                  {{L"A", {{L"\x01k", L"v"}}}}},
        ParseCase{"no comment syntax: semicolon", L"[A]\r\n; k=v\r\n; comment",
                  {{L"A", {{L"; k", L"v"}}}}},
        ParseCase{"no comment syntax: hash", L"[A]\r\n#k=v", {{L"A", {{L"#k", L"v"}}}}},
        ParseCase{"duplicate sections stay separate", L"[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3",
                  {{L"A", {{L"k", L"1"}}}, {L"A", {{L"k", L"2"}, {L"j", L"3"}}}}},
        ParseCase{"duplicate keys stay separate", L"[A]\r\nk=1\r\nk=2",
                  {{L"A", {{L"k", L"1"}, {L"k", L"2"}}}}},
        ParseCase{"empty section is kept", L"[A]\r\n[B]\r\nk=v", {{L"A", {}}, {L"B", {{L"k", L"v"}}}}},
        ParseCase{"byte order mark before the first header", std::wstring(1, kBom) + L"[A]\r\nk=v",
                  {{L"A", {{L"k", L"v"}}}}},
        ParseCase{"only one byte order mark is removed", std::wstring(2, kBom) + L"[A]\r\nk=v", {}},
        ParseCase{"byte order mark on a later line makes it no header",
                  L"[A]\r\nk=v\r\n" + std::wstring(1, kBom) + L"[B]\r\nj=w",
                  {{L"A", {{L"k", L"v"}, {L"j", L"w"}}}}},
        ParseCase{"byte order mark inside a value is kept",
                  L"[A]\r\nk=" + std::wstring(1, kBom) + L"v",
                  {{L"A", {{L"k", std::wstring(1, kBom) + L"v"}}}}},
        ParseCase{"case is kept", L"[Application]\r\nKey=Value", {{L"Application", {{L"Key", L"Value"}}}}}));

// The second parse must leave no trace of section A, and parsing empty text must empty the
// document rather than keep the old content.
TEST(SettingsDocumentParse, ParseReplacesThePreviousContent) {
    SettingsDocument document;
    document.parse(L"[A]\r\nk=v");
    document.parse(L"[B]\r\nj=w");
    EXPECT_EQ(contentOf(document), (Document{{L"B", {{L"j", L"w"}}}}));
    document.parse(L"");
    EXPECT_TRUE(document.sections().empty());
}

// The parsed text gives five sections: Application at index 0, Other at 1, a second Application at
// 2, the empty name at 3 and A at 4. Tests below rely on these positions, so a section added in
// the middle would shift them.
class SettingsDocumentLookup : public ::testing::Test {
protected:
    void SetUp() override {
        document.parse(L"[Application]\r\nk=1\r\nempty=\r\nk=second\r\n"
                       L"[Other]\r\nx=y\r\n"
                       L"[Application]\r\nk=2\r\nj=3\r\n"
                       L"[]\r\nnameless=yes\r\n"
                       L"[A]\r\n; k=v\r\n");
    }
    // The preset shows whether getValue wrote anything: getting it back means that nothing was
    // found, provided that the stored value differs from the preset.
    std::wstring valueOf(const std::wstring& section, const std::wstring& key, const std::wstring& preset) {
        std::wstring value = preset;
        document.getValue(section, key, value);
        return value;
    }
    SettingsDocument document;
};

TEST_F(SettingsDocumentLookup, FirstSectionAndFirstEntryWin) {
    EXPECT_EQ(valueOf(L"Application", L"k", L"preset"), L"1");
    // j lives only in the second "Application" section, which no lookup sees.
    EXPECT_EQ(valueOf(L"Application", L"j", L"preset"), L"preset");
    // Comparing addresses proves that the lookup returns the stored section itself and not a copy
    // or the equally named section at index 2. The cast is needed because sections() gives
    // read-only access while findSection returns a pointer to a modifiable section.
    SettingsSection* section = document.findSection(L"Application");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section, &const_cast<SettingsSection&>(document.sections()[0]));
    SettingsEntry* entry = document.findEntry(*section, L"k");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, L"1");
    // The search stays inside the section passed in. The key j exists under the same section name
    // at index 2, yet the result is null.
    EXPECT_EQ(document.findEntry(*section, L"j"), nullptr);
}

// Letter case and trailing blanks count in a lookup, although the parser trims blanks around keys.
// The key stored from "; k=v" is "; k", so asking for k in section A finds nothing, and the empty
// section name can be looked up like any other.
TEST_F(SettingsDocumentLookup, NamesAreMatchedExactly) {
    EXPECT_EQ(document.findSection(L"application"), nullptr);
    EXPECT_EQ(document.findSection(L"Application "), nullptr);
    EXPECT_EQ(valueOf(L"Application", L"K", L"preset"), L"preset");
    EXPECT_EQ(valueOf(L"A", L"; k", L"preset"), L"v");
    EXPECT_EQ(valueOf(L"A", L"k", L"preset"), L"preset");
    EXPECT_EQ(valueOf(L"", L"nameless", L"preset"), L"yes");
}

// A key that is present with an empty value counts as found: "empty=" overwrites the preset with
// empty text. With an empty preset a caller cannot tell the two outcomes apart.
TEST_F(SettingsDocumentLookup, GetValueKeepsThePresetOnlyWhenNothingIsFound) {
    EXPECT_EQ(valueOf(L"Missing", L"k", L"preset"), L"preset");
    EXPECT_EQ(valueOf(L"Application", L"missing", L"preset"), L"preset");
    EXPECT_EQ(valueOf(L"Application", L"missing", L""), L"");
    EXPECT_EQ(valueOf(L"Application", L"empty", L"preset"), L"");
}

TEST_F(SettingsDocumentLookup, SectionNamesInDocumentOrderWithDuplicatesAndEmptyNames) {
    // The old element makes it visible that the list is replaced and not appended to.
    std::vector<std::wstring> names{L"stale"};
    document.getSectionNames(names);
    EXPECT_EQ(names, (Names{L"Application", L"Other", L"Application", L"", L"A"}));
    SettingsDocument empty;
    // The list still holds five names here, so a document without sections must clear it as well.
    empty.getSectionNames(names);
    EXPECT_TRUE(names.empty());
}

// The first Application section holds k=1, empty= and k=second, and the new k goes behind them.
// Lookups take the first match, so k still reads as 1; a value set for an existing key is stored
// but not seen by getValue.
TEST_F(SettingsDocumentLookup, SetValueAppendsAndNeverReplaces) {
    document.setValue(L"Application", L"k", L"new");
    EXPECT_EQ(valueOf(L"Application", L"k", L""), L"1");
    const SettingsSection& first = document.sections()[0];
    ASSERT_FALSE(first.entries.empty());
    EXPECT_EQ(first.entries.back().key, L"k");
    EXPECT_EQ(first.entries.back().value, L"new");
    // The second "Application" section stays as it was.
    EXPECT_EQ(document.sections()[2].entries.size(), 2u);

    // For a key that the first section does not hold yet, the appended entry is also the first
    // match, so it can be read back at once.
    document.setValue(L"Application", L"fresh", L"value");
    EXPECT_EQ(valueOf(L"Application", L"fresh", L""), L"value");

    // An unknown section name creates exactly one section, at the end, which leaves the indexes of
    // the earlier ones unchanged.
    size_t before = document.sections().size();
    document.setValue(L"New Section", L"key", L"v");
    ASSERT_EQ(document.sections().size(), before + 1);
    EXPECT_EQ(document.sections().back().name, L"New Section");
    EXPECT_EQ(valueOf(L"New Section", L"key", L""), L"v");
}

TEST(SettingsDocumentBuild, AddSectionAndAddEntryDoNotLookForDuplicates) {
    SettingsDocument document;
    SettingsSection& a = document.addSection(L"A");
    document.addEntry(a, L"k", L"1");
    // The entry goes straight into the section that addSection has just returned. This is the
    // second A, because no search for an existing name takes place.
    document.addEntry(document.addSection(L"A"), L"k", L"2");
    // findSection returns the first A, so 3 joins 1 there while 2 stays alone in the second
    // section. The section is looked up again here instead of using the reference from before the
    // second addSection.
    document.addEntry(*document.findSection(L"A"), L"k", L"3");
    EXPECT_EQ(contentOf(document), (Document{{L"A", {{L"k", L"1"}, {L"k", L"3"}}}, {L"A", {{L"k", L"2"}}}}));
    document.clear();
    EXPECT_TRUE(document.sections().empty());
}

TEST(SettingsDocumentBuild, InMemoryStoreHasNoHeaderAndNothingToDelete) {
    SettingsDocument document;
    document.parse(L"[A]\r\nk=v");
    // Non-zero bytes at the start make it visible that readHeader writes all four of them.
    unsigned char header[4] = {1, 2, 3, 4};
    EXPECT_EQ(document.readHeader(header), 1);
    // The combined value is zero only when each of the four bytes is zero.
    EXPECT_EQ(header[0] | header[1] | header[2] | header[3], 0);
    // Deleting the store must leave the parsed content in memory, which the lookup after it
    // confirms.
    document.deleteStore();
    std::wstring value;
    document.getValue(L"A", L"k", value);
    EXPECT_EQ(value, L"v");
}

TEST(SettingsDocumentBuild, WorksThroughTheSourceInterface) {
    SettingsDocument document;
    // Calls through the base reference must reach the document's own storage: setValue creates
    // section S, and the two reads then find it.
    SettingsSource& source = document;
    source.setValue(L"S", L"k", L"v");
    std::wstring value = L"preset";
    source.getValue(L"S", L"k", value);
    EXPECT_EQ(value, L"v");
    std::vector<std::wstring> names;
    source.getSectionNames(names);
    EXPECT_EQ(names, Names{L"S"});
}

}  // namespace
