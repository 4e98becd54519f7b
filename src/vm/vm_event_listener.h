#pragma once
// Receiver of the VM's exit and abort notifications (first the exit code,
// then the abort).
class VmEventListener {
public:
    virtual ~VmEventListener() = default;
    virtual void onVmExit(int exitCode) = 0;
    virtual void onVmAbort() = 0;
};
