#pragma once
// The one place where the x86 launcher and its x64 companion differ: which
// machine type the process can load and which registry view is its own.
#include <cstdint>

#include "runtime/pe_machine.h"

enum class RegistryView { Own, Other };

// The companion ("Pair Product") is the other one of the two builds; a VM
// library of any other machine (ARM64, say) neither of them can load.
#if defined(_WIN64)
constexpr uint16_t kOwnMachine = kMachineAmd64;
constexpr uint16_t kCompanionMachine = kMachineI386;
constexpr bool kOwnViewIs64Bit = true;
#else
constexpr uint16_t kOwnMachine = kMachineI386;
constexpr uint16_t kCompanionMachine = kMachineAmd64;
constexpr bool kOwnViewIs64Bit = false;
#endif
