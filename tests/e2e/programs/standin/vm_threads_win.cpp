#include "vm_threads.h"

#include <windows.h>

#include <string>

#include "record.h"
#include "standin_jni.h"
#include "thread_slot.h"
#include "../sorted_containers.h"

namespace {

// JNIEnv comes first, so that an env the VM handed out is its thread.
struct ThreadState {
    JNIEnv env;
    DWORD threadId;
    bool attached;
    bool daemon;
    // Innermost frame last. Attaching supplies frame 0, which popLocalFrame refuses to remove.
    std::vector<std::vector<FakeReference*>> frames;
};

SRWLOCK threadsLock = SRWLOCK_INIT;

class ThreadsGuard {
public:
    ThreadsGuard() { AcquireSRWLockExclusive(&threadsLock); }
    ~ThreadsGuard() { ReleaseSRWLockExclusive(&threadsLock); }
};

// Every state ever made, attached or not: a stale env is still told from a
// made-up one.
SortedSet<const ThreadState*> states;
ThreadSlot current;   // the calling thread's state
DWORD creatingThread = 0;

ThreadState* attachedState() {
    auto* state = static_cast<ThreadState*>(current.get());
    return state && state->attached ? state : nullptr;
}

void note(const char* what, const char* function) { recordEvent(std::string(what) + " " + function); }

}  // namespace

JNIEnv* attachThisThread(bool daemon) {
    auto* state = static_cast<ThreadState*>(current.get());
    if (!state) {
        state = new ThreadState{JNIEnv{jniFunctionTable()}, GetCurrentThreadId(), false, false, {}};
        current.set(state);
        ThreadsGuard guard;
        states.insert(state);
    }
    // Attaching an already attached thread changes nothing: its frames stay, and a different
    // daemon argument is ignored.
    if (!state->attached) {
        ThreadsGuard guard;
        state->attached = true;
        state->daemon = daemon;
        state->frames.assign(1, {});
    }
    if (!creatingThread) creatingThread = state->threadId;
    return &state->env;
}

void detachThisThread() {
    ThreadState* state = attachedState();
    if (!state) return;
    // References are killed first, since clearing the frames drops the pointers needed to reach
    // them.
    for (const auto& frame : state->frames) killReferences(frame);
    ThreadsGuard guard;
    state->frames.clear();
    state->attached = false;
}

JNIEnv* envOfThisThread() {
    ThreadState* state = attachedState();
    return state ? &state->env : nullptr;
}

bool isCreatingThread() { return creatingThread == GetCurrentThreadId(); }

int otherAttachedThreads() {
    ThreadsGuard guard;
    int count = 0;
    for (const ThreadState* state : states)
        count += state->attached && !state->daemon && state->threadId != GetCurrentThreadId();
    return count;
}

void checkVmAlive(const char* function) {
    if (vmState().destroyed) note("call after DestroyJavaVM", function);
}

void checkJniEntry(JNIEnv* env, const char* function) {
    checkVmAlive(function);
    ThreadState* own = attachedState();
    if (own && env == &own->env) return;
    bool known;
    {
        ThreadsGuard guard;
        // The env is compared as an address and not dereferenced, so even a made-up pointer can be
        // looked up. A thread passing another thread's env gets "wrong thread"; a detached thread
        // passing its own old env gets "unattached thread", as that test comes first.
        known = states.count(reinterpret_cast<const ThreadState*>(env)) != 0;
    }
    if (!own)
        note("unattached thread", function);
    else if (known)
        note("wrong thread", function);
    else
        note("invalid env", function);
}

void addToLocalFrame(FakeReference* reference) {
    ThreadState* state = attachedState();
    if (state && !state->frames.empty()) state->frames.back().push_back(reference);
}

void pushLocalFrame() {
    if (ThreadState* state = attachedState()) state->frames.emplace_back();
}

bool popLocalFrame() {
    ThreadState* state = attachedState();
    // After attach and one push there are two frames: the first pop succeeds, the second finds one
    // left and returns false.
    if (!state || state->frames.size() < 2) return false;
    killReferences(state->frames.back());
    state->frames.pop_back();
    return true;
}
