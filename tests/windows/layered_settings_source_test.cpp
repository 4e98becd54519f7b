// The layered settings source: the settings file over the embedded
// settings text, on real files read through the profile functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/file_settings_source.h"
#include "settings_file_fixture.h"

using namespace settings_test;

namespace {

class LayeredSettingsSourceTest : public FileSettingsSourceTest {
protected:
    // Builds a new source for each read. The value starts as "preset" so that a lookup which
    // leaves it untouched is noticed. The call goes through the file base on purpose: the layered
    // lookup must be reached from there as well.
    std::wstring layeredValue(const std::wstring& file, const std::wstring& embedded, const std::wstring& section,
                              const std::wstring& key) {
        LayeredSettingsSource source(file, embedded);
        std::wstring value = L"preset";
        static_cast<FileSettingsSource&>(source).getValue(section, key, value);
        return value;
    }
};

// The values name their origin, so a failed comparison shows at once which layer answered.
const std::wstring kEmbedded =
    L"[Java Runtime Environment]\r\nMain Class=embedded.Main\r\nJRE Path=C:\\Embedded\\jre\r\n"
    L"Virtual Machine Parameters=-Xmx512m\r\nLibrary Path=embedded\r\n";

TEST_F(LayeredSettingsSourceTest, FileValueOverridesTheEmbeddedValue) {
    std::wstring file = newFile(L"[Java Runtime Environment]\r\nMain Class=file.Main\r\n");
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"Main Class"), L"file.Main");
    // The file has the section but not this key, so the fallback works key by key and not for
    // whole sections.
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"JRE Path"), L"C:\\Embedded\\jre");
    EXPECT_EQ(layeredValue(file, L"", kRuntime, L"Main Class"), L"file.Main");
}

TEST_F(LayeredSettingsSourceTest, EmptyFileValueLeavesTheEmbeddedValue) {
    // One value is empty and the other consists of blanks. The profile functions strip blanks
    // around a value, so both arrive as empty text.
    std::wstring file = newFile(L"[Java Runtime Environment]\r\nJRE Path=\r\nMain Class=  \r\n");
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"JRE Path"), L"C:\\Embedded\\jre");
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"Main Class"), L"embedded.Main");
}

TEST_F(LayeredSettingsSourceTest, NothingAnywhereGivesTheEmptyTextNotThePreset) {
    std::wstring file = newFile(L"[Other]\r\nk=v\r\n");
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"Missing"), L"");
    // A file that does not exist reads like an empty one and is no error.
    EXPECT_EQ(layeredValue(folder / L"absent.ini", L"", kRuntime, L"Main Class"), L"");
    EXPECT_EQ(layeredValue(folder / L"absent.ini", kEmbedded, kRuntime, L"Main Class"), L"embedded.Main");
}

TEST_F(LayeredSettingsSourceTest, PlusSectionExtendsWithExactlyOneSpace) {
    std::wstring plain = newFile(L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss1m\r\n");
    // The embedded text, one space and the plus text are joined, instead of the plus text
    // replacing the embedded one.
    EXPECT_EQ(layeredValue(plain, kEmbedded, kRuntime, L"Virtual Machine Parameters"), L"-Xmx512m -Xss1m");
    // The file's text already begins with a space (kept by the quotes).
    std::wstring spaced = newFile(L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=\" -Xss1m\"\r\n");
    // The plus text brings its own space, so none is added; otherwise two would stand between the
    // options.
    EXPECT_EQ(layeredValue(spaced, kEmbedded, kRuntime, L"Virtual Machine Parameters"), L"-Xmx512m -Xss1m");
    // An empty plain value in the file also lets the plus section in.
    std::wstring both = newFile(L"[Java Runtime Environment]\r\nVirtual Machine Parameters=\r\n"
                                L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss1m\r\n");
    EXPECT_EQ(layeredValue(both, kEmbedded, kRuntime, L"Virtual Machine Parameters"), L"-Xmx512m -Xss1m");
}

TEST_F(LayeredSettingsSourceTest, PlusSectionAloneGivesAValueThatBeginsWithASpace) {
    std::wstring file = newFile(L"[Java Runtime Environment+]\r\nMain Class=com.acme.Main\r\n");
    // The embedded part is empty, yet the joining space is still put in front. Callers get it
    // untrimmed.
    EXPECT_EQ(layeredValue(file, L"", kRuntime, L"Main Class"), L" com.acme.Main");
    // Here the embedded text has the section but not the key, with the same result as no embedded
    // text at all. Its last line also lacks a line break.
    EXPECT_EQ(layeredValue(file, L"[Java Runtime Environment]\r\nOther=1", kRuntime, L"Main Class"),
              L" com.acme.Main");
}

TEST_F(LayeredSettingsSourceTest, PlusSectionIsNotReadWhenTheFileHasAValue) {
    std::wstring file = newFile(L"[Java Runtime Environment]\r\nVirtual Machine Parameters=-Xmx1g\r\n"
                                L"[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Xss1m\r\n");
    // A value in the file's plain section settles the lookup: neither the embedded -Xmx512m nor
    // the plus section's -Xss1m is added.
    EXPECT_EQ(layeredValue(file, kEmbedded, kRuntime, L"Virtual Machine Parameters"), L"-Xmx1g");
    EXPECT_EQ(layeredValue(file, L"", kRuntime, L"Virtual Machine Parameters"), L"-Xmx1g");
}

TEST_F(LayeredSettingsSourceTest, EmbeddedNamesAreExactFileNamesAreNot) {
    std::wstring file = newFile(L"[java runtime environment]\r\nlibrary path=from file\r\n");
    // The profile functions ignore case in section and key names, so the lower-case file matches.
    EXPECT_EQ(layeredValue(file, L"", kRuntime, L"Library Path"), L"from file");
    std::wstring empty = newFile(L"[Other]\r\n");
    // Changes the case of the section and then of the key, one at a time, to show that each must
    // match exactly in the embedded text. The last read proves the value is there.
    EXPECT_EQ(layeredValue(empty, kEmbedded, L"java runtime environment", L"Library Path"), L"");
    EXPECT_EQ(layeredValue(empty, kEmbedded, kRuntime, L"library path"), L"");
    EXPECT_EQ(layeredValue(empty, kEmbedded, kRuntime, L"Library Path"), L"embedded");
}

TEST_F(LayeredSettingsSourceTest, ReadsThroughEitherBaseAreLayered) {
    std::wstring file = newFile(L"[Java Runtime Environment]\r\nMain Class=file.Main\r\n"
                                L"[Java Runtime Environment+]\r\nLibrary Path=plus\r\n");
    LayeredSettingsSource source(file, kEmbedded);
    // The casts choose the base through which the common interface is reached. Both references
    // name the same object and must give the same answers.
    SettingsSource& throughFile = static_cast<FileSettingsSource&>(source);
    SettingsSource& throughDocument = static_cast<SettingsDocument&>(source);
    for (SettingsSource* s : {&throughFile, &throughDocument}) {
        // Is not cleared between the reads, so each getValue has to replace the text of the one
        // before.
        std::wstring value;
        s->getValue(kRuntime, L"Main Class", value);
        EXPECT_EQ(value, L"file.Main");
        s->getValue(kRuntime, L"Library Path", value);
        // The plain section of the file lacks this key, so the embedded value is extended by the
        // plus section.
        EXPECT_EQ(value, L"embedded plus");
        s->getValue(kRuntime, L"JRE Path", value);
        EXPECT_EQ(value, L"C:\\Embedded\\jre");
    }
}

TEST_F(LayeredSettingsSourceTest, OtherOperationsActOnTheBaseTheyAreCalledThrough) {
    std::wstring file = newFile(L"[File Section]\r\nk=v\r\n");
    LayeredSettingsSource source(file, L"[Embedded Section]\r\nk=v\r\n");
    // Apart from reading a value, the two bases stay separate stores: one works on the disk file,
    // the other on the embedded text in memory.
    FileSettingsSource& asFile = source;
    SettingsDocument& asDocument = source;

    std::vector<std::wstring> names;
    asFile.getSectionNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"File Section"});
    // Reuses the filled vector: the call must replace its contents and not append to them.
    asDocument.getSectionNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Embedded Section"});

    // Filled with 9 so that a byte which was never written can be told from a zero.
    unsigned char header[4] = {9, 9, 9, 9};
    // The file base returns 0 and delivers the first bytes of the real file, which starts with a
    // bracket. The document base returns 1 and clears the byte.
    EXPECT_EQ(asFile.readHeader(header), 0);
    EXPECT_EQ(header[0], '[');
    EXPECT_EQ(asDocument.readHeader(header), 1);
    EXPECT_EQ(header[0], 0);

    asDocument.setValue(L"Embedded Section", L"added", L"in memory");
    // A value set through the document must not reach the disk.
    EXPECT_EQ(readBytes(file).find("added"), std::string::npos);
    asFile.setValue(L"File Section", L"written", L"on disk");
    EXPECT_NE(readBytes(file).find("written=on disk"), std::string::npos);
    // The write through the file base has not changed the embedded sections either.
    asDocument.getSectionNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Embedded Section"});

    // Deleting through the document leaves the disk file in place; only the file base removes it.
    asDocument.deleteStore();
    EXPECT_TRUE(exists(file));
    asFile.deleteStore();
    EXPECT_FALSE(exists(file));
}

}  // namespace
