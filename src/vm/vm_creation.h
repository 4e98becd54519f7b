#pragma once
// Creating the VM with the option list and the hooks, and sending the Java
// standard output and error output to files.
#include <jni.h>

#include <string>

#include "vm/jvm_entry_points.h"
#include "vm/vm_host_services.h"
#include "vm/vm_option_list.h"

struct StandardStreamFiles {
    std::wstring outputFile;  // empty: System.out stays as the VM made it
    bool outputAppend = false;
    std::wstring errorFile;   // empty: System.err stays as the VM made it
    bool errorAppend = false;
};

// Fills the date/time pictures of the paths that hold a "%", both with one
// reading of the clock.
using DateTimeExpansion = void (*)(StandardStreamFiles& files);

struct VmCreation {
    CreateJavaVmFunction createJavaVm = nullptr;
    const VmOptionList* options = nullptr;  // required
    StandardStreamFiles streams;
    DateTimeExpansion expandDateTime = nullptr;  // may be null: paths used as they are
};

// Creates the VM on the calling thread and redirects the streams, whose
// paths it expands in place. False after the creation failed (message 203
// shown, vm and env left null); a failed redirection leaves the default
// stream and is no failure.
bool createVm(VmCreation& creation, JavaVM** vm, JNIEnv** env, VmHostServices& services);

// String id of the reason for a failed creation, 0 for a result without one.
unsigned jniReasonTextId(jint result);

enum class StandardStream { Output, Error };
// False when the stream could not be replaced; an exception may then still
// be pending (raised by a lookup or a constructor), except one raised by
// the final System call, which is described here.
bool redirectStandardStream(JNIEnv* env, const std::wstring& path, bool append, StandardStream stream,
                            VmHostServices& services);
