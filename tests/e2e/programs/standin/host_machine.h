#pragma once
#include <string>

// The record lines that standin.ini asks for with RecordEnvironment and
// RecordMemoryStatus ("environment NAME=value", "memory totalPhys=... "),
// empty when it asks for none.
std::string hostMachineLines();
