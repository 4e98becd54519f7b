#pragma once
#include <string>

// The record lines that standin.ini asks for with RecordEnvironment,
// RecordMemoryStatus and RecordThreadStack ("environment NAME=value",
// "memory totalPhys=... ", "thread stack=<n>"), empty when it asks for none.
std::string hostMachineLines();

// "memory totalPhys=<n> availVirtual=<n>\n": what GlobalMemoryStatus tells
// the host process now.
std::string memoryStatusLine();

// "thread stack=<n>\n": the bytes of stack reserved for the calling thread.
std::string threadStackLine();
// "workingfolder <path>\n": the host process's current folder now.
std::string workingFolderLine();
