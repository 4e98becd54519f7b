#pragma once
// The runtime's default Java thread stack size, asked for before any VM
// exists through the JNI 1.1 initialisation block.
#include "vm/jvm_entry_points.h"

// Bytes, or 0 when the runtime gives no positive size.
unsigned queryDefaultThreadStackSize(GetDefaultJavaVmInitArgsFunction getDefaultJavaVmInitArgs);
