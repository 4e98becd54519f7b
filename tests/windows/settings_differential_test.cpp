// The settings file source against the profile functions on generated
// files: every read through one long-lived source must give exactly what
// the profile functions give for the file at that moment, also after the
// file changed through another source. Fixed seeds, so a failure names its
// file; LX_SETTINGS_FILES sets how many files (scripts/settings-diff.sh runs
// many more).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/file_settings_source.h"
#include "settings_file_fixture.h"

using namespace settings_test;

namespace {

// A small fixed generator: the same files on every system and build.
class Generator {
public:
    explicit Generator(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    size_t below(size_t n) { return n == 0 ? 0 : next() % n; }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) { return items[below(N)]; }

private:
    uint32_t state_;
};

const wchar_t* const kSections[] = {L"Java Runtime Environment", L"Application", L"Display", L"S", L"Class Path"};
const wchar_t* const kKeys[] = {L"Main Class", L"JRE Path", L"k", L"Virtual Machine Parameters", L"Single Instance",
                                L"Output File", L"Splash Screen"};

std::wstring caseVariant(Generator& g, const std::wstring& name) {
    std::wstring out = name;
    if (g.chance(20))
        for (wchar_t& c : out)
            if (c >= L'a' && c <= L'z' && g.chance(50)) c = static_cast<wchar_t>(c - L'a' + L'A');
    return out;
}

std::wstring blanks(Generator& g) {
    static const wchar_t* const kBlanks[] = {L"", L"", L"", L" ", L"  ", L"\t", L" \t "};
    return g.pick(kBlanks);
}

std::wstring value(Generator& g) {
    if (g.chance(8)) {
        // Every quoted length from 240 to 1,100 comes up over the files.
        size_t length = 240 + g.below(861);
        wchar_t quote = g.chance(50) ? L'"' : L'\'';
        return quote + std::wstring(length, static_cast<wchar_t>(L'a' + g.below(26))) + quote;
    }
    static const wchar_t kCharacters[] = L"abcxyz019 =;\"'\t[]-.:\\%";
    std::wstring out;
    for (size_t n = g.below(14); n > 0; --n) out += kCharacters[g.below(sizeof kCharacters / sizeof(wchar_t) - 1)];
    if (g.chance(10)) out = L"\"" + out + L"\"";
    if (g.chance(3)) out += std::wstring(1, wchar_t(0xE4));  // beyond ASCII
    return out;
}

// The file's text as code units, and its line ends as they will be written.
std::wstring settingsText(Generator& g, std::vector<std::wstring>& sections, std::vector<std::wstring>& keys) {
    static const wchar_t* const kLineEnds[] = {L"\r\n", L"\r\n", L"\n", L"\r"};
    const wchar_t* lineEnd = g.chance(85) ? L"\r\n" : g.pick(kLineEnds);
    std::wstring text;
    for (size_t s = 1 + g.below(4); s > 0; --s) {
        std::wstring section = g.pick(kSections);
        if (g.chance(15)) section += L"+";
        sections.push_back(section);
        if (g.chance(10)) text += L"; a comment" + std::wstring(lineEnd);
        text += blanks(g) + L"[" + caseVariant(g, section) + L"]" + (g.chance(5) ? L" x" : L"") + lineEnd;
        for (size_t k = g.below(6); k > 0; --k) {
            std::wstring key = g.pick(kKeys);
            keys.push_back(key);
            if (g.chance(5)) {
                text += key + lineEnd;  // a line without "="
                continue;
            }
            text += blanks(g) + caseVariant(g, key) + blanks(g) + L"=" + blanks(g) + value(g) + blanks(g) + lineEnd;
        }
    }
    if (g.chance(10) && !text.empty()) text.pop_back();  // no last line end
    return text;
}

// UTF-16 with a byte order mark, UTF-8 with and without one, or the code
// units as single bytes (as a plain ANSI file); now and then a NUL inside.
std::string fileBytes(Generator& g, const std::wstring& text) {
    std::string bytes;
    size_t form = g.below(10);
    if (form == 0) {
        bytes = "\xFF\xFE";
        for (wchar_t c : text) bytes += std::string{char(c & 0xFF), char((c >> 8) & 0xFF)};
        return bytes;
    }
    if (form <= 2) {
        if (form == 1) bytes = "\xEF\xBB\xBF";
        for (wchar_t c : text) {
            if (c < 0x80) bytes += char(c);
            else bytes += std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        }
        return bytes;
    }
    for (wchar_t c : text) bytes += char(c);
    if (g.chance(5) && !bytes.empty()) bytes.insert(g.below(bytes.size()), 1, '\0');
    return bytes;
}

size_t fileCount() {
    const char* given = std::getenv("LX_SETTINGS_FILES");
    long count = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
    return count > 0 ? static_cast<size_t>(count) : 1500;
}

}  // namespace

TEST_F(FileSettingsSourceTest, GeneratedFilesReadAsTheProfileFunctionsReadThem) {
    size_t files = fileCount();
    size_t compared = 0;
    for (uint32_t seed = 1; seed <= files; ++seed) {
        Generator g(seed);
        std::vector<std::wstring> sections, keys;
        std::wstring text = settingsText(g, sections, keys);
        std::wstring path = folder / (L"generated-" + std::to_wstring(seed) + L".ini");
        ASSERT_TRUE(writeBytes(path, fileBytes(g, text)));
        // What is asked: the names used, other spellings of them, names absent.
        std::vector<std::pair<std::wstring, std::wstring>> asked;
        for (int i = 0; i < 10; ++i) {
            std::wstring section = !sections.empty() && g.chance(80) ? sections[g.below(sections.size())] : g.pick(kSections);
            std::wstring key = !keys.empty() && g.chance(80) ? keys[g.below(keys.size())] : g.pick(kKeys);
            asked.push_back({g.chance(10) ? caseVariant(g, section) : section, key});
        }

        bool failed = false;
        {  // the source lets go of the file before it is removed
            FileSettingsSource source(path);
            auto compareAll = [&](const char* when) {
                for (const auto& name : asked) {
                    std::wstring read = L"preset";
                    source.getValue(name.first, name.second, read);
                    std::wstring expected = profileValue(path, name.first, name.second);
                    ++compared;
                    if (read != expected && !failed) {
                        failed = true;
                        ADD_FAILURE() << "seed " << seed << " " << when << ": [" << ::testing::PrintToString(name.first)
                                      << "] " << ::testing::PrintToString(name.second) << " read "
                                      << ::testing::PrintToString(read) << ", the profile functions give "
                                      << ::testing::PrintToString(expected);
                    }
                }
            };
            compareAll("as written");
            if (seed % 4 == 0) {
                // Another source of the process changes the file; the long-lived one reads on.
                FileSettingsSource(path).setValue(asked[0].first, asked[0].second, value(g));
                compareAll("after another source wrote it");
            }
        }
        if (failed) break;
        // A folder of thousands of files would make every lookup in it slow.
        DeleteFileW(path.c_str());
    }
    EXPECT_GE(compared, files * 10);
    std::printf("compared %zu reads of %zu generated files\n", compared, files);
}
