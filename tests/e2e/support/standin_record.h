#pragma once
// The one reader of the stand-in runtime's record (standin-record.txt in a
// runtime home; programs/standin/README.md lists its lines), and the check
// that fails a scenario whose record shows the runtime being misused.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// Where a runtime home keeps its record: a "jre" folder keeps it in its
// parent, as the stand-in does.
fs::path standinRecordFile(const fs::path& home);

// The record of a runtime home, read afresh by every call (a later run adds
// to it), or fixed lines of text.
class StandinRecord {
public:
    explicit StandinRecord(const fs::path& home);
    static StandinRecord fromText(const std::string& text);

    bool exists() const;
    std::string text() const;  // raw, for failure messages
    // Line by line, %XX escapes undone.
    std::vector<std::string> lines() const;
    // The text behind `prefix` of every line that starts with it, in order.
    std::vector<std::string> linesAfter(const std::string& prefix) const;
    // Lines that start with `prefix`, and the index of the first one (-1: none).
    size_t count(const std::string& prefix) const;
    int lineOf(const std::string& prefix) const;
    // The VM libraries that were loaded, as recorded (Windows paths).
    std::vector<std::string> loadedVmLibraries() const;
    // The String[] elements of each call of a main method, in order.
    std::vector<std::vector<std::string>> mainCalls() const;
    // The "destroyvm wait=..." lines: one per DestroyJavaVM, each naming the
    // calling thread ("thread=creator": the thread that created the VM).
    std::vector<std::string> destroyCalls() const { return linesAfter("destroyvm wait="); }
    // The lines that show the runtime misused (misuseIn).
    std::vector<std::string> misuse() const;

private:
    StandinRecord() = default;
    fs::path file_;  // empty for fixed text
    std::string text_;
};

// "%41" is "A": the record escapes control characters, "%" and bad UTF-8 so.
std::string unescapeRecord(const std::string& text);

// One entry per call of a main method in the record's lines: the String[]
// elements.
std::vector<std::vector<std::string>> mainCallsIn(const std::vector<std::string>& recordLines);

// The lines of a record that show misuse of the runtime: JNI calls it
// forbids (pending exception, wrong thread or env, after DestroyJavaVM),
// invalid or dead references and method ids, wrong call kinds, result types
// or constructors, calls without a class, method or object, and unexpected
// JNI calls. Also more DestroyJavaVM calls than VMs created: no process
// destroys a VM it does not have.
std::vector<std::string> misuseIn(const std::vector<std::string>& recordLines);

// The check of every launcher run: records of runtime homes that a scenario
// made (watchStandinRecord) or that lie below the application's folder
// root are read again after each run; misuse in lines not checked before
// fails the running test.
void watchStandinRecord(const fs::path& home);
void checkStandinRecords(const fs::path& applicationRoot);

}  // namespace e2e
