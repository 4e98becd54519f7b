#include "launcher/launcher.h"

int Launcher::run() {
    return 0;
}
