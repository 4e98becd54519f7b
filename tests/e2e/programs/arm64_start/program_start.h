#pragma once
// The start-up the ARM64 toolchain leaves out (there is no C runtime start
// code for that target here): the rig's programs and DLLs run their
// constructors and exit functions through these.
namespace arm64_start {
// Constructors of objects at namespace scope, in the order the linker lists them.
void runConstructors();
// What atexit registered, last first.
void runExitFunctions();
}  // namespace arm64_start
