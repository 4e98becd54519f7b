#pragma once
// VM options that depend on who runs the application: keys "Virtual Machine
// Parameters N+", whose options apply to runtimes of major version N and
// later, and the per-user options, which may not take over what the
// launcher itself must set.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/java_version.h"

// The N of a key named "Virtual Machine Parameters N+" (the words in any
// case, as the settings file's names are; N a decimal from 1 to 9999
// without a leading zero); false for any other name.
bool versionedParametersMajor(const std::wstring& key, int32_t& major);

// The key's name as the launcher reads it: "Virtual Machine Parameters N+".
std::wstring versionedParametersKey(int32_t major);

// The major version of a runtime's version: 8 for 1.8.0.402, 17 for
// 17.0.2; 0 when the version is unknown (all parts 0).
int32_t runtimeMajorOf(const JavaVersion& version);

// The smallest N above `after` among the names that are such keys; 0 when
// there is none. From 0 on, each N comes once, in ascending order.
int32_t nextVersionedParametersMajor(const std::vector<std::wstring>& keyNames, int32_t after);

// An option that only the launcher may give the VM: the class path, the
// native library path and the hooks.
bool isLauncherControlledOption(const std::wstring& option);

// An option that makes the VM read more options from a file
// (-XX:VMOptionsFile, -XX:Flags): such a file could set what the launcher
// sets itself, the class path among it.
bool namesOptionsFile(const std::wstring& option);
