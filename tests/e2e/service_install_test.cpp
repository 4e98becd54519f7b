// A service-type launcher installs and removes itself ("--install-service",
// "--uninstall-service"): the service manager's entry and the event log's
// source from section "Service", the outcome in words and as the exit code,
// and nothing left behind by an install that failed.
#include <gtest/gtest.h>

#include "service_app.h"

namespace e2e {
namespace {

// What the console launcher wrote, or the windowed one's box said.
std::string outcomeText(const LaunchResult& result) {
    if (!result.windows.empty()) return result.windows.front().messageText();
    return result.standardError;
}

class ServiceInstall : public testing::TestWithParam<std::tuple<Arch, Image>> {};

TEST_P(ServiceInstall, WritesTheSettingsAndRemovesThemAgain) {
    auto [arch, image] = GetParam();
    ServiceApp service(arch, image, "LxInstall",
                       "Display Name=Shop Server {name}\r\nDescription=Sells things\r\nStart Type=demand\r\n"
                       "Account=NetworkService\r\nDependencies=Tcpip;Dnscache\r\nStop Timeout=12\r\n",
                       "");
    LaunchResult installed = service.command("--install-service");
    ASSERT_TRUE(installed.exited) << installed;
    EXPECT_EQ(installed.exitCode, 0u) << installed;
    EXPECT_NE(outcomeText(installed).find("Der Dienst " + service.name() + " ist installiert."), std::string::npos)
        << installed;
    if (image == Image::windowed) {
        ASSERT_EQ(installed.windows.size(), 1u) << installed;
        EXPECT_TRUE(installed.windows[0].showsIcon());
    }

    std::string key = registryText(serviceKey(service.name()));
    std::string exe = windowsPath(service.app().folder().exePath());
    EXPECT_EQ(registryValue(key, "ImagePath"), "\"" + exe + "\"") << key;
    EXPECT_EQ(registryValue(key, "DisplayName"), "Shop Server " + service.name()) << key;
    EXPECT_EQ(registryValue(key, "Description"), "Sells things") << key;
    EXPECT_EQ(registryValue(key, "Start"), "0x3") << key;  // demand
    EXPECT_EQ(registryValue(key, "Type"), "0x10") << key;  // a process of its own
    EXPECT_EQ(registryValue(key, "ObjectName"), "NT AUTHORITY\\NetworkService") << key;
    EXPECT_EQ(registryValue(key, "DependOnService"), "Tcpip\\0Dnscache") << key;
    // Shutdown waits for the stop timeout and five seconds more: 17,000 ms.
    EXPECT_EQ(registryValue(key, "PreshutdownTimeout"), "0x4268") << key;
    std::string source = registryText(eventSourceKey(service.name()));
    EXPECT_EQ(registryValue(source, "EventMessageFile"), exe) << source;
    EXPECT_EQ(registryValue(source, "TypesSupported"), "0x7") << source;

    LaunchResult again = service.command("--install-service");
    EXPECT_EQ(again.exitCode, 1073u) << again;  // ERROR_SERVICE_EXISTS
    EXPECT_NE(outcomeText(again).find("konnte nicht installiert werden (Fehlernummer= 1073)"), std::string::npos)
        << again;

    LaunchResult removed = service.command("--uninstall-service");
    EXPECT_EQ(removed.exitCode, 0u) << removed;
    EXPECT_NE(outcomeText(removed).find("Der Dienst " + service.name() + " ist entfernt."), std::string::npos)
        << removed;
    EXPECT_FALSE(queryService(service.name(), service.prefix()).exists);
    EXPECT_EQ(registryValue(registryText(eventSourceKey(service.name())), "EventMessageFile"), "");

    LaunchResult gone = service.command("--uninstall-service");
    EXPECT_EQ(gone.exitCode, 1060u) << gone;  // ERROR_SERVICE_DOES_NOT_EXIST
    EXPECT_NE(outcomeText(gone).find("konnte nicht entfernt werden (Fehlernummer= 1060)"), std::string::npos) << gone;
}

TEST_P(ServiceInstall, DefaultsAreTheAutomaticStartAndTheLocalServiceAccount) {
    auto [arch, image] = GetParam();
    ServiceApp service(arch, image, "LxDefaults", "", "");
    service.install();
    std::string key = registryText(serviceKey(service.name()));
    EXPECT_EQ(registryValue(key, "Start"), "0x2") << key;
    EXPECT_EQ(registryValue(key, "ObjectName"), "NT AUTHORITY\\LocalService") << key;
    EXPECT_EQ(registryValue(key, "DisplayName"), service.name()) << key;
    // 30 s and five more.
    EXPECT_EQ(registryValue(key, "PreshutdownTimeout"), "0x88b8") << key;
}

TEST_P(ServiceInstall, RefusedSettingsLeaveNoServiceBehind) {
    auto [arch, image] = GetParam();
    const struct {
        const char* lines;
        std::uint32_t exitCode;
        const char* says;
    } cases[] = {
        // Checked before the service manager is asked.
        {"Start Type=boot\r\n", 87, "Der Wert von Start Type im Abschnitt Service ist nicht verwendbar: boot"},
        {"Account=.\\shop\r\n", 87, "Der Wert von Account im Abschnitt Service ist nicht verwendbar: .\\shop"},
        // Wine's service manager knows no delayed start (ERROR_INVALID_LEVEL):
        // the service it created is removed again. Windows knows both since Vista.
        {"Start Type=delayed\r\n", 124, "konnte nicht installiert werden (Fehlernummer= 124)"},
        // Nor the flag that counts a stop with an error code as a failure.
        {"Restart On Failure=10\r\n", 124, "konnte nicht installiert werden (Fehlernummer= 124)"},
    };
    for (const auto& c : cases) {
        ServiceApp service(arch, image, "LxRefused", c.lines, "");
        LaunchResult installed = service.command("--install-service");
        EXPECT_EQ(installed.exitCode, c.exitCode) << c.lines << installed;
        EXPECT_NE(outcomeText(installed).find(c.says), std::string::npos) << c.lines << installed;
        EXPECT_FALSE(queryService(service.name(), service.prefix()).exists) << c.lines;
        EXPECT_EQ(registryValue(registryText(eventSourceKey(service.name())), "EventMessageFile"), "") << c.lines;
    }
}

INSTANTIATE_TEST_SUITE_P(BothArchsBothImages, ServiceInstall,
                         testing::Combine(testing::Values(Arch::x86, Arch::x64),
                                          testing::Values(Image::windowed, Image::console)),
                         archAndImageName);

}  // namespace
}  // namespace e2e
