#pragma once
#include <string>

// The record lines that standin.ini asks for with RecordEnvironment and
// RecordMemoryStatus ("environment NAME=value", "memory totalPhys=... "),
// empty when it asks for none.
std::string hostMachineLines();

// "memory totalPhys=<n> availVirtual=<n>\n": what GlobalMemoryStatus tells
// the host process now.
std::string memoryStatusLine();

// "workingfolder <path>\n": the host process's current folder now.
std::string workingFolderLine();
