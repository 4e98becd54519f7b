#pragma once
// The one place where the builds differ: which machine type the process
// can load and which registry view is its own.
#include <cstdint>

#include "runtime/pe_machine.h"

enum class RegistryView { Own, Other };

// The companion ("Pair Product") is the other one of the two builds; a VM
// library of any other machine (ARM64, say) neither of them can load. The
// ARM64 build's companion is the x86 product, whose runtimes are the
// 32-bit view's; Windows on ARM runs both.
#if defined(__aarch64__)
constexpr uint16_t kOwnMachine = kMachineArm64;
constexpr uint16_t kCompanionMachine = kMachineI386;
constexpr bool kOwnViewIs64Bit = true;
#define LAUNCHER_BUILD_NAME L"arm64"
#elif defined(_WIN64)
constexpr uint16_t kOwnMachine = kMachineAmd64;
constexpr uint16_t kCompanionMachine = kMachineI386;
constexpr bool kOwnViewIs64Bit = true;
#define LAUNCHER_BUILD_NAME L"x64"
#else
constexpr uint16_t kOwnMachine = kMachineI386;
constexpr uint16_t kCompanionMachine = kMachineAmd64;
constexpr bool kOwnViewIs64Bit = false;
#define LAUNCHER_BUILD_NAME L"x86"
#endif
