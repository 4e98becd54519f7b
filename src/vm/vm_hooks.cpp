#include "vm/vm_hooks.h"

namespace {
VmEventListenerAccessor listenerAccessor = nullptr;
VmEndObserver endObserver = nullptr;
bool creationUnderway = false;

void tellObserver(int exitCode, bool aborted) {
    if (endObserver == nullptr) return;
    VmEnd end;
    end.exitCode = exitCode;
    end.aborted = aborted;
    end.duringCreation = creationUnderway;
    endObserver(end);
}

VmEventListener* currentListener() { return listenerAccessor != nullptr ? listenerAccessor() : nullptr; }

JavaVMOption hookOption(const char* name, void* hook) {
    JavaVMOption option;
    option.optionString = const_cast<char*>(name);
    option.extraInfo = hook;
    return option;
}
}  // namespace

void setVmEventListenerAccessor(VmEventListenerAccessor accessor) { listenerAccessor = accessor; }

void setVmEndObserver(VmEndObserver observer) { endObserver = observer; }

void setVmCreationUnderway(bool underway) { creationUnderway = underway; }

void JNICALL vmExitHook(jint exitCode) {
    tellObserver(static_cast<int>(exitCode), false);
    if (VmEventListener* listener = currentListener()) listener->onVmExit(static_cast<int>(exitCode));
}

void JNICALL vmAbortHook() {
    tellObserver(0, true);
    if (VmEventListener* listener = currentListener()) listener->onVmAbort();
}

// The two extra slots are for the hooks: three options give an array of five, with "abort" at
// index 3 and "exit" at index 4.
VmInitArgs::VmInitArgs(const VmOptionList& options) : options_(new JavaVMOption[options.size() + 2]) {
    size_t count = 0;
    for (const std::string& text : options.items()) options_[count++] = hookOption(text.c_str(), nullptr);
    options_[count++] = hookOption("abort", reinterpret_cast<void*>(&vmAbortHook));
    options_[count++] = hookOption("exit", reinterpret_cast<void*>(&vmExitHook));
    args_.version = JNI_VERSION_1_2;
    args_.nOptions = static_cast<jint>(count);
    args_.options = options_.get();
    args_.ignoreUnrecognized = JNI_FALSE;
}
