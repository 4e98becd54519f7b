// The composite messages built from the executable's own string table.
#include <gtest/gtest.h>

#include "messages/messages.h"
#include "runtime/java_version.h"
#include "runtime/version_requirement.h"

namespace {

// A minimum needs the fill 0 and a maximum 65535, so "1.8" as a maximum still covers every 1.8.x.
JavaVersion parsed(const wchar_t* text, int32_t fill) {
    JavaVersion v;
    v.parse(text, fill);
    return v;
}

TEST(CompositeMessages, WindowsErrorWithDescriptionAndCode) {
    // The inserted description comes from the string table too, and the code is passed as a plain
    // int here and as an unsigned long below; both have to print as decimal numbers.
    EXPECT_EQ(formatMessage(loadText(kWindowsError), {loadText(kCreateJavaVmMissing), 127}),
              L"Windows Fehler: Kann CreateJavaVM JNI nicht finden (Fehlernummer = 127).\n");
    EXPECT_EQ(formatMessage(loadText(kWindowsError), {loadText(kModulePathNotFound), 122ul}),
              L"Windows Fehler: konnte den Modulpfad nicht finden (Fehlernummer = 122).\n");
}

TEST(CompositeMessages, VmLibraryNotLoadableHasNoSpaceBeforeTheCode) {
    EXPECT_EQ(formatMessage(loadText(kVmLibraryNotLoadable), {L"C:\\jre\\bin\\client\\jvm.dll", 126}),
              L"Konnte Java VM Bibliothek: C:\\jre\\bin\\client\\jvm.dll (Fehlernummer= 126) nicht laden.\n");
}

TEST(CompositeMessages, JniErrorWithReasonAndWithoutOne) {
    // The escape \x00FC ends by itself before the g, which is no hex digit, so the literal needs
    // no split.
    EXPECT_EQ(formatMessage(loadText(kJniErrorWithReason), {loadText(kJavaVmNotCreated), loadText(kReasonNoMemory)}),
              L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: nicht gen\x00FCgend Arbeitsspeicher.\n");
    // An empty reason leaves its label and the full stop in place.
    EXPECT_EQ(formatMessage(loadText(kJniErrorWithReason), {loadText(kJavaVmNotCreated), L""}),
              L"JNI Fehler: konnte die Java VM nicht erzeugen\nReason: .\n");
}

TEST(CompositeMessages, MainClassMessages) {
    // The class name is inserted as given, with its slashes.
    EXPECT_EQ(formatMessage(loadText(kMainClassNotFound), {L"com/acme/Main"}),
              L"Konnte die Main class com/acme/Main nicht finden.\n");
    EXPECT_EQ(formatMessage(loadText(kMainClassNotLoadable), {L"com/acme/Main"}),
              L"Konnte die Main Class: com/acme/Main nicht laden.\n");
}

TEST(CompositeMessages, RequirementPhrases) {
    // These two values mean "no limit", and the phrase leaves out a side that has none.
    const JavaVersion anyMinimum = JavaVersion::all(0);
    const JavaVersion anyMaximum = JavaVersion::all(65535);
    EXPECT_EQ(versionRequirementPhrase(anyMinimum, anyMaximum), L"neueste Version");
    EXPECT_EQ(versionRequirementPhrase(parsed(L"1.6", 0), anyMaximum), L"minimum Version 1.6");
    EXPECT_EQ(versionRequirementPhrase(anyMinimum, parsed(L"1.8", 65535)), L"maximum Version 1.8");
    EXPECT_EQ(versionRequirementPhrase(parsed(L"1.8", 0), parsed(L"1.8", 65535)), L"Version 1.8 erforderlich");
    EXPECT_EQ(versionRequirementPhrase(parsed(L"1.6", 0), parsed(L"1.8", 65535)), L"Version zwischen 1.6 und 1.8");
    // "11" is printed as 11.0, because the phrase shows at least two parts.
    EXPECT_EQ(formatMessage(loadText(kRuntimeNotFound), {versionRequirementPhrase(parsed(L"11", 0), anyMaximum)}),
              L"Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine "
              L"JRE (minimum Version 11.0) von:");
}

}  // namespace
