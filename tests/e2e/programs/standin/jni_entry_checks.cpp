// Puts checkJniEntry in front of every function of the JNI table: each slot
// gets a wrapper of its exact type that checks the JNIEnv and then calls the
// function the table held before. C variadic functions cannot pass their
// arguments on, so those slots stay as they are and check for themselves.
#include "jni_slots.h"
#include "vm_threads.h"

namespace {

JNINativeInterface_ inner;   // the table as it was before the wrappers

template <typename Slot>
struct Checked;

template <typename R, typename... A>
struct Checked<R(JNICALL*)(JNIEnv*, A...)> {
    using Function = R(JNICALL*)(JNIEnv*, A...);
    template <std::size_t Index>
    static R JNICALL call(JNIEnv* env, A... args) {
        checkJniEntry(env, jniSlotName(Index));
        return reinterpret_cast<Function const*>(&inner)[Index](env, args...);
    }
    template <std::size_t Index>
    static Function wrap(Function) { return &call<Index>; }
};

template <typename R, typename... A>
struct Checked<R(JNICALL*)(JNIEnv*, A..., ...)> {
    using Function = R(JNICALL*)(JNIEnv*, A..., ...);
    template <std::size_t Index>
    static Function wrap(Function own) { return own; }
};

}  // namespace

// On x64, va_list carries a calling-convention attribute that a template
// argument drops; the wrapper's va_list parameter is the same type all the same.
#pragma GCC diagnostic ignored "-Wignored-attributes"

void installEntryChecks(JNINativeInterface_& table) {
    inner = table;
#define STANDIN_CHECK(name) \
    table.name = Checked<decltype(table.name)>::template wrap<STANDIN_SLOT_INDEX(name)>(table.name);
    STANDIN_JNI_SLOTS(STANDIN_CHECK)
#undef STANDIN_CHECK
}
