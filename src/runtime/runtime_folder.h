#pragma once
// Questions about a runtime folder (a path ending in a backslash).
#include <string>

#include "runtime/java_version.h"

// The folder holds "bin\java.dll".
bool hasJavaDll(const std::wstring& home);
// Full path of the VM library for the "JVM Type", or empty. serverVm is
// written only when a library is found.
std::wstring selectVmLibrary(const std::wstring& home, int jvmType, bool* serverVm = nullptr);
// The version in the folder's "release" file; false without the file or its
// JAVA_VERSION line.
bool readReleaseVersion(const std::wstring& home, JavaVersion& version);
// The machine type of an image file; false when the file cannot be read or
// is no Windows image.
bool imageMachineOf(const std::wstring& path, unsigned short& machine);
// Why a VM library is passed over that neither this build nor its companion
// can load (an ARM64 one on Windows on ARM, say): loading it would only fail
// with error 193. Null for any other, and for a file whose headers cannot
// be read.
const wchar_t* foreignMachineVerdict(const std::wstring& library);
// In the search for the "Pair Product ARM64" companion: why a VM library is
// passed over that is no ARM64 image. Null for an ARM64 one.
const wchar_t* notArm64Verdict(const std::wstring& library);
