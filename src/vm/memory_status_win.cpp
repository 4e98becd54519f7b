/*
 * Takes one snapshot of the system's memory figures, in bytes, for the percentage arithmetic.
 */
#include <windows.h>

#include "vm/vm_option_text.h"

MemoryFigures currentMemoryFigures() {
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    MemoryFigures figures;
    figures.totalPhysical = status.dwTotalPhys;
    figures.availableVirtual = status.dwAvailVirtual;
    return figures;
}
