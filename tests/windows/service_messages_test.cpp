// Where a service's messages go: every message of the launcher to the sink
// instead of a box (a box would hang this test), and the sink's lines into
// the error file, appended in UTF-8, through a date and time picture and
// folders that do not exist yet.
#include <gtest/gtest.h>

#include "launcher_image.h"
#include "messages/messages.h"
#include "service/service_session.h"
#include "settings_test_support.h"

namespace {

std::vector<std::wstring> sunk;
void keep(const std::wstring& text) { sunk.push_back(text); }

std::string fileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    std::string bytes(1 << 16, '\0');
    DWORD read = 0;
    ReadFile(file, &bytes[0], DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

class ServiceMessages : public ::testing::Test {
protected:
    void TearDown() override {
        sendMessagesTo(nullptr);
        sunk.clear();
    }
};

}  // namespace

TEST_F(ServiceMessages, EveryKindOfMessageGoesToTheSinkAndNoneToAWindow) {
    sendMessagesTo(&keep);
    showError(nullptr, L"eins");
    showError(nullptr, kMainClassMissing);
    showFormattedError(nullptr, L"%s und %d", {std::wstring(L"zwei"), 3L});
    showWindowsError(nullptr, kCompanionNotStarted, 5);
    showInformation(nullptr, L"gut");
    ASSERT_EQ(sunk.size(), 5u);
    EXPECT_EQ(sunk[0], L"eins");
    EXPECT_EQ(sunk[1], L"Main class in der INI-Datei nicht spezifiziert.");
    EXPECT_EQ(sunk[2], L"zwei und 3");
    EXPECT_EQ(sunk[3], L"Windows Fehler: konnte das Partnerprogramm nicht starten (Fehlernummer = 5).\n");
    EXPECT_EQ(sunk[4], L"gut");
}

TEST_F(ServiceMessages, LinesAreAppendedToTheErrorFileAsUtf8) {
    settings_test::TempFolder folder;
    ServiceSettings settings;
    settings.name = L"LxWindowsTest";
    // The picture is filled in at each line; the folders are made.
    ServiceSession session(settings, folder / L"logs\\%yyyy%\\error.txt");
    session.log(L"Gr\u00FC\u00DFe");
    session.log(L"zwei\r\nZeilen\n");
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring file = folder / (L"logs\\" + std::to_wstring(now.wYear) + L"\\error.txt");
    EXPECT_EQ(fileBytes(file), "Gr\xC3\xBC\xC3\x9F" "e\r\nzwei\r\nZeilen\n");

    // What was there stays: a service's lines are added to it.
    ServiceSession again(settings, file);
    again.log(L"drei");
    EXPECT_EQ(fileBytes(file), "Gr\xC3\xBC\xC3\x9F" "e\r\nzwei\r\nZeilen\ndrei\r\n");
}

TEST_F(ServiceMessages, TheImagesMessageTableShowsAnEventsTextAsItStands) {
    // What the event viewer does with an event of the service: message 1 of
    // the image, the event's one string inserted.
    LauncherImage image;
    ASSERT_NE(image.module(), nullptr);
    DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(L"Der Dienst ist gestoppt.")};
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                      FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                  image.module(), 1, 0, reinterpret_cast<wchar_t*>(&text), 0,
                                  reinterpret_cast<va_list*>(inserts));
    ASSERT_GT(length, 0u) << GetLastError();
    EXPECT_EQ(std::wstring(text, length), L"Der Dienst ist gestoppt.\r\n");
    LocalFree(text);
    // One message only.
    text = nullptr;
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             image.module(), 2, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));
    if (text != nullptr) LocalFree(text);
}
