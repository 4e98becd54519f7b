// The resources of the built launcher.exe, read back as the system sees
// them: every text of the string table and the application manifest (the
// dialogs: launcher_dialogs_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "launcher_image.h"

namespace {

// --- string table ---------------------------------------------------------

// String id's text from its block of sixteen counted strings (the block
// holding id n is resource n / 16 + 1). Absent ids read as "<none>".
std::wstring storedText(const LauncherImage& image, UINT id) {
    // Worked through for id 202: 202 / 16 + 1 gives block 13, and 202 % 16 gives slot 10 in it. Id
    // 240 opens block 16 at slot 0.
    std::string block = image.resource(RT_STRING, MAKEINTRESOURCEW(id / 16 + 1));
    if (block.empty()) return L"<none>";
    // Both pointers look into block, so the text is copied into a std::wstring before block goes
    // out of scope. The size is in bytes and is divided down to UTF-16 units.
    const wchar_t* at = reinterpret_cast<const wchar_t*>(block.data());
    const wchar_t* end = at + block.size() / sizeof(wchar_t);
    // The entries have no index and no terminator: each is a length unit followed by that many
    // characters. A slot is therefore reached only by stepping over the ones before it, where an
    // unused slot is a lone zero.
    for (UINT index = 0; at < end; ++index) {
        UINT length = *at++;
        // A zero length is an id without text inside a block that exists. Id 201 is such a case:
        // it shares block 13 with 202 and sits at slot 9. A length that runs past the block counts
        // as absent too.
        if (index == id % 16) return length == 0 || at + length > end ? L"<none>" : std::wstring(at, length);
        at += length;
    }
    return L"<none>";
}

// An id with the text expected for it. The pointer refers to a string literal, so nothing has to
// be freed.
struct StoredText {
    UINT id;
    const wchar_t* text;
};

// As the user reads them, German, with their line feeds and full stops.
const StoredText kStringTable[] = {
    {202, L"Windows Fehler: %s (Fehlernummer = %d).\n"},
    {203, L"JNI Fehler: %s\nReason: %s.\n"},
    {204, L"COM Fehler: %s (Fehlernummer = %d).\n"},
    {205, L"JNI Fehler: %s.\n"},
    {206, L"Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
          L"mit Server JVM (%s) von:"},
    {207, L"Die Java-Laufzeitumgebung (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE "
          L"(%s) von:"},
    {208, L"konnte den Modulpfad nicht finden"},
    {209, L"Java-Klassenpfad wurde in der INI-Datei nicht angegeben."},
    {210, L"Main class in der INI-Datei nicht spezifiziert."},
    {211, L"Konnte die Main Class: %s nicht laden.\n"},
    {212, L"Kann CreateJavaVM JNI nicht finden"},
    {213, L"konnte die Java VM nicht erzeugen"},
    {214, L"Nach dem JRE-Verzeichnis suchen"},
    {215, L"Konnte die Main class %s nicht finden.\n"},
    {216, L"Keine Main class in der angegebenen Klasse gefunden.\n"},
    {217, L"neueste Version"},
    {218, L"maximum Version %s"},
    {219, L"minimum Version %s"},
    {220, L"Version %s erforderlich"},
    {221, L"Version zwischen %s und %s"},
    {222, L"Konnte Java VM Bibliothek: %s (Fehlernummer= %d) nicht laden.\n"},
    {223, L"konnte nicht initialisieren"},
    {224, L"konnte Modul nicht initialisieren"},
    {225, L"unbekannt"},
    {226, L"Thread von der VM getrennt"},
    {227, L"JNI Versionsfehler"},
    {228, L"nicht gen\u00FCgend Arbeitsspeicher"},
    {229, L"VM bereits erzeugt"},
    {230, L"ung\u00FCltige Argumente"},
    {231, L"konnte das Partnerprogramm nicht starten"},
    {232, L"https://www.java.com/de/download/"},
    {233, L"Diese Anwendung braucht Java 9 oder neuer, die gew\u00E4hlte Java-Laufzeitumgebung ist Version %s."},
    {234, L"Der Dienst %s ist installiert."},
    {235, L"Der Dienst %s ist entfernt."},
    {236, L"Der Dienst %s konnte nicht installiert werden (Fehlernummer= %d)."},
    {237, L"Der Dienst %s konnte nicht entfernt werden (Fehlernummer= %d)."},
    {238, L"Der Wert von %s im Abschnitt Service ist nicht verwendbar: %s"},
    {239, L"Ein Dienst startet kein Partnerprogramm: installieren Sie %s als Dienst."},
    {240, L"Der Dienst %s hat nicht innerhalb von %d Sekunden geendet und wurde beendet."},
};

TEST_F(LauncherResources, EveryTextOfTheStringTableIsStoredExactlyInGerman) {
    for (const StoredText& expected : kStringTable)
        EXPECT_EQ(storedText(image, expected.id), expected.text) << "string " << expected.id;
    // The neighbours are free: nothing is stored before or after the table.
    EXPECT_EQ(storedText(image, 201), L"<none>");
    // 241 is slot 1 of block 16, right after 240, so here the block exists and it is the slot that
    // must be empty.
    EXPECT_EQ(storedText(image, 241), L"<none>");
}

// The counterpart to the test above: the block arithmetic is left to Windows, and LoadStringW
// takes no language, so this shows what a caller gets who doesn't ask for German.
TEST_F(LauncherResources, LoadStringGivesTheSameTexts) {
    for (const StoredText& expected : kStringTable) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW copies nothing and stores a pointer to the text
        // inside the mapped image. That is why the address of the pointer is passed as the buffer.
        int length = LoadStringW(image.module(), expected.id, reinterpret_cast<wchar_t*>(&text), 0);
        // A missing string returns 0 and leaves no text to point at, so the test stops before the
        // next line builds a string from it.
        ASSERT_GT(length, 0) << "string " << expected.id;
        // The text in the image has no terminating zero; the returned length marks its end.
        EXPECT_EQ(std::wstring(text, length), expected.text) << "string " << expected.id;
    }
}

// --- manifest --------------------------------------------------------------

// Each element with the tag, as its text from "<tag" to its closing ">".
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    // The search goes on one character behind each hit, so elements nested in one another are
    // found as well.
    for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
        // The character behind the tag name tells a whole name from a prefix. A search for
        // "dpiAware" also hits "<dpiAwareness", where the next character is 'n', and that hit is
        // skipped.
        char after = at + 1 + tag.size() < xml.size() ? xml[at + 1 + tag.size()] : '\0';
        if (after != ' ' && after != '>' && after != '/' && after != '\r' && after != '\n') continue;
        found.push_back(xml.substr(at, xml.find('>', at) - at + 1));
    }
    return found;
}

// The value of an attribute in an element's text; "<absent>" without it.
std::string attribute(const std::string& element, const std::string& name) {
    for (size_t at = element.find(name + "=\""); at != std::string::npos; at = element.find(name + "=\"", at + 1)) {
        // The name must begin right after a space or a line break. Otherwise a search for name
        // would also take the end of codename="x".
        if (at > 0 && element[at - 1] != ' ' && element[at - 1] != '\n' && element[at - 1] != '\r') continue;
        // The 2 stands for the equals sign and the opening quote: for version found at 10, the
        // value starts at 10 + 7 + 2 = 19.
        size_t start = at + name.size() + 2;
        return element.substr(start, element.find('"', start) - start);
    }
    return "<absent>";
}

// The text between the element's start and end tags.
std::string content(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found = elements(xml, tag);
    // None or several elements give a text such as "<0 elements>", which matches no expected value
    // and shows the count in the failure message.
    if (found.size() != 1) return "<" + std::to_string(found.size()) + " elements>";
    size_t start = xml.find(found[0]) + found[0].size();
    return xml.substr(start, xml.find("</" + tag + ">", start) - start);
}

TEST_F(LauncherResources, ManifestAsksForCommonControlsSixPerMonitorDpiAwarenessAndLongPaths) {
    // RT_MANIFEST 1 is the one the loader reads for an executable.
    HRSRC found = FindResourceW(image.module(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(image.module(), found);
    // The resource is plain bytes without a terminating zero, so the string needs its size.
    std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(image.module(), found));

    std::vector<std::string> identities = elements(manifest, "assemblyIdentity");
    bool commonControls6 = false;
    for (const std::string& identity : identities) {
        // All four attributes have to match within one and the same element. Other identities in
        // the manifest, such as the application's own, do no harm.
        commonControls6 = commonControls6 || (attribute(identity, "name") == "Microsoft.Windows.Common-Controls" &&
                                              attribute(identity, "version") == "6.0.0.0" &&
                                              attribute(identity, "type") == "win32" &&
                                              attribute(identity, "publicKeyToken") == "6595b64144ccf1df");
    }
    EXPECT_TRUE(commonControls6) << manifest;

    std::vector<std::string> level = elements(manifest, "requestedExecutionLevel");
    // Exactly one element is required before level[0] is read.
    ASSERT_EQ(level.size(), 1u) << manifest;
    EXPECT_EQ(attribute(level[0], "level"), "asInvoker");
    EXPECT_EQ(attribute(level[0], "uiAccess"), "false");

    // What the runtime's java.exe declares since Java 9.
    EXPECT_EQ(content(manifest, "dpiAware"), "true/PM");
    // Windows takes the first entry of this list that it knows, so the order matters: the newest
    // mode stands first.
    EXPECT_EQ(content(manifest, "dpiAwareness"), "PerMonitorV2, PerMonitor, system");
    EXPECT_EQ(content(manifest, "longPathAware"), "true");

    // Windows Vista, 7, 8, 8.1 and 10 (11 shares 10's entry).
    std::vector<std::string> supported;
    for (const std::string& os : elements(manifest, "supportedOS")) supported.push_back(attribute(os, "Id"));
    // The vectors are compared in order, so the manifest must list the systems in this sequence
    // and no others.
    EXPECT_EQ(supported, (std::vector<std::string>{
                             "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
}

// The helpers above only search the text. This test has Windows itself parse the manifest, which
// fails on malformed XML that a text search would pass over.
TEST_F(LauncherResources, SystemAcceptsTheManifestAsAnActivationContext) {
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    // The flag makes lpResourceName count; lpSource then names the executable that holds the
    // resource, not a manifest file.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = image.path().c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE created = CreateActCtxW(&context);
    EXPECT_NE(created, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    if (created != INVALID_HANDLE_VALUE) ReleaseActCtx(created);
}

}  // namespace
