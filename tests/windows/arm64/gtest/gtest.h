/*
 * Declares test cases, fixtures and checks with GoogleTest's macro names, for a runner that is
 * linked in separately. TEST and TEST_F each define a class and a static Registration, whose
 * constructor links the test into a list before the program's main function walks it. A check
 * evaluates to a Result; on failure its text and whatever is streamed after the macro go to a
 * Reporter, and the assignment to that Reporter records the failure. The text overloads turn
 * compared values into words for the report, and ScopedTrace objects add context lines for as long
 * as their scope lasts.
 */
#pragma once
// The part of GoogleTest that the Windows tests of the ARM64 build use, for a
// target without a C++ library (GoogleTest needs streams, locales and
// threads). Test cases, fixtures, the checks and their messages behave as
// GoogleTest's do, and the output has GoogleTest's console format, so that
// the rig judges a run the same way (tests/rig/wine-gtest.sh).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace lean_gtest {

// The length counts wchar_t units, so the text needs no terminator and may contain zero
// characters.
std::string utf8(const wchar_t* text, std::size_t length);
// Takes the magnitude and the sign apart, so one function serves signed and unsigned types of up
// to 64 bits.
std::string decimal(unsigned long long value, bool negative);
std::string hexadecimal(std::uintptr_t value);

// How a value appears in a failure message.
inline std::string text(const std::string& value) { return "\"" + value + "\""; }
// The null check comes first because building a std::string from a null pointer is undefined.
inline std::string text(const char* value) { return value == nullptr ? "NULL" : text(std::string(value)); }
// Without this overload a char* would match the T* template below exactly and appear as an address
// instead of as text.
inline std::string text(char* value) { return text(static_cast<const char*>(value)); }
inline std::string text(const std::wstring& value) { return "L\"" + utf8(value.data(), value.size()) + "\""; }
inline std::string text(const wchar_t* value) { return value == nullptr ? "NULL" : text(std::wstring(value)); }
inline std::string text(wchar_t* value) { return text(static_cast<const wchar_t*>(value)); }
inline std::string text(bool value) { return value ? "true" : "false"; }
inline std::string text(std::nullptr_t) { return "NULL"; }
inline std::string text(char value) { return "'" + std::string(1, value) + "'"; }
// A wide character appears as its code, so L'A' gives 65.
inline std::string text(wchar_t value) { return decimal(static_cast<unsigned long long>(value), false); }
// Pointers that are not character strings appear as their address; what they point to is not read.
template <typename T>
std::string text(T* value) {
    return hexadecimal(reinterpret_cast<std::uintptr_t>(value));
}
// bool, char and wchar_t do not come here, since their plain overloads above win over a template.
template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
std::string text(T value) {
    bool negative = std::is_signed<T>::value && value < 0;
    // The negation is done in unsigned arithmetic, because negating the lowest signed value would
    // overflow. For -5 the conversion gives 2^64 - 5, and 0 minus that wraps round to 5.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return decimal(magnitude, negative);
}
// An enumerator appears as the number behind it, so scoped enums, which have no implicit
// conversion, can be compared and reported too.
template <typename T, typename std::enable_if<std::is_enum<T>::value, int>::type = 0>
std::string text(T value) {
    return text(static_cast<typename std::underlying_type<T>::type>(value));
}
// The cast drops the fraction, so 2.9 appears as 2(rounded). This affects the message alone, since
// the comparison has already been made with the full values.
template <typename T, typename std::enable_if<std::is_floating_point<T>::value, int>::type = 0>
std::string text(T value) {
    return text(static_cast<long long>(value)) + "(rounded)";
}
// Containers: their elements in braces.
template <typename C>
auto text(const C& values) -> decltype(values.begin(), values.end(), std::string()) {
    std::string out = "{";
    bool first = true;
    for (const auto& value : values) {
        // The first element is preceded by a space and later ones by a comma: 1 and 2 give { 1, 2
        // }, and an empty container gives { }.
        out += first ? " " : ", ";
        out += text(value);
        first = false;
    }
    return out + " }";
}
template <typename A, typename B>
std::string text(const std::pair<A, B>& value) {
    return "(" + text(value.first) + ", " + text(value.second) + ")";
}
// Anything else.
template <typename T, typename = void>
struct IsRange : std::false_type {};
// Chosen when begin() and end() can be called on a const T; for other types the substitution fails
// quietly and the false case above stays.
template <typename T>
struct IsRange<T, decltype(void(std::declval<const T&>().begin()), void(std::declval<const T&>().end()))>
    : std::true_type {};
// The conditions leave out each kind of type that has an overload above. Without them this
// template would compete with those overloads and make calls ambiguous. Types without a printable
// form can thus still be compared.
template <typename T>
auto text(const T&) -> typename std::enable_if<!std::is_arithmetic<T>::value && !std::is_enum<T>::value &&
                                                   !std::is_pointer<T>::value && !std::is_array<T>::value &&
                                                   !IsRange<T>::value,
                                               std::string>::type {
    return "(a value)";
}

}  // namespace lean_gtest

namespace testing {

// Collects what is streamed after a check. A new kind of value needs an overload of plain() if it
// should read differently here than in the values of a failure message.
class Message {
public:
    template <typename T>
    Message& operator<<(const T& value) {
        text_ += plain(value);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    // Streamed text stands as it is; other values as in a failure message.
    static std::string plain(const std::string& value) { return value; }
    // A null pointer is streamed as a word, so a failure message can include a string that was
    // never set.
    static std::string plain(const char* value) { return value == nullptr ? "(null)" : value; }
    static std::string plain(char* value) { return plain(static_cast<const char*>(value)); }
    static std::string plain(const std::wstring& value) { return lean_gtest::utf8(value.data(), value.size()); }
    static std::string plain(const wchar_t* value) { return value == nullptr ? "(null)" : plain(std::wstring(value)); }
    static std::string plain(wchar_t* value) { return plain(static_cast<const wchar_t*>(value)); }
    static std::string plain(char value) { return std::string(1, value); }
    template <std::size_t N>
    static std::string plain(const char (&value)[N]) {
        return value;
    }
    template <std::size_t N>
    static std::string plain(const wchar_t (&value)[N]) {
        return plain(static_cast<const wchar_t*>(value));
    }
    // Numbers, enums, containers and the rest take the same form as in a failure's values.
    template <typename T>
    static std::string plain(const T& value) {
        return lean_gtest::text(value);
    }

    std::string text_;
};

// The runner makes a new object for each test, so members of a fixture do not carry over from one
// test to the next. It deletes the object through this base, which is why the destructor must be
// virtual.
class Test {
public:
    virtual ~Test() = default;
    virtual void SetUp() {}
    virtual void TearDown() {}
    virtual void TestBody() = 0;
    // Both read flags shared by the whole program. A test can ask after calling a helper whether a
    // check inside it failed, since a fatal check leaves the helper and not the test.
    static bool HasFatalFailure();
    static bool HasFailure();
};

}  // namespace testing

namespace lean_gtest {

// The outcome of one check; the text is filled on failure and empty on success.
struct Result {
    bool passed;
    std::string text;
    // Lets the check macro declare a Result in an if condition and branch on it, while explicit
    // keeps it from turning into a number by accident.
    explicit operator bool() const { return passed; }
};

// Serves both the TRUE and the FALSE checks; expected says which value passes.
inline Result truth(bool value, const char* expression, bool expected) {
    if (value == expected) return {true, std::string()};
    return {false, std::string("Value of: ") + expression + "\n  Actual: " + text(value) +
                       "\nExpected: " + text(expected)};
}

// The operands come in by reference, so each macro argument is evaluated once even though its
// value is used for the comparison and again for the message. The values are turned into text only
// after the comparison has failed.
template <typename A, typename B, typename Compare>
Result compare(const A& a, const B& b, const char* aText, const char* bText, const char* relation, Compare holds) {
    if (holds(a, b)) return {true, std::string()};
    // Of the relations the macros pass, == alone begins with an equals sign; != begins with an
    // exclamation mark and takes the short form below.
    if (relation[0] == '=')
        return {false, std::string("Expected equality of these values:\n  ") + aText + "\n    Which is: " + text(a) +
                           "\n  " + bText + "\n    Which is: " + text(b)};
    return {false, std::string("Expected: (") + aText + ") " + relation + " (" + bText + "), actual: " + text(a) +
                       " vs " + text(b)};
}

// Where a failure's message is sent: recording it is the assignment.
class Reporter {
public:
    // Construction just stores the details; nothing is reported until a Message is assigned.
    Reporter(const char* file, int line, std::string text, bool fatal)
        : file_(file), line_(line), text_(std::move(text)), fatal_(fatal) {}
    // Assignment binds less tightly than <<, so everything streamed after the macro is in the
    // Message before this runs. It returns void, which lets the fatal macros write return in front
    // of the whole expression inside a void function.
    void operator=(const testing::Message& message) const;

private:
    // The pointer is kept without a copy; the macros pass __FILE__, a literal that lives as long
    // as the program.
    const char* file_;
    int line_;
    std::string text_;
    bool fatal_;
};

// Live traces form a stack linked through outer_, so they must be destroyed in the reverse order
// of their creation, as local variables are. Copying is deleted because a copy's destructor would
// unlink the trace a second time.
class ScopedTrace {
public:
    ScopedTrace(const char* file, int line, const testing::Message& message);
    ScopedTrace(const char* file, int line, const std::string& message);
    ~ScopedTrace();
    ScopedTrace(const ScopedTrace&) = delete;
    ScopedTrace& operator=(const ScopedTrace&) = delete;

private:
    friend class Reporter;  // lists the traces in a failure's report
    std::string text_;
    ScopedTrace* outer_;
};

using Factory = testing::Test* (*)();
// One node of the list of tests. The node is linked by its own address and keeps the name pointers
// as they are, so it must have static storage and be given literals, as the TEST macros do.
struct Registration {
    Registration(const char* suite, const char* name, Factory make);
    const char* suite;
    const char* name;
    Factory make;
    Registration* next = nullptr;
};

}  // namespace lean_gtest

// The complete if/else keeps an else written after a check from attaching to the macro's own if.
// The macro ends in an open Message, so the caller's << text joins it, and that text is evaluated
// only on failure. on_failure is empty or return, so a fatal check fits only in functions that
// return void.
#define LEAN_GTEST_CHECK_(result, fatal, on_failure)                 \
    if (::lean_gtest::Result lean_gtest_result = (result)) {          \
    } else                                                            \
        on_failure ::lean_gtest::Reporter(__FILE__, __LINE__, lean_gtest_result.text, fatal) = ::testing::Message()

// The operator travels inside a generic lambda, since a macro can paste < into code but a function
// cannot take it as an argument. #a and #b keep the source text of the operands for the message.
#define LEAN_GTEST_COMPARE_(a, b, relation, op, fatal, on_failure)                                    \
    LEAN_GTEST_CHECK_(::lean_gtest::compare((a), (b), #a, #b, relation,                               \
                                            [](const auto& x, const auto& y) { return x op y; }), \
                      fatal, on_failure)

// The cast accepts types whose conversion to bool is explicit, which passing the value as a
// function argument would not.
#define EXPECT_TRUE(c) LEAN_GTEST_CHECK_(::lean_gtest::truth(static_cast<bool>(c), #c, true), false, )
#define EXPECT_FALSE(c) LEAN_GTEST_CHECK_(::lean_gtest::truth(static_cast<bool>(c), #c, false), false, )
// The return leaves the function that holds the check, so after a failure in a helper its caller
// still goes on.
#define ASSERT_TRUE(c) LEAN_GTEST_CHECK_(::lean_gtest::truth(static_cast<bool>(c), #c, true), true, return)
#define ASSERT_FALSE(c) LEAN_GTEST_CHECK_(::lean_gtest::truth(static_cast<bool>(c), #c, false), true, return)
#define EXPECT_EQ(a, b) LEAN_GTEST_COMPARE_(a, b, "==", ==, false, )
#define EXPECT_NE(a, b) LEAN_GTEST_COMPARE_(a, b, "!=", !=, false, )
#define EXPECT_LT(a, b) LEAN_GTEST_COMPARE_(a, b, "<", <, false, )
#define EXPECT_LE(a, b) LEAN_GTEST_COMPARE_(a, b, "<=", <=, false, )
#define EXPECT_GT(a, b) LEAN_GTEST_COMPARE_(a, b, ">", >, false, )
#define EXPECT_GE(a, b) LEAN_GTEST_COMPARE_(a, b, ">=", >=, false, )
#define ASSERT_EQ(a, b) LEAN_GTEST_COMPARE_(a, b, "==", ==, true, return)
#define ASSERT_NE(a, b) LEAN_GTEST_COMPARE_(a, b, "!=", !=, true, return)
#define ASSERT_LT(a, b) LEAN_GTEST_COMPARE_(a, b, "<", <, true, return)
#define ASSERT_LE(a, b) LEAN_GTEST_COMPARE_(a, b, "<=", <=, true, return)
#define ASSERT_GT(a, b) LEAN_GTEST_COMPARE_(a, b, ">", >, true, return)
#define ASSERT_GE(a, b) LEAN_GTEST_COMPARE_(a, b, ">=", >=, true, return)
#define ADD_FAILURE() ::lean_gtest::Reporter(__FILE__, __LINE__, "Failed", false) = ::testing::Message()
// Here return comes first without a condition, so code after it in the same block is not reached.
#define FAIL() return ::lean_gtest::Reporter(__FILE__, __LINE__, "Failed", true) = ::testing::Message()

// Two steps are needed because ## pastes its operands unexpanded; the outer macro lets __LINE__
// become a number first.
#define LEAN_GTEST_JOIN2_(a, b) a##b
#define LEAN_GTEST_JOIN_(a, b) LEAN_GTEST_JOIN2_(a, b)
// The line number in the variable's name allows several traces in one scope, provided that they
// stand on different lines.
#define SCOPED_TRACE(message) \
    ::lean_gtest::ScopedTrace LEAN_GTEST_JOIN_(lean_gtest_trace_, __LINE__)(__FILE__, __LINE__, (message))

// Ends with the head of TestBody, so the braces written after the macro become its body. TEST(A,
// B) makes the class A_B_Test and the object A_B_registration, and repeating the pair in one file
// is therefore a compile error. The lambda captures nothing, so it converts to the plain function
// pointer that Registration keeps.
#define LEAN_GTEST_TEST_(suite, name, base)                                                                      \
    class suite##_##name##_Test : public base {                                                                  \
    public:                                                                                                      \
        void TestBody() override;                                                                                \
    };                                                                                                           \
    static ::lean_gtest::Registration suite##_##name##_registration(#suite, #name, []() -> ::testing::Test* { \
        return new suite##_##name##_Test;                                                                        \
    });                                                                                                          \
    void suite##_##name##_Test::TestBody()

#define TEST(suite, name) LEAN_GTEST_TEST_(suite, name, ::testing::Test)
// The fixture is both the suite's name and the base class, which gives the test body access to the
// fixture's protected members.
#define TEST_F(fixture, name) LEAN_GTEST_TEST_(fixture, name, fixture)
