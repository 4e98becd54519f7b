// The real dialog 201, shown modally on the test thread and driven from a
// second thread the way a user would: reading its controls, pressing its
// buttons, closing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/runtime_not_found_dialog.h"
#include "runtime_dialog_driver.h"
#include "standin_fixture.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

const wchar_t kMessage[] = L"Bitte eine JRE (minimum Version 1.8) installieren:";
const std::wstring kAddress = L"https://www.java.com/de/download/";

// The folders the replaced picker hands out, one per Browse; an empty entry
// stands for the user cancelling the picker.
std::vector<std::wstring> pickerAnswers;
// Index of the next answer, and so also the number of answers handed out.
size_t pickerCalls = 0;
HWND pickerOwner = nullptr;

// Stands in for the shell's folder browser through dialog.pickFolder. It runs on the dialog's
// thread while the script waits inside press(), so the plain globals are not used by both threads
// at once. A call after the last answer acts as a cancel and is not counted.
bool scriptedPicker(HWND owner, std::wstring& folder) {
    pickerOwner = owner;
    if (pickerCalls >= pickerAnswers.size()) return false;
    const std::wstring& answer = pickerAnswers[pickerCalls++];
    if (answer.empty()) {
        // Leaves text behind on purpose: the dialog must go by the return value and not by the
        // string.
        folder = L"C:\\whatever-a-cancelled-picker-leaves";
        return false;
    }
    folder = answer;
    return true;
}

class RuntimeNotFoundDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The picker's state is global and would otherwise carry over from the previous test.
        pickerAnswers.clear();
        pickerCalls = 0;
        pickerOwner = nullptr;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base_ = std::wstring(temp) + L"rnfdialog-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Has to come before makeRuntime, which creates only the levels below base_.
        CreateDirectoryW(base_.c_str(), nullptr);
        client_ = makeRuntime(L"client", L"bin\\client\\jvm.dll");
        server_ = makeRuntime(L"server", L"bin\\server\\jvm.dll");
        empty_ = makeRuntime(L"empty", L"bin\\java.dll");
    }
    void TearDown() override { standin::removeTree(base_); }

    // A runtime folder holding one file; the path has no trailing backslash,
    // as the shell's folder browser reports it.
    std::wstring makeRuntime(const std::wstring& name, const std::wstring& file) {
        std::wstring folder = base_ + name;
        std::wstring full = folder + L"\\" + file;
        // Creates the folders from the outside in, since CreateDirectoryW makes one level per
        // call.
        for (size_t at = full.find(L'\\', base_.size()); at != std::wstring::npos; at = full.find(L'\\', at + 1))
            CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
        KernelHandle created(CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        return folder;
    }

    // A runtime whose VM library has image headers of the machine type.
    std::wstring makeRuntimeOfMachine(const std::wstring& name, unsigned short machine) {
        std::wstring folder = makeRuntime(name, L"bin\\client\\jvm.dll");
        std::string headers(0x48, '\0');
        headers[0] = 'M';
        headers[1] = 'Z';
        headers[0x3C] = 0x40;  // the NT headers right after the DOS header
        headers.replace(0x40, 4, std::string("PE\0\0", 4));
        headers[0x44] = static_cast<char>(machine & 0xFF);
        headers[0x45] = static_cast<char>(machine >> 8);
        KernelHandle file(CreateFileW((folder + L"\\bin\\client\\jvm.dll").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), headers.data(), DWORD(headers.size()), &written, nullptr);
        return folder;
    }

    std::wstring base_, client_, server_, empty_;
};

}  // namespace

TEST_F(RuntimeNotFoundDialogTest, OpensWithTheMessageTheLinkAndOkDisabled) {
    // The address is the caller's, not the one of the template.
    const std::wstring address = L"https://example.org/get-java/";
    RuntimeNotFoundDialog dialog(kMessage, address, 0);
    dialog.pickFolder = scriptedPicker;
    std::wstring message, folder, shownAddress, browseText;
    bool ok = true, okAfterPostedOk = true, stillOpen = false, linkNotifies = false;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND window) {
        message = windowText(GetDlgItem(window, 203));
        folder = shownFolder(window);
        shownAddress = windowText(GetDlgItem(window, 205));
        browseText = windowText(GetDlgItem(window, 202));
        linkNotifies = (GetWindowLongPtrW(GetDlgItem(window, 205), GWL_STYLE) & SS_NOTIFY) != 0;
        ok = okEnabled(window);
        // An OK that arrives anyway, e.g. from Enter or another program,
        // does not end the dialog without a VM library.
        press(window, IDOK);
        stillOpen = IsWindow(window) && IsWindowVisible(window);
        okAfterPostedOk = okEnabled(window);
        press(window, IDCANCEL);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(run.closedByTest);
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(message, kMessage);
    EXPECT_EQ(folder, L"");
    EXPECT_EQ(shownAddress, address);
    EXPECT_EQ(browseText, L"Durchsuche...");
    EXPECT_TRUE(linkNotifies);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(okAfterPostedOk);
    EXPECT_EQ(pickerCalls, 0u);
    EXPECT_EQ(dialog.chosenFolder, L"");
    EXPECT_EQ(dialog.chosenVmLibrary, L"");
}

TEST_F(RuntimeNotFoundDialogTest, BrowseEnablesOkOnlyForAFolderWithAVmLibrary) {
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
    dialog.pickFolder = scriptedPicker;
    pickerAnswers = {client_, empty_, server_};
    struct Seen {
        std::wstring folder;
        bool ok;
    };
    std::vector<Seen> seen;
    HWND window = nullptr;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        window = w;
        for (int i = 0; i < 3; ++i) {
            press(w, 202);
            seen.push_back({shownFolder(w), okEnabled(w)});
        }
        press(w, IDOK);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(run.closedByTest);
    EXPECT_EQ(run.result, IDOK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].folder, client_);
    EXPECT_TRUE(seen[0].ok);
    // A folder without a VM library after one with: OK goes off again.
    EXPECT_EQ(seen[1].folder, empty_);
    EXPECT_FALSE(seen[1].ok);
    // Any of the non-server locations, and the server one, serve type 0.
    EXPECT_EQ(seen[2].folder, server_);
    EXPECT_TRUE(seen[2].ok);
    EXPECT_EQ(pickerOwner, window);
    EXPECT_EQ(dialog.chosenFolder, server_ + L"\\");
    EXPECT_EQ(dialog.chosenVmLibrary, server_ + L"\\bin\\server\\jvm.dll");
}

TEST_F(RuntimeNotFoundDialogTest, ARuntimeNeitherBuildCanLoadLeavesOkDisabled) {
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
    dialog.pickFolder = scriptedPicker;
    // x86 and x64 runtimes run here or in the companion; ARM64 ones nowhere.
    pickerAnswers = {makeRuntimeOfMachine(L"arm64", 0xAA64), makeRuntimeOfMachine(L"x64", 0x8664),
                     makeRuntimeOfMachine(L"arm64-again", 0xAA64), makeRuntimeOfMachine(L"x86", 0x014C)};
    std::vector<bool> ok;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        for (size_t i = 0; i < pickerAnswers.size(); ++i) {
            press(w, 202);
            ok.push_back(okEnabled(w));
        }
        press(w, IDOK);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(ok, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.chosenVmLibrary, base_ + L"x86\\bin\\client\\jvm.dll");
}

TEST_F(RuntimeNotFoundDialogTest, ServerTypeAcceptsOnlyTheServerVm) {
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 1);
    dialog.pickFolder = scriptedPicker;
    pickerAnswers = {client_, server_};
    bool okWithClient = true, okWithServer = false;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        press(w, 202);
        okWithClient = okEnabled(w);
        press(w, 202);
        okWithServer = okEnabled(w);
        press(w, IDOK);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_FALSE(okWithClient);
    EXPECT_TRUE(okWithServer);
    EXPECT_EQ(dialog.chosenFolder, server_ + L"\\");
    EXPECT_EQ(dialog.chosenVmLibrary, server_ + L"\\bin\\server\\jvm.dll");
}

TEST_F(RuntimeNotFoundDialogTest, AFolderEndingInABackslashGetsNoSecondOne) {
    // The way the browser reports a drive root: with its backslash.
    std::wstring root = server_ + L"\\";
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 1);
    dialog.pickFolder = scriptedPicker;
    pickerAnswers = {root};
    std::wstring shown;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        press(w, 202);
        shown = shownFolder(w);
        press(w, IDOK);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(shown, root);
    EXPECT_EQ(dialog.chosenFolder, root);
    EXPECT_EQ(dialog.chosenVmLibrary, root + L"bin\\server\\jvm.dll");
}

TEST_F(RuntimeNotFoundDialogTest, ACancelledPickerChangesNothing) {
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
    dialog.pickFolder = scriptedPicker;
    pickerAnswers = {L"", client_, L""};
    std::wstring shownFirst, shownLast;
    bool okFirst = true, okLast = false;
    DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
        press(w, 202);
        shownFirst = shownFolder(w);
        okFirst = okEnabled(w);
        press(w, 202);
        press(w, 202);
        shownLast = shownFolder(w);
        okLast = okEnabled(w);
        press(w, IDOK);
    });
    ASSERT_TRUE(run.seen);
    EXPECT_EQ(pickerCalls, 3u);
    EXPECT_EQ(shownFirst, L"");
    EXPECT_FALSE(okFirst);
    EXPECT_EQ(shownLast, client_);
    EXPECT_TRUE(okLast);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.chosenFolder, client_ + L"\\");
    EXPECT_EQ(dialog.chosenVmLibrary, client_ + L"\\bin\\client\\jvm.dll");
}

TEST_F(RuntimeNotFoundDialogTest, CancelEscapeAndTheCloseBoxAllCancel) {
    struct Way {
        const char* name;
        void (*close)(HWND dialog);
    } ways[] = {
        {"Abbrechen", [](HWND w) { press(w, IDCANCEL); }},
        {"Escape", [](HWND w) { PostMessageW(GetDlgItem(w, 202), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"WM_CLOSE", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Way& way : ways) {
        pickerAnswers = {client_};
        pickerCalls = 0;
        RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
        dialog.pickFolder = scriptedPicker;
        bool ok = false;
        DialogRun run = runDialog(dialog, nullptr, [&](HWND w) {
            // With a VM library chosen, so that closing is not taken for OK.
            press(w, 202);
            ok = okEnabled(w);
            way.close(w);
        });
        ASSERT_TRUE(run.seen) << way.name;
        EXPECT_TRUE(ok) << way.name;
        EXPECT_TRUE(run.closedByTest) << way.name;
        EXPECT_EQ(run.result, IDCANCEL) << way.name;
    }
}

TEST_F(RuntimeNotFoundDialogTest, ShowFailsWithoutAUsableOwner) {
    RuntimeNotFoundDialog dialog(kMessage, kAddress, 0);
    dialog.pickFolder = scriptedPicker;
    // A window handle that names no window.
    EXPECT_EQ(dialog.show(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FF0))), -1);
}
