#pragma once
// The VM's "exit" and "abort" hooks and the argument block that registers
// them. The VM calls the hooks without any context, so they find the
// listener through a process-wide accessor that the host installs.
#include <jni.h>

#include <memory>

#include "vm/vm_event_listener.h"
#include "vm/vm_option_list.h"

// Answers the listener of the running launcher, or null.
using VmEventListenerAccessor = VmEventListener* (*)();
void setVmEventListenerAccessor(VmEventListenerAccessor accessor);

// How the VM ends the process: through the exit hook with its code
// (System.exit, or a VM that gives up with an error) or through the abort
// hook; and whether JNI_CreateJavaVM had not yet returned, as when a VM
// cannot do what its options ask and ends during its creation.
struct VmEnd {
    int exitCode = 0;
    bool aborted = false;
    bool duringCreation = false;
};

// Told of the end before the listener: the VM ends the process right after
// the hook, so this is the host's last word on how the run ended.
using VmEndObserver = void (*)(const VmEnd& end);
void setVmEndObserver(VmEndObserver observer);

// Brackets JNI_CreateJavaVM, so that a hook called inside it is known as such.
void setVmCreationUnderway(bool underway);

void JNICALL vmExitHook(jint exitCode);
void JNICALL vmAbortHook();

// JNI 1.2 arguments: every option in list order, then "abort" and "exit"
// with the hooks; options the VM does not know make the creation fail. The
// option texts stay owned by the list, which must outlive this block.
class VmInitArgs {
public:
    explicit VmInitArgs(const VmOptionList& options);
    VmInitArgs(const VmInitArgs&) = delete;
    VmInitArgs& operator=(const VmInitArgs&) = delete;
    JavaVMInitArgs* get() { return &args_; }

private:
    std::unique_ptr<JavaVMOption[]> options_;
    JavaVMInitArgs args_{};
};
