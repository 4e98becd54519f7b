/*
 * Checks the small formatter that fills string-table texts, and the decimal conversion of its
 * numbers. It knows %s, %d and %%; other percent signs pass through as they are. Arguments are a
 * mixed list of texts and numbers, used up from left to right, and neither too few nor too many of
 * them is an error. The samples are real message texts, so the spacing and line ends expected here
 * are those the user sees.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "messages/message_format.h"

namespace {

// The string-table texts as the resources store them.
const std::wstring kWindowsError = L"Windows Fehler: %s (Fehlernummer = %d).\n";                            // 202
const std::wstring kJniErrorWithReason = L"JNI Fehler: %s\nReason: %s.\n";                                   // 203
const std::wstring kCreateJavaVmMissing = L"Kann CreateJavaVM JNI nicht finden";                             // 212
const std::wstring kJavaVmNotCreated = L"konnte die Java VM nicht erzeugen";                                // 213
const std::wstring kMainClassNotLoadable = L"Konnte die Main Class: %s nicht laden.\n";                     // 211
const std::wstring kPhraseBetween = L"Version zwischen %s und %s";                                         // 221
const std::wstring kVmLibraryNotLoadable = L"Konnte Java VM Bibliothek: %s (Fehlernummer= %d) nicht laden.\n";  // 222

TEST(FormatMessage, WindowsErrorWithDescriptionAndCode) {
    EXPECT_EQ(formatMessage(kWindowsError, {kCreateJavaVmMissing, 127}),
              L"Windows Fehler: Kann CreateJavaVM JNI nicht finden (Fehlernummer = 127).\n");
    // The code is an unsigned long here and an int above, since Windows error codes have the first
    // type; the argument list has to take both.
    EXPECT_EQ(formatMessage(kWindowsError, {L"konnte den Modulpfad nicht finden", 122ul}),
              L"Windows Fehler: konnte den Modulpfad nicht finden (Fehlernummer = 122).\n");
}

TEST(FormatMessage, VmLibraryErrorKeepsTheStoredSpacing) {
    EXPECT_EQ(formatMessage(kVmLibraryNotLoadable, {L"C:\\Java\\jre\\bin\\server\\jvm.dll", 126}),
              L"Konnte Java VM Bibliothek: C:\\Java\\jre\\bin\\server\\jvm.dll (Fehlernummer= 126) nicht laden.\n");
}

TEST(FormatMessage, JniErrorWithReasonAndWithAnEmptyReason) {
    EXPECT_EQ(formatMessage(kJniErrorWithReason, {kJavaVmNotCreated, L"VM bereits erzeugt"}),
              L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: VM bereits erzeugt.\n");
    // An empty text still uses up its placeholder, so the words around it stay in the message.
    EXPECT_EQ(formatMessage(kJniErrorWithReason, {kJavaVmNotCreated, L""}),
              L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: .\n");
}

TEST(FormatMessage, TextsAreInsertedVerbatim) {
    // A "%" inside an argument is not a conversion.
    EXPECT_EQ(formatMessage(kMainClassNotLoadable, {L"com/acme/%d%s"}),
              L"Konnte die Main Class: com/acme/%d%s nicht laden.\n");
    EXPECT_EQ(formatMessage(kPhraseBetween, {L"1.6", L"1.8"}), L"Version zwischen 1.6 und 1.8");
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and "e" is one.
    EXPECT_EQ(formatMessage(L"%s", {L"Gr\x00FC\x00DF" L"e"}), L"Gr\x00FC\x00DF" L"e");
    // The cast makes this a null text argument, which is inserted as an empty text.
    EXPECT_EQ(formatMessage(L"[%s]", {static_cast<const wchar_t*>(nullptr)}), L"[]");
}

TEST(FormatMessage, PercentSignsAndMissingArguments) {
    EXPECT_EQ(formatMessage(L"100%% sicher", {}), L"100% sicher");
    EXPECT_EQ(formatMessage(L"ends with %", {}), L"ends with %");
    EXPECT_EQ(formatMessage(L"%x and %", {L"unused"}), L"%x and %");
    // A placeholder without an argument becomes nothing, and the blanks on both sides of it
    // remain.
    EXPECT_EQ(formatMessage(L"a %s b %s c", {L"1"}), L"a 1 b  c");
    EXPECT_EQ(formatMessage(L"only %d", {1, 2, 3}), L"only 1");
    EXPECT_EQ(formatMessage(L"", {L"x"}), L"");
    EXPECT_EQ(formatMessage(L"no conversion", {}), L"no conversion");
}

TEST(FormatMessage, NumbersAreSigned32Bit) {
    EXPECT_EQ(formatMessage(L"%d", {0}), L"0");
    EXPECT_EQ(formatMessage(L"%d", {-6}), L"-6");
    EXPECT_EQ(formatMessage(L"%d", {INT_MAX}), L"2147483647");
    EXPECT_EQ(formatMessage(L"%d", {INT_MIN}), L"-2147483648");
    // An unsigned error code with the top bit set reads as printf's %d would.
    EXPECT_EQ(formatMessage(L"%d", {4294967295ul}), L"-1");
    EXPECT_EQ(formatMessage(L"%d", {2147483648ul}), L"-2147483648");
}

struct DecimalCase {
    int32_t value;
    std::wstring text;
};

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, PrintsSignedDecimal) { EXPECT_EQ(decimalText(GetParam().value), GetParam().text); }

// INT32_MIN is the delicate value: 2147483648 does not fit into int32_t, so the sign cannot simply
// be removed in that type first. The cases 10 and -10 show that a zero at the end is kept.
INSTANTIATE_TEST_SUITE_P(Values, DecimalText,
                         ::testing::Values(DecimalCase{0, L"0"}, DecimalCase{7, L"7"}, DecimalCase{10, L"10"},
                                           DecimalCase{65535, L"65535"}, DecimalCase{-1, L"-1"},
                                           DecimalCase{-10, L"-10"}, DecimalCase{INT32_MAX, L"2147483647"},
                                           DecimalCase{INT32_MIN, L"-2147483648"}));

}  // namespace
