// Fills every slot of the JNI function table with a stub that records
// "unexpected JNI call <name> (#<index>)" and returns a zero value; the
// functions the stand-in implements replace their stubs afterwards. Each stub
// has the exact type of its slot, so that it also cleans up the stack as the
// caller expects (32-bit __stdcall) and returns floating-point zeros where
// the caller looks for them.
#include <string>

#include "jni_slots.h"
#include "record.h"
#include "standin_jni.h"
#include "text_utf.h"

const char* jniSlotName(std::size_t index) {
#define STANDIN_NAME_OF(name) if (index == STANDIN_SLOT_INDEX(name)) return #name;
    STANDIN_JNI_SLOTS(STANDIN_NAME_OF)
#undef STANDIN_NAME_OF
    return "?";
}

namespace {

void noteUnexpected(std::size_t index) {
    recordEvent(std::string("unexpected JNI call ") + jniSlotName(index) + " (#" +
                decimalText((long long)index) + ")");
}

template <typename Slot>
struct Unexpected;

template <typename R, typename... A>
struct Unexpected<R(JNICALL*)(A...)> {
    template <std::size_t Index>
    static R JNICALL call(A...) {
        noteUnexpected(Index);
        return R();
    }
};

template <typename R, typename... A>
struct Unexpected<R(JNICALL*)(A..., ...)> {
    template <std::size_t Index>
    static R JNICALL call(A..., ...) {
        noteUnexpected(Index);
        return R();
    }
};

}  // namespace

// On x64, va_list carries a calling-convention attribute that a template
// argument drops; the stub's va_list parameter is the same type all the same.
#pragma GCC diagnostic ignored "-Wignored-attributes"

void installUnexpectedFunctions(JNINativeInterface_& table) {
#define STANDIN_STUB(name) \
    table.name = &Unexpected<decltype(table.name)>::template call<STANDIN_SLOT_INDEX(name)>;
    STANDIN_JNI_SLOTS(STANDIN_STUB)
#undef STANDIN_STUB
}
