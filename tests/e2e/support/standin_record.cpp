#include "standin_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

namespace e2e {

namespace {

// Only upper-case digits count, so "%2f" is not taken as an escape and stays as it is.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file that cannot be opened gives an empty string, so a record not yet written reads as one
// without lines.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits before unescaping, so an escaped line feed (%0A) stays inside its line. A final line feed
// adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(unescapeRecord(text.substr(start, end - start)));
    }
    return lines;
}

// Starts of the lines that the stand-in writes only when it is misused.
const char* const kMisusePrefixes[] = {
    "call with pending exception ", "call after DestroyJavaVM ", "unattached thread ", "wrong thread ",
    "invalid env ", "invalid reference ", "dead reference ", "local reference of another thread ",
    "wrong reference kind ", "invalid method id ", "invalid characters ", "not a string ", "not an array",
    "wrong result type ", "wrong method kind ", "wrong constructor ", "unexpected JNI call ",
    "newobjectarray <no class>", "getmethodid <no class> ", "getstaticmethodid <no class> ",
};

bool isMisuse(const std::string& line) {
    for (const char* prefix : kMisusePrefixes)
        if (startsWith(line, prefix)) return true;
    // A call without a method id, or of an instance method on null.
    return startsWith(line, "call ") && (endsWith(line, " <no method>") || endsWith(line, " on <null>"));
}

// A failed creation does not count, so it never entitles the process to a DestroyJavaVM call.
bool isSuccessfulCreate(const std::string& line) {
    return startsWith(line, "create ") && endsWith(line, " result=0");
}

}  // namespace

fs::path standinRecordFile(const fs::path& home) {
    return (home.filename() == "jre" ? home.parent_path() : home) / "standin-record.txt";
}

StandinRecord::StandinRecord(const fs::path& home) : file_(standinRecordFile(home)) {}

// Leaves file_ empty, which is what makes exists() and text() use the fixed text instead of the
// disk.
StandinRecord StandinRecord::fromText(const std::string& text) {
    StandinRecord record;
    record.text_ = text;
    return record;
}

bool StandinRecord::exists() const { return file_.empty() || fs::exists(file_); }

std::string StandinRecord::text() const { return file_.empty() ? text_ : fileText(file_); }

std::vector<std::string> StandinRecord::lines() const { return splitLines(text()); }

std::vector<std::string> StandinRecord::linesAfter(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines())
        if (startsWith(line, prefix)) found.push_back(line.substr(prefix.size()));
    return found;
}

size_t StandinRecord::count(const std::string& prefix) const { return linesAfter(prefix).size(); }

// The index counts all lines from 0, so two results can be compared to see which event came first.
int StandinRecord::lineOf(const std::string& prefix) const {
    std::vector<std::string> all = lines();
    for (size_t i = 0; i < all.size(); ++i)
        if (startsWith(all[i], prefix)) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> StandinRecord::loadedVmLibraries() const {
    std::vector<std::string> loaded;
    // Other libraries can have "load " lines too; the backslash in the suffix demands the exact
    // file name.
    for (const std::string& library : linesAfter("load "))
        if (endsWith(library, "\\jvm.dll")) loaded.push_back(library);
    return loaded;
}

std::vector<std::vector<std::string>> StandinRecord::mainCalls() const { return mainCallsIn(lines()); }

std::vector<std::string> StandinRecord::misuse() const { return misuseIn(lines()); }

std::string unescapeRecord(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters, so a "%" at the end stays literal. "%41" gives 4 *
        // 16 + 1 = 65, "A". Decoded characters are not scanned again: "%2541" becomes "%41".
        int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            plain += text[i];
            continue;
        }
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

std::vector<std::vector<std::string>> mainCallsIn(const std::vector<std::string>& all) {
    std::vector<std::vector<std::string>> calls;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!startsWith(all[i], "call ") || all[i].find(".main([Ljava/lang/String;)V") == std::string::npos)
            continue;
        std::vector<std::string> arguments;
        // The arguments are the lines directly behind the call. "param[" lines are passed over,
        // and the first line of another kind ends the list. Cutting at the first "=" keeps later
        // ones in the value: "arg[0]=a=b" gives "a=b". A call without arguments still adds an
        // empty entry.
        for (size_t j = i + 1; j < all.size(); ++j) {
            bool argument = startsWith(all[j], "arg[");
            if (!argument && !startsWith(all[j], "param[")) break;
            if (argument) arguments.push_back(all[j].substr(all[j].find('=') + 1));
        }
        calls.push_back(arguments);
    }
    return calls;
}

// Works strictly from front to back and only appends, so the result for the beginning of a record
// is also the beginning of the result for the whole. checkStandinRecords depends on this.
std::vector<std::string> misuseIn(const std::vector<std::string>& recordLines) {
    std::vector<std::string> misuse;
    size_t created = 0, destroyed = 0;
    for (const std::string& line : recordLines) {
        if (isMisuse(line)) misuse.push_back(line);
        created += isSuccessfulCreate(line);
        // Compares running counts, so a later creation does not excuse an earlier destroy. After
        // one successful create, the second destroy is reported because 2 > 1.
        if (startsWith(line, "destroyvm wait=") && ++destroyed > created)
            misuse.push_back(line + " (no VM of this process to destroy)");
    }
    return misuse;
}

namespace {

std::mutex watchLock;
// Holds the paths of record files, not of the homes themselves. watchLock guards this set and the
// map below.
std::set<fs::path> watchedHomes;
std::map<fs::path, size_t> checkedBytes;  // per record file: the complete lines checked so far

std::vector<fs::path> recordFilesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the walk then ends
    // with the files found so far.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() == "standin-record.txt") files.push_back(it->path());
    return files;
}

}  // namespace

// The record need not exist yet, since the check skips absent files. An entry stays for the life
// of the test process.
void watchStandinRecord(const fs::path& home) {
    std::lock_guard<std::mutex> guard(watchLock);
    watchedHomes.insert(standinRecordFile(home));
}

void checkStandinRecords(const fs::path& applicationRoot) {
    std::vector<fs::path> files = recordFilesBelow(applicationRoot);
    // Held until the end, so two checks cannot both take the same lines as new.
    std::lock_guard<std::mutex> guard(watchLock);
    files.insert(files.end(), watchedHomes.begin(), watchedHomes.end());
    std::set<fs::path> seen;
    for (const fs::path& file : files) {
        // A watched record may also lie below the application root; it is examined once.
        if (!seen.insert(file).second || !fs::exists(file)) continue;
        std::string text = fileText(file);
        // Only complete lines: another process may be writing the next one.
        size_t complete = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        // DestroyJavaVM is counted against the creations of the whole record.
        std::vector<std::string> before = misuseIn(splitLines(text.substr(0, checkedBytes[file])));
        // Misuse beyond the earlier count is new: with one entry in the part already checked and
        // three now, the second and third are reported. A file seen for the first time has 0
        // checked bytes, so all its misuse is new.
        std::vector<std::string> now = misuseIn(splitLines(text.substr(0, complete)));
        // Moved on before reporting, so the next check does not report the same lines again.
        checkedBytes[file] = complete;
        if (now.size() > before.size()) {
            std::string found;
            for (size_t i = before.size(); i < now.size(); ++i) found += "  " + now[i] + "\n";
            ADD_FAILURE() << "the launcher misused the runtime (" << file.string() << "):\n"
                          << found << "record:\n" << text;
        }
    }
}

}  // namespace e2e
