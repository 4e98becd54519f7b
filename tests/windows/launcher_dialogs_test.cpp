// The layout of dialogs 201 and 231 in the built launcher.exe, as the
// templates store it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "launcher_image.h"

namespace {

// --- dialog templates ------------------------------------------------------

// One control as an extended dialog template stores it.
struct TemplateControl {
    // Stored as 32 bits; 0xFFFFFFFF reads as -1, the mark of a control without an id of its own.
    int id;
    WORD classAtom;      // 0x80 button, 0x81 edit, 0x82 static
    DWORD style;
    // In dialog units, which scale with the dialog's font, not in pixels.
    short x, y, cx, cy;
    std::wstring text;   // "#n" for an ordinal (an icon's resource id)
};

// pointSize and font keep their defaults when the template has no DS_SETFONT, as the font fields
// are not stored then.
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
    // Only a reference is kept, so the string has to outlive the reader. The position is not reset
    // either: one reader reads one template.
    explicit TemplateReader(const std::string& bytes) : bytes_(bytes) {}

    // The format has no field offsets, so every field has to be read in its stored order, even
    // those whose value is dropped. Reads past the end only clear ok_, which is why it is enough
    // to check it in the loop and at the end.
    bool read(DialogTemplate& dialog) {
        if (word() != 1 || word() != 0xFFFF) return false;  // version 1, extended
        dword();                                            // help id
        dword();                                            // extended style
        dialog.style = dword();
        WORD count = word();
        word(), word();                                     // x, y
        // Positions and sizes are signed 16-bit values; the cast brings negative ones back.
        dialog.cx = short(word());
        dialog.cy = short(word());
        nameOrOrdinal();                                    // menu
        nameOrOrdinal();                                    // class
        dialog.caption = text();
        // The four font fields are present only with this style bit. Reading them without it would
        // shift everything that follows.
        if (dialog.style & DS_SETFONT) {
            dialog.pointSize = word();
            word();                                         // weight
            word();                                         // italic, character set
            dialog.font = text();
        }
        // ok_ ends the loop on a truncated template, where count could otherwise add thousands of
        // empty controls.
        for (WORD i = 0; i < count && ok_; ++i) {
            // Each control starts on a multiple of four bytes: position 45 moves to 48, and 48
            // stays.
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
        // The skip over creation data can move the position past the end without a failed read, so
        // the position is checked as well.
        return ok_ && at_ <= bytes_.size();
    }

private:
    WORD word() {
        // At the end a read gives 0 and leaves the position alone. The 0 also ends the loop in
        // text().
        if (at_ + 2 > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        // Put together byte by byte, low byte first, so the position needs no alignment. The BYTE
        // casts keep a char above 0x7F from being extended with its sign into the high bits.
        WORD value = WORD(BYTE(bytes_[at_]) | BYTE(bytes_[at_ + 1]) << 8);
        at_ += 2;
        return value;
    }
    DWORD dword() {
        // The low half is read in a statement of its own, because C++ does not fix the order in
        // which the two operands of | are evaluated.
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
        // nameOrOrdinal() writes an ordinal in decimal, so the edit class arrives as "#129" and
        // becomes 0x81 again.
        if (name.size() > 1 && name[0] == L'#') return WORD(std::stoi(name.substr(1)));
        const wchar_t* const names[] = {L"button", L"edit", L"static"};
        // The order of the names has to follow the atoms from 0x80 on, since the index is added to
        // it. Another class gives 0, which equals no expected atom.
        for (WORD i = 0; i < 3; ++i)
            if (lstrcmpiW(name.c_str(), names[i]) == 0) return WORD(0x80 + i);
        return 0;
    }
    std::wstring nameOrOrdinal() {
        // The first word decides: 0 is an empty field, 0xFFFF announces an ordinal in the next
        // word, and anything else is already the first character of a text. The words 0xFFFF,
        // 0x7F01 give "#32513".
        WORD first = word();
        if (first == 0) return std::wstring();
        if (first == 0xFFFF) return L"#" + std::to_wstring(word());
        return wchar_t(first) + text();
    }

    const std::string& bytes_;
    size_t at_ = 0;
    // Once false it stays false, so no failed read can be covered up by a later one.
    bool ok_ = true;
};

const WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

struct ExpectedControl {
    int id;  // -1: no id of its own
    WORD classAtom;
    short x, y, cx, cy;
    const wchar_t* text;
};

// The controls are compared by position, so a row that changes places here fails the test even if
// its values are right.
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
    // Used only for trace messages: a character outside ASCII becomes "?", as in "k?nnen", and
    // does not affect any comparison.
    for (wchar_t c : text) result += c < 0x80 ? char(c) : '?';
    return result;
}

TEST_F(LauncherResources, DialogTemplatesHoldEveryControlAtItsPlace) {
    for (const ExpectedDialog& expected : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(expected.id));
        std::string bytes = image.resource(RT_DIALOG, MAKEINTRESOURCEW(expected.id));
        ASSERT_FALSE(bytes.empty());
        DialogTemplate dialog;
        // The reader is a temporary, but bytes is a named variable and lives on through the whole
        // read.
        ASSERT_TRUE(TemplateReader(bytes).read(dialog));
        EXPECT_EQ(dialog.caption, expected.caption);
        EXPECT_EQ(dialog.cx, expected.cx);
        EXPECT_EQ(dialog.cy, expected.cy);
        EXPECT_EQ(dialog.pointSize, 8);
        EXPECT_EQ(dialog.font, L"MS Shell Dlg");
        // Fatal, because the loop below uses one index for both lists.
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
        // A missing dialog gives empty bytes; the first word then reads as 0 instead of 1 and the
        // read fails here.
        ASSERT_TRUE(TemplateReader(bytes).read(dialog)) << "dialog " << dialogId;
        const TemplateControl* icon = nullptr;
        for (const TemplateControl& control : dialog.controls)
            if (control.id == 204) icon = &control;
        ASSERT_NE(icon, nullptr) << "dialog " << dialogId;
        // The type of a static control is a number in the low bits of the style, not a flag, so it
        // is masked out and compared as a whole.
        EXPECT_EQ(icon->style & SS_TYPEMASK, DWORD(SS_ICON)) << "dialog " << dialogId;
        EXPECT_EQ(icon->style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE)) << "dialog " << dialogId;
        EXPECT_EQ(icon->cx, 20) << "dialog " << dialogId;
        EXPECT_EQ(icon->cy, 20) << "dialog " << dialogId;
        EXPECT_EQ(icon->text, L"#32513") << "dialog " << dialogId;
    }
}

}  // namespace
