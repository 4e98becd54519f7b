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

// Told of the exit code before the listener: the VM ends the process right
// after the hook, so this is the host's last word on how the run ended.
using VmExitObserver = void (*)(int exitCode);
void setVmExitObserver(VmExitObserver observer);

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
