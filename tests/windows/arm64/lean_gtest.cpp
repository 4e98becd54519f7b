// The runner of the lean GoogleTest (gtest/gtest.h): every registered test
// that the filter lets through, in the order of registration, with
// GoogleTest's output and exit status.
#include <gtest/gtest.h>

namespace lean_gtest {
namespace {

// Registration constructors in other source files may run before anything in this one. These
// pointers start with constant values, which are in place before any constructor runs, so the list
// cannot be reset after a test has joined it.
Registration* firstTest = nullptr;
Registration* lastTest = nullptr;
// The top of the stack of live traces, null when there is none.
ScopedTrace* innermostTrace = nullptr;
// Both flags belong to the running test and are cleared before each one.
bool testFailed = false;
bool testFailedFatally = false;

void write(const std::string& text) {
    DWORD written = 0;
    // The length is passed explicitly, so the text goes out byte for byte as UTF-8, without
    // newline translation.
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

// GoogleTest's filter: positive patterns, then after '-' negative ones,
// each list ':'-separated; '*' and '?' are wildcards.
bool matches(const char* pattern, const char* end, const char* name) {
    // The pattern must cover the whole name: once it is used up, the name must be at its end too.
    if (pattern == end) return *name == '\0';
    // A star either stands for nothing, and matching goes on behind it, or takes one character and
    // stays. With A*C and ABC, the star first tries C against B, fails, takes B, and then C
    // matches.
    if (*pattern == '*') return matches(pattern + 1, end, name) || (*name != '\0' && matches(pattern, end, name + 1));
    if (*name == '\0') return false;
    return (*pattern == '?' || *pattern == *name) && matches(pattern + 1, end, name + 1);
}

bool matchesAny(const std::string& patterns, const std::string& name) {
    std::size_t start = 0;
    // Less-or-equal also tries the empty pattern after a final colon, which matches an empty name
    // alone. When the last pattern ends at size(), start becomes size() + 1 and the loop stops.
    while (start <= patterns.size()) {
        std::size_t stop = patterns.find(':', start);
        if (stop == std::string::npos) stop = patterns.size();
        if (matches(patterns.data() + start, patterns.data() + stop, name.c_str())) return true;
        start = stop + 1;
    }
    return false;
}

bool selected(const std::string& filter, const std::string& name) {
    // The first dash splits the filter, so everything after it is negative. A.*-A.x runs suite A
    // without A.x, and -A.x has no positive part and so starts from all tests.
    std::size_t dash = filter.find('-');
    std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    if (positive.empty()) positive = "*";
    if (!matchesAny(positive, name)) return false;
    return dash == std::string::npos || !matchesAny(filter.substr(dash + 1), name);
}

std::string plural(std::size_t count, const char* word) {
    return text(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string utf8(const wchar_t* text, std::size_t length) {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
    if (length == 0) return std::string();
    // The first call measures and the second fills. With an explicit length neither counts a
    // terminator, so the size is exactly that of the text.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, int(length), &out[0], size, nullptr, nullptr);
    return out;
}

std::string decimal(unsigned long long value, bool negative) {
    // The largest 64-bit value has 20 digits, so 24 places hold it with a sign. Digits are written
    // from the end backwards: 42 puts 2 in the last place and 4 before it.
    char digits[24];
    int at = 24;
    // The body runs once even for 0, which therefore gives 0 and not an empty string.
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative) digits[--at] = '-';
    return std::string(digits + at, digits + 24);
}

std::string hexadecimal(std::uintptr_t value) {
    const char* figures = "0123456789ABCDEF";
    std::string out;
    do {
        // The lowest digit comes first and each later one goes in front, so 255 gives 0xFF.
        out.insert(out.begin(), figures[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + out;
}

void Reporter::operator=(const testing::Message& message) const {
    testFailed = true;
    // A fatal failure sets both flags, so testFailed alone decides whether a test passed.
    if (fatal_) testFailedFatally = true;
    std::string report = std::string(file_) + ":" + text(line_).c_str() + ": Failure\n" + text_ + "\n";
    if (!message.str().empty()) report += message.str() + "\n";
    if (innermostTrace != nullptr) {
        report += "Google Test trace:\n";
        // Follows the links from the innermost trace outwards.
        for (ScopedTrace* trace = innermostTrace; trace != nullptr; trace = trace->outer_) report += trace->text_ + "\n";
    }
    write(report + "\n");
}

ScopedTrace::ScopedTrace(const char* file, int line, const testing::Message& message)
    : ScopedTrace(file, line, message.str()) {}

// outer_ takes the previous top in the initializer list, before the body makes this trace the new
// top; the other way round the trace would link to itself.
ScopedTrace::ScopedTrace(const char* file, int line, const std::string& message)
    : text_(std::string(file) + ":" + text(line) + ": " + message), outer_(innermostTrace) {
    innermostTrace = this;
}

ScopedTrace::~ScopedTrace() { innermostTrace = outer_; }

// Appends to the list: the first test sets firstTest, later ones the next pointer of the last.
// Tests of one source file thus run in the order written, while the order between files is that of
// their static initialization.
Registration::Registration(const char* suiteName, const char* testName, Factory factory)
    : suite(suiteName), name(testName), make(factory) {
    (lastTest != nullptr ? lastTest->next : firstTest) = this;
    lastTest = this;
}

}  // namespace lean_gtest

bool testing::Test::HasFatalFailure() { return lean_gtest::testFailedFatally; }
bool testing::Test::HasFailure() { return lean_gtest::testFailed; }

int wmain(int argc, wchar_t** argv) {
    using namespace lean_gtest;
    std::string filter = "*";
    for (int i = 1; i < argc; ++i) {
        std::string argument = utf8(argv[i], wcslen(argv[i]));
        // 15 is the length of --gtest_filter=. Other arguments are ignored, and of several filters
        // the last one counts.
        if (argument.compare(0, 15, "--gtest_filter=") == 0) filter = argument.substr(15);
    }
    std::size_t planned = 0, suites = 0;
    const char* lastSuite = nullptr;
    // A first pass counts, because the header line names the totals before any test runs. A suite
    // counts when its name differs from that of the selected test before it, so A.x, A.y, B.z give
    // 2.
    for (Registration* test = firstTest; test != nullptr; test = test->next) {
        if (!selected(filter, std::string(test->suite) + "." + test->name)) continue;
        ++planned;
        if (lastSuite == nullptr || lstrcmpA(lastSuite, test->suite) != 0) ++suites;
        lastSuite = test->suite;
    }
    write("Note: Google Test filter = " + filter + "\n[==========] Running " + plural(planned, "test") + " from " +
          plural(suites, "test suite") + ".\n");
    DWORD started = GetTickCount();
    std::size_t passed = 0;
    std::string failures;
    for (Registration* test = firstTest; test != nullptr; test = test->next) {
        std::string name = std::string(test->suite) + "." + test->name;
        if (!selected(filter, name)) continue;
        write("[ RUN      ] " + name + "\n");
        DWORD testStarted = GetTickCount();
        // Cleared before the object is made, so that a failed check in a fixture's constructor
        // counts against this test.
        testFailed = testFailedFatally = false;
        testing::Test* instance = test->make();
        instance->SetUp();
        // A fatal failure in SetUp skips the body, which may rely on what SetUp prepares; TearDown
        // runs in either case and must cope with a half-prepared fixture.
        if (!testFailedFatally) instance->TestBody();
        instance->TearDown();
        // Deleted before the result is read, so a failure in the destructor still counts.
        delete instance;
        // Unsigned subtraction gives the right time even if the tick counter wraps round to 0
        // during the test.
        std::string took = " (" + text(GetTickCount() - testStarted) + " ms)\n";
        if (testFailed) {
            write("[  FAILED  ] " + name + took);
            failures += "[  FAILED  ] " + name + "\n";
        } else {
            write("[       OK ] " + name + took);
            ++passed;
        }
    }
    write("[==========] " + plural(planned, "test") + " from " + plural(suites, "test suite") + " ran. (" +
          text(GetTickCount() - started) + " ms total)\n[  PASSED  ] " + plural(passed, "test") + ".\n");
    // With no test selected both counts are 0, and the run ends with status 0.
    if (passed == planned) return 0;
    write("[  FAILED  ] " + plural(planned - passed, "test") + ", listed below:\n" + failures);
    return 1;
}
