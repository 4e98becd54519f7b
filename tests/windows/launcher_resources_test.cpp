// The resources of the built launcher.exe, read back as the system sees
// them: every text of the string table, the application manifest, and the
// layout of dialogs 201 and 231 as the templates store it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "settings_test_support.h"

namespace {

const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The launcher of the same build tree, mapped as data: nothing of it runs.
class LauncherImage {
public:
    LauncherImage() {
        std::wstring folder = settings_test::executablePath();
        folder.resize(folder.rfind(L'\\') + 1);
        path_ = folder + LAUNCHER_IMAGE_FROM_TESTS;
        module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~LauncherImage() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    LauncherImage(const LauncherImage&) = delete;
    LauncherImage& operator=(const LauncherImage&) = delete;

    HMODULE module() const { return module_; }
    const std::wstring& path() const { return path_; }

    // The bytes of one German resource; empty when there is none.
    std::string resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceExW(module_, type, name, kGerman);
        if (found == nullptr) return std::string();
        HGLOBAL loaded = LoadResource(module_, found);
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

private:
    std::wstring path_;
    HMODULE module_ = nullptr;
};

class LauncherResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(image.module(), nullptr) << "cannot map " << std::string(image.path().begin(), image.path().end())
                                           << " (error " << GetLastError() << ")";
    }
    LauncherImage image;
};

// --- string table ---------------------------------------------------------

// String id's text from its block of sixteen counted strings (the block
// holding id n is resource n / 16 + 1). Absent ids read as "<none>".
std::wstring storedText(const LauncherImage& image, UINT id) {
    std::string block = image.resource(RT_STRING, MAKEINTRESOURCEW(id / 16 + 1));
    if (block.empty()) return L"<none>";
    const wchar_t* at = reinterpret_cast<const wchar_t*>(block.data());
    const wchar_t* end = at + block.size() / sizeof(wchar_t);
    for (UINT index = 0; at < end; ++index) {
        UINT length = *at++;
        if (index == id % 16) return length == 0 || at + length > end ? L"<none>" : std::wstring(at, length);
        at += length;
    }
    return L"<none>";
}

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
};

TEST_F(LauncherResources, EveryTextOfTheStringTableIsStoredExactlyInGerman) {
    for (const StoredText& expected : kStringTable)
        EXPECT_EQ(storedText(image, expected.id), expected.text) << "string " << expected.id;
    // The neighbours are free: nothing is stored before or after the table.
    EXPECT_EQ(storedText(image, 201), L"<none>");
    EXPECT_EQ(storedText(image, 232), L"<none>");
}

TEST_F(LauncherResources, LoadStringGivesTheSameTexts) {
    for (const StoredText& expected : kStringTable) {
        const wchar_t* text = nullptr;
        int length = LoadStringW(image.module(), expected.id, reinterpret_cast<wchar_t*>(&text), 0);
        ASSERT_GT(length, 0) << "string " << expected.id;
        EXPECT_EQ(std::wstring(text, length), expected.text) << "string " << expected.id;
    }
}

// --- manifest --------------------------------------------------------------

// Each element with the tag, as its text from "<tag" to its closing ">".
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    for (size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
        char after = at + 1 + tag.size() < xml.size() ? xml[at + 1 + tag.size()] : '\0';
        if (after != ' ' && after != '>' && after != '/' && after != '\r' && after != '\n') continue;
        found.push_back(xml.substr(at, xml.find('>', at) - at + 1));
    }
    return found;
}

// The value of an attribute in an element's text; "<absent>" without it.
std::string attribute(const std::string& element, const std::string& name) {
    for (size_t at = element.find(name + "=\""); at != std::string::npos; at = element.find(name + "=\"", at + 1)) {
        if (at > 0 && element[at - 1] != ' ' && element[at - 1] != '\n' && element[at - 1] != '\r') continue;
        size_t start = at + name.size() + 2;
        return element.substr(start, element.find('"', start) - start);
    }
    return "<absent>";
}

// The text between the element's start and end tags.
std::string content(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found = elements(xml, tag);
    if (found.size() != 1) return "<" + std::to_string(found.size()) + " elements>";
    size_t start = xml.find(found[0]) + found[0].size();
    return xml.substr(start, xml.find("</" + tag + ">", start) - start);
}

TEST_F(LauncherResources, ManifestAsksForCommonControlsSixDpiAwarenessAndLongPaths) {
    // RT_MANIFEST 1 is the one the loader reads for an executable.
    HRSRC found = FindResourceW(image.module(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(image.module(), found);
    std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(image.module(), found));

    std::vector<std::string> identities = elements(manifest, "assemblyIdentity");
    bool commonControls6 = false;
    for (const std::string& identity : identities) {
        commonControls6 = commonControls6 || (attribute(identity, "name") == "Microsoft.Windows.Common-Controls" &&
                                              attribute(identity, "version") == "6.0.0.0" &&
                                              attribute(identity, "type") == "win32" &&
                                              attribute(identity, "publicKeyToken") == "6595b64144ccf1df");
    }
    EXPECT_TRUE(commonControls6) << manifest;

    std::vector<std::string> level = elements(manifest, "requestedExecutionLevel");
    ASSERT_EQ(level.size(), 1u) << manifest;
    EXPECT_EQ(attribute(level[0], "level"), "asInvoker");
    EXPECT_EQ(attribute(level[0], "uiAccess"), "false");

    EXPECT_EQ(content(manifest, "dpiAware"), "true");
    EXPECT_EQ(content(manifest, "longPathAware"), "true");

    // Windows Vista, 7, 8, 8.1 and 10 (11 shares 10's entry).
    std::vector<std::string> supported;
    for (const std::string& os : elements(manifest, "supportedOS")) supported.push_back(attribute(os, "Id"));
    EXPECT_EQ(supported, (std::vector<std::string>{
                             "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
}

TEST_F(LauncherResources, SystemAcceptsTheManifestAsAnActivationContext) {
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = image.path().c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE created = CreateActCtxW(&context);
    EXPECT_NE(created, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    if (created != INVALID_HANDLE_VALUE) ReleaseActCtx(created);
}

// --- dialog templates ------------------------------------------------------

// One control as an extended dialog template stores it.
struct TemplateControl {
    int id;
    WORD classAtom;      // 0x80 button, 0x81 edit, 0x82 static
    DWORD style;
    short x, y, cx, cy;
    std::wstring text;   // "#n" for an ordinal (an icon's resource id)
};

struct DialogTemplate {
    DWORD style = 0;
    short cx = 0, cy = 0;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring font;
    std::vector<TemplateControl> controls;
};

// Reads a DLGTEMPLATEEX with its DLGITEMTEMPLATEEX entries; false when the
// bytes are not one.
class TemplateReader {
public:
    explicit TemplateReader(const std::string& bytes) : bytes_(bytes) {}

    bool read(DialogTemplate& dialog) {
        if (word() != 1 || word() != 0xFFFF) return false;  // version 1, extended
        dword();                                            // help id
        dword();                                            // extended style
        dialog.style = dword();
        WORD count = word();
        word(), word();                                     // x, y
        dialog.cx = short(word());
        dialog.cy = short(word());
        nameOrOrdinal();                                    // menu
        nameOrOrdinal();                                    // class
        dialog.caption = text();
        if (dialog.style & DS_SETFONT) {
            dialog.pointSize = word();
            word();                                         // weight
            word();                                         // italic, character set
            dialog.font = text();
        }
        for (WORD i = 0; i < count && ok_; ++i) {
            at_ = (at_ + 3) & ~size_t(3);
            TemplateControl control;
            dword();                                        // help id
            dword();                                        // extended style
            control.style = dword();
            control.x = short(word());
            control.y = short(word());
            control.cx = short(word());
            control.cy = short(word());
            control.id = int(dword());
            control.classAtom = classAtom(nameOrOrdinal());
            control.text = nameOrOrdinal();
            at_ += word();                                  // creation data
            dialog.controls.push_back(control);
        }
        return ok_ && at_ <= bytes_.size();
    }

private:
    WORD word() {
        if (at_ + 2 > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        WORD value = WORD(BYTE(bytes_[at_]) | BYTE(bytes_[at_ + 1]) << 8);
        at_ += 2;
        return value;
    }
    DWORD dword() {
        DWORD low = word();
        return low | DWORD(word()) << 16;
    }
    std::wstring text() {
        std::wstring result;
        for (WORD c = word(); c != 0 && ok_; c = word()) result += wchar_t(c);
        return result;
    }
    // A predefined class may be named instead of given by its atom; the
    // system treats both alike.
    static WORD classAtom(const std::wstring& name) {
        if (name.size() > 1 && name[0] == L'#') return WORD(std::stoi(name.substr(1)));
        const wchar_t* const names[] = {L"button", L"edit", L"static"};
        for (WORD i = 0; i < 3; ++i)
            if (lstrcmpiW(name.c_str(), names[i]) == 0) return WORD(0x80 + i);
        return 0;
    }
    std::wstring nameOrOrdinal() {
        WORD first = word();
        if (first == 0) return std::wstring();
        if (first == 0xFFFF) return L"#" + std::to_wstring(word());
        return wchar_t(first) + text();
    }

    const std::string& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

const WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

struct ExpectedControl {
    int id;  // -1: no id of its own
    WORD classAtom;
    short x, y, cx, cy;
    const wchar_t* text;
};

struct ExpectedDialog {
    int id;
    const wchar_t* caption;
    short cx, cy;
    std::vector<ExpectedControl> controls;  // in tab order
};

const ExpectedDialog kDialogs[] = {
    {201, L"JRE nicht gefunden", 219, 145,
     {{-1, kButton, 8, 11, 203, 103, L"Kein JRE"},
      {204, kStatic, 16, 24, 20, 20, L"#32513"},
      {203, kStatic, 42, 24, 149, 24, L""},
      {205, kStatic, 44, 55, 75, 8, L"https://www.java.com/de/download/"},
      {206, kStatic, 12, 70, 195, 17, L"Wenn Sie ein JRE installiert haben, k\u00F6nnen Sie unten danach suchen:"},
      {-1, kStatic, 12, 92, 45, 8, L"JRE Pfad:"},
      {201, kEdit, 60, 89, 91, 14, L""},
      {202, kButton, 154, 89, 52, 14, L"Durchsuche..."},
      {IDOK, kButton, 107, 122, 50, 14, L"Ok"},
      {IDCANCEL, kButton, 161, 122, 50, 14, L"Abbrechen"}}},
    {231, L"Java Fehler", 275, 242,
     {{209, kButton, 8, 11, 259, 221, L"Unbehandelte Ausnahme"},
      {204, kStatic, 16, 26, 20, 20, L"#32513"},
      {210, kStatic, 42, 28, 217, 16, L"Der Javaprozess hat die folgende unbehandelte Ausnahme ausgegeben:"},
      {208, kEdit, 16, 54, 243, 102, L""},
      {211, kStatic, 16, 164, 243, 18,
       L"Klicken Sie auf Ignorieren, um fortzufahren und die Ausnahme zu \u00FCbergehen oder Stop, um die "
       L"Anwendung zu schlie\u00DFen."},
      {212, kStatic, 16, 187, 243, 18,
       L"Achtung: Wenn Sie die Anwendung anhalten, gehen alle nicht gespeicherten Daten verloren."},
      {IDOK, kButton, 153, 210, 50, 14, L"Ignorieren"},
      {IDCANCEL, kButton, 209, 210, 50, 14, L"Stop"}}},
};

std::string narrow(const std::wstring& text) {
    std::string result;
    for (wchar_t c : text) result += c < 0x80 ? char(c) : '?';
    return result;
}

TEST_F(LauncherResources, DialogTemplatesHoldEveryControlAtItsPlace) {
    for (const ExpectedDialog& expected : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(expected.id));
        std::string bytes = image.resource(RT_DIALOG, MAKEINTRESOURCEW(expected.id));
        ASSERT_FALSE(bytes.empty());
        DialogTemplate dialog;
        ASSERT_TRUE(TemplateReader(bytes).read(dialog));
        EXPECT_EQ(dialog.caption, expected.caption);
        EXPECT_EQ(dialog.cx, expected.cx);
        EXPECT_EQ(dialog.cy, expected.cy);
        EXPECT_EQ(dialog.pointSize, 8);
        EXPECT_EQ(dialog.font, L"MS Shell Dlg");
        ASSERT_EQ(dialog.controls.size(), expected.controls.size());
        for (size_t i = 0; i < expected.controls.size(); ++i) {
            const ExpectedControl& want = expected.controls[i];
            const TemplateControl& got = dialog.controls[i];
            SCOPED_TRACE("control " + std::to_string(want.id) + " " + narrow(want.text));
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.classAtom, want.classAtom);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            EXPECT_EQ(got.text, want.text);
        }
    }
}

// The error icons are icon statics of 20 x 20 dialog units: the control
// keeps the size written in the template instead of taking the icon's.
TEST_F(LauncherResources, ErrorIconsAreIconControlsOfTwentyByTwentyUnits) {
    for (int dialogId : {201, 231}) {
        std::string bytes = image.resource(RT_DIALOG, MAKEINTRESOURCEW(dialogId));
        DialogTemplate dialog;
        ASSERT_TRUE(TemplateReader(bytes).read(dialog)) << "dialog " << dialogId;
        const TemplateControl* icon = nullptr;
        for (const TemplateControl& control : dialog.controls)
            if (control.id == 204) icon = &control;
        ASSERT_NE(icon, nullptr) << "dialog " << dialogId;
        EXPECT_EQ(icon->style & SS_TYPEMASK, DWORD(SS_ICON)) << "dialog " << dialogId;
        EXPECT_EQ(icon->style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE)) << "dialog " << dialogId;
        EXPECT_EQ(icon->cx, 20) << "dialog " << dialogId;
        EXPECT_EQ(icon->cy, 20) << "dialog " << dialogId;
        EXPECT_EQ(icon->text, L"#32513") << "dialog " << dialogId;
    }
}

}  // namespace
