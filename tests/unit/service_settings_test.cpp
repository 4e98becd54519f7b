// Section "Service": the values an install and a stop are made of, and the
// exit codes the service manager is told.
#include <gtest/gtest.h>

#include "service/service_exit.h"
#include "service/service_settings.h"
#include "settings/settings_document.h"

namespace {

const wchar_t kExecutable[] = L"C:\\Program Files\\Shop\\ShopServer.exe";

// What one read gives back: badKey has a meaning only when usable is false, and then names the key
// whose value was refused.
struct ReadResult {
    bool usable = false;
    ServiceSettings service;
    std::wstring badKey;
};

// Puts the lines under a [Service] heading and reads them with the fixed executable path. Each
// call parses a new document, so no value carries over from an earlier case. The lines must bring
// their own line ends.
ReadResult readSection(const std::wstring& lines, const std::wstring& productName = L"") {
    SettingsDocument document;
    document.parse(L"[Service]\r\n" + lines);
    ReadResult result;
    result.usable = readServiceSettings(document, kExecutable, productName, result.service, result.badKey);
    return result;
}

}  // namespace

TEST(ServiceSettings, DefaultsComeFromTheExecutableAndTheProduct) {
    ReadResult plain = readSection(L"");
    ASSERT_TRUE(plain.usable);
    EXPECT_EQ(plain.service.name, L"ShopServer");
    EXPECT_EQ(plain.service.displayName, L"ShopServer");
    EXPECT_EQ(plain.service.description, L"");
    EXPECT_EQ(plain.service.startType, ServiceStartType::automatic);
    EXPECT_EQ(plain.service.account, L"NT AUTHORITY\\LocalService");
    EXPECT_EQ(plain.service.dependencies, L"");
    // -1 means that no restart was asked for. It has to differ from 0, which is a valid delay.
    EXPECT_EQ(plain.service.restartDelaySeconds, -1);
    EXPECT_EQ(plain.service.stopClass, L"");
    EXPECT_EQ(plain.service.stopMethod, L"");
    EXPECT_TRUE(plain.service.stopParameters.empty());
    EXPECT_EQ(plain.service.stopTimeoutSeconds, 30u);

    // The display name comes from its own key first, then from the product name, then from the
    // executable. The product name is given without the key here and with it in the next line.
    EXPECT_EQ(readSection(L"", L"Shop Server 4").service.displayName, L"Shop Server 4");
    EXPECT_EQ(readSection(L"Display Name=Shop\r\n", L"Shop Server 4").service.displayName, L"Shop");
}

TEST(ServiceSettings, DefaultNameDropsFolderAndExeInAnyCase) {
    const struct {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\apps\\Server.exe", L"Server"},
        {L"C:\\apps\\Server.EXE", L"Server"},
        {L"C:/apps/server.Exe", L"server"},
        {L"C:\\apps.exe\\tool", L"tool"},
        {L"C:\\apps\\my.server.exe", L"my.server"},
        {L"C:\\apps\\.exe", L".exe"},
        {L"Server.exe", L"Server"},
    };
    // Only the last path component counts, so the ".exe" of a folder is no extension to drop. Just
    // one extension goes, which keeps "my.server", and a file called ".exe" keeps its name, as
    // nothing would be left of it.
    for (const auto& c : cases) EXPECT_EQ(defaultServiceName(c.path), c.name) << c.path;
}

// Sets every key at once, with values that need work: spaces around the service name, a blank and
// a trailing entry among the dependencies, dots in the class name that must become slashes, and a
// quoted parameter that stays one argument despite its spaces.
TEST(ServiceSettings, EveryValueIsTaken) {
    ReadResult result = readSection(
        L"Service Name= ShopSvc \r\nDisplay Name=Shop Server\r\nDescription=Sells things\r\nStart Type=delayed\r\n"
        L"Account=NetworkService\r\nDependencies=Tcpip; ;Dnscache;\r\nRestart On Failure=15\r\n"
        L"Stop Class=com.shop.Server\r\nStop Method=shutdown\r\nStop Parameters=now \"in a while\" x\r\n"
        L"Stop Timeout=90\r\n");
    // On failure the message shows which key was refused.
    ASSERT_TRUE(result.usable) << result.badKey;
    const ServiceSettings& s = result.service;
    EXPECT_EQ(s.name, L"ShopSvc");
    EXPECT_EQ(s.displayName, L"Shop Server");
    EXPECT_EQ(s.description, L"Sells things");
    EXPECT_EQ(s.startType, ServiceStartType::delayed);
    EXPECT_EQ(s.account, L"NT AUTHORITY\\NetworkService");
    // The service manager's list form: each name ended, the list ended once more.
    EXPECT_EQ(s.dependencies, std::wstring(L"Tcpip\0Dnscache\0\0", 16));
    EXPECT_EQ(s.restartDelaySeconds, 15);
    EXPECT_EQ(s.stopClass, L"com/shop/Server");
    EXPECT_EQ(s.stopMethod, L"shutdown");
    EXPECT_EQ(s.stopParameters, (std::vector<std::wstring>{L"now", L"in a while", L"x"}));
    EXPECT_EQ(s.stopTimeoutSeconds, 90u);
}

TEST(ServiceSettings, StartTypesAndAccounts) {
    const struct {
        const wchar_t* line;
        ServiceStartType type;
    } starts[] = {
        {L"Start Type=auto", ServiceStartType::automatic},
        {L"Start Type=demand", ServiceStartType::demand},
        {L"Start Type=disabled", ServiceStartType::disabled},
        {L"Start Type=delayed", ServiceStartType::delayed},
    };
    for (const auto& c : starts) {
        ReadResult result = readSection(std::wstring(c.line) + L"\r\n");
        ASSERT_TRUE(result.usable) << c.line;
        EXPECT_EQ(result.service.startType, c.type) << c.line;
    }
    // LocalSystem becomes an empty account, the two other short names get their "NT AUTHORITY"
    // prefix, and a virtual account under "NT SERVICE" passes unchanged.
    const struct {
        const wchar_t* value;
        const wchar_t* account;
    } accounts[] = {
        {L"LocalSystem", L""},
        {L"LocalService", L"NT AUTHORITY\\LocalService"},
        {L"NetworkService", L"NT AUTHORITY\\NetworkService"},
        {L"NT SERVICE\\ShopSvc", L"NT SERVICE\\ShopSvc"},
    };
    for (const auto& c : accounts) {
        ReadResult result = readSection(std::wstring(L"Account=") + c.value + L"\r\n");
        ASSERT_TRUE(result.usable) << c.value;
        EXPECT_EQ(result.service.account, c.account) << c.value;
    }
}

// One refused value per case, and the key must be reported as it is spelled in the section.
// Account names are matched in exact case as well, and "NT SERVICE\" must be followed by a single
// name with no further backslash. Numbers must be whole, not negative and at most 86400, so 86401
// is the first one refused; 99999999999 wouldn't even fit 32 bits.
TEST(ServiceSettings, UnusableValuesNameTheirKey) {
    const struct {
        const wchar_t* line;
        const wchar_t* key;
    } cases[] = {
        {L"Start Type=Auto", L"Start Type"},  // the words are compared exactly
        {L"Start Type=boot", L"Start Type"},
        {L"Account=localsystem", L"Account"},
        {L"Account=.\\shop", L"Account"},  // a user account would need a password
        {L"Account=NT SERVICE\\", L"Account"},
        {L"Account=NT SERVICE\\a\\b", L"Account"},
        {L"Restart On Failure=soon", L"Restart On Failure"},
        {L"Restart On Failure=-5", L"Restart On Failure"},
        {L"Restart On Failure=86401", L"Restart On Failure"},
        {L"Stop Timeout=1.5", L"Stop Timeout"},
        {L"Stop Timeout=99999999999", L"Stop Timeout"},
        {L"Service Name=a\\b", L"Service Name"},
        {L"Service Name=a/b", L"Service Name"},
    };
    for (const auto& c : cases) {
        ReadResult result = readSection(std::wstring(c.line) + L"\r\n");
        EXPECT_FALSE(result.usable) << c.line;
        EXPECT_EQ(result.badKey, c.key) << c.line;
    }
}

// Both ends of the range are valid: 0, and 86400 seconds, which is one day. Spaces around a number
// are ignored.
TEST(ServiceSettings, DelaysAtTheirLimits) {
    EXPECT_EQ(readSection(L"Stop Timeout=0\r\n").service.stopTimeoutSeconds, 0u);
    EXPECT_EQ(readSection(L"Stop Timeout=86400\r\n").service.stopTimeoutSeconds, 86400u);
    EXPECT_EQ(readSection(L"Restart On Failure=0\r\n").service.restartDelaySeconds, 0);
    EXPECT_EQ(readSection(L"Restart On Failure= 60 \r\n").service.restartDelaySeconds, 60);
}

// 1066 is the Windows error that tells the service manager to look at the service's own code
// instead. Every nonzero launcher code goes there unchanged, even one such as 1460 that is also a
// Windows error number. Only 0 leaves both fields at 0.
TEST(ServiceExit, ZeroIsACleanStopEverythingElseTheServicesOwnError) {
    const struct {
        int launcherCode;
        std::uint32_t win32;
        // Unsigned, so a launcher code of -1 arrives as 0xFFFFFFFF.
        std::uint32_t specific;
    } cases[] = {
        {0, 0, 0},
        {3, 1066, 3},
        {1, 1066, 1},
        {-1, 1066, 0xFFFFFFFFu},
        {1460, 1066, 1460},
    };
    for (const auto& c : cases) {
        ServiceExitCodes codes = serviceExitCodes(c.launcherCode);
        EXPECT_EQ(codes.win32ExitCode, c.win32) << c.launcherCode;
        EXPECT_EQ(codes.serviceSpecificExitCode, c.specific) << c.launcherCode;
    }
}
