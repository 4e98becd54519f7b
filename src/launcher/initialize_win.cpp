#include "launcher/launcher.h"
#include "settings/text_split.h"

bool Launcher::initialize() {
    std::wstring commandLine = GetCommandLineW();
    trimWhitespace(commandLine);
    splitCommandLine(commandLine, arguments);
    if (!arguments.empty()) arguments.erase(arguments.begin());

    if (!loadSettings()) return false;
    return true;
}
