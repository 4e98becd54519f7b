// Method calls and object creation of the JNI function table. Every form
// (variadic, va_list, jvalue array) turns its arguments into a jvalue array
// by the method's signature and goes to invokeMethod.
#include <cstdarg>
#include <vector>

#include "record.h"
#include "standin_jni.h"
#include "text_utf.h"
#include "vm_threads.h"

namespace {

// Brings all call forms onto one path. Arguments are unpacked into jvalues in signature order,
// checkedMethod resolves the ID and records mismatches, and callStatic, callVirtual or construct
// hands the rest to invokeMethod. Macros generate the typed functions, and installCallFunctions
// must list the same types to put them into the table. The va_list forms resolve the method ID
// twice: once here to learn the parameter types, once for the call itself.
std::vector<jvalue> argumentsFrom(FakeMethod* method, va_list args) {
    // Without a method the types are unknown, so nothing is read from the list; the call is turned
    // down later by checkedMethod.
    std::string types = method ? parameterTypes(method->signature) : std::string();
    // The spare element gives data() a real element to point at even when the method has no
    // parameters. Types "IZ" give three values, the last one zero.
    std::vector<jvalue> values(types.size() + 1);
    for (size_t i = 0; i < types.size(); ++i) {
        switch (types[i]) {
        // C passes small integers as int and float as double through "...", so va_arg must ask for
        // the promoted type and narrow the value afterwards. Asking for jboolean or jfloat
        // directly would be undefined.
        case 'Z': values[i].z = jboolean(va_arg(args, int)); break;
        case 'B': values[i].b = jbyte(va_arg(args, int)); break;
        case 'C': values[i].c = jchar(va_arg(args, int)); break;
        case 'S': values[i].s = jshort(va_arg(args, int)); break;
        case 'I': values[i].i = va_arg(args, jint); break;
        case 'J': values[i].j = va_arg(args, jlong); break;
        case 'F': values[i].f = jfloat(va_arg(args, double)); break;
        case 'D': values[i].d = va_arg(args, double); break;
        // What is left are references, and each takes one jobject.
        default: values[i].l = va_arg(args, jobject); break;
        }
    }
    return values;
}

// The 64-bit member spans the whole union, so whichever field the caller reads is zero, false or
// null.
jvalue zero() {
    jvalue value;
    value.j = 0;
    return value;
}

// Only a missing method stops the call. A wrong kind or result type is recorded, and the call
// still goes ahead with the method found.
FakeMethod* checkedMethod(const char* function, jmethodID id, bool isStatic, char result) {
    noteCallWithPendingException(function);
    FakeMethod* method = methodOf(id, function);
    if (!method) {
        recordEvent(std::string("call ") + function + " <no method>");
        return nullptr;
    }
    std::string name = method->className + "." + method->name + method->signature;
    if (method->isStatic != isStatic) recordEvent(std::string("wrong method kind ") + function + " " + name);
    // Compares type letters: an int method called through CallObjectMethod has 'I' where 'L' is
    // expected and leaves an event.
    if (resultType(method->signature) != result)
        recordEvent(std::string("wrong result type ") + function + " " + name);
    return method;
}

// The class argument is ignored; the method ID alone decides which class is meant. There is no
// receiver, hence the nullptr.
jvalue callStatic(const char* function, char result, jclass, jmethodID id, const jvalue* args) {
    FakeMethod* method = checkedMethod(function, id, true, result);
    return method ? invokeMethod(function, method, nullptr, args) : zero();
}

jvalue callVirtual(const char* function, char result, jobject ref, jmethodID id, const jvalue* args) {
    FakeMethod* method = checkedMethod(function, id, false, result);
    if (!method) return zero();
    // Resolved only after the method, because the event for a null receiver names the method.
    FakeObject* self = objectOf(ref, function);
    if (!self) {
        recordEvent(std::string("call ") + function + " " + method->className + "." + method->name +
                    method->signature + " on <null>");
        // As in Java, a call on null raises an exception; the zero returned with it carries no
        // meaning.
        throwNew("java/lang/NullPointerException", u"");
        return zero();
    }
    return invokeMethod(function, method, self, args);
}

// Picks the storage kind for a new object by exact class name, so a subclass of one of these
// streams would become Plain. Only throwables are recognised through a test of their own.
ObjectKind kindOfInstance(const std::string& className) {
    if (className == "java/lang/String") return ObjectKind::String;
    if (className == "java/io/FileOutputStream") return ObjectKind::FileStream;
    if (className == "java/io/PrintStream") return ObjectKind::PrintStream;
    if (className == "java/io/ByteArrayOutputStream") return ObjectKind::ByteArrayStream;
    if (isThrowableClass(className)) return ObjectKind::Throwable;
    return ObjectKind::Plain;
}

// Constructors count as instance methods with result 'V'. A missing method or something that is no
// class yields null before any object is made.
jobject construct(const char* function, jclass cls, jmethodID id, const jvalue* args) {
    FakeMethod* method = checkedMethod(function, id, false, 'V');
    FakeObject* classRef = objectOf(cls, function);
    if (!method || !classRef || classRef->kind != ObjectKind::Class) return nullptr;
    // A mismatch is only recorded. The object takes the class that was passed, not the one that
    // owns the constructor.
    if (method->name != "<init>" || method->className != classRef->className)
        recordEvent(std::string("wrong constructor ") + function + " " + method->className + "." +
                    method->name + method->signature);
    FakeObject* object = newObject(kindOfInstance(classRef->className), classRef->className);
    invokeMethod(function, method, object, args);
    // Any exception pending at this point gives null, whether or not this constructor raised it.
    return pendingException() ? nullptr : refOf(object);
}

// The three forms (array, va_list, ...) of one Call<Type>Method family:
// `name` is the JNI name's prefix, `Target` the receiver's type, `dispatch`
// callStatic or callVirtual.
#define STANDIN_CALL_FORMS(function, name, Type, Target, dispatch, letter, field, jtype, ret)          \
    jtype JNICALL function##Type##A(JNIEnv*, Target target, jmethodID id, const jvalue* args) {         \
        ret dispatch(name #Type "MethodA", letter, target, id, args).field;                            \
    }                                                                                                 \
    jtype JNICALL function##Type##V(JNIEnv*, Target target, jmethodID id, va_list va) {                 \
        std::vector<jvalue> args = argumentsFrom(methodOf(id, name #Type "MethodV"), va);               \
        ret dispatch(name #Type "MethodV", letter, target, id, args.data()).field;                     \
    }                                                                                                 \
    jtype JNICALL function##Type(JNIEnv* env, Target target, jmethodID id, ...) {                       \
        checkJniEntry(env, name #Type "Method");                                                      \
        va_list va;                                                                                   \
        va_start(va, id);                                                                             \
        std::vector<jvalue> args = argumentsFrom(methodOf(id, name #Type "Method"), va);                \
        va_end(va);                                                                                   \
        ret dispatch(name #Type "Method", letter, target, id, args.data()).field;                      \
    }

// Makes six functions for one result type: three static and three virtual. The type is pasted onto
// the prefix, so callStatic with Int and A becomes callStaticIntA and does not clash with
// callStatic itself.
#define STANDIN_CALLS(Type, letter, field, jtype, ret)                                               \
    STANDIN_CALL_FORMS(callStatic, "CallStatic", Type, jclass, callStatic, letter, field, jtype, ret) \
    STANDIN_CALL_FORMS(call, "Call", Type, jobject, callVirtual, letter, field, jtype, ret)

// The letter is the result type the signature must have, the field is the jvalue member to return.
// Void has nothing to return, so it passes a cast to void in place of `return`, and its field i is
// read and dropped.
STANDIN_CALLS(Object, 'L', l, jobject, return)
STANDIN_CALLS(Boolean, 'Z', z, jboolean, return)
STANDIN_CALLS(Int, 'I', i, jint, return)
STANDIN_CALLS(Void, 'V', i, void, (void))
#undef STANDIN_CALLS
#undef STANDIN_CALL_FORMS

jobject JNICALL newObjectFromArray(JNIEnv*, jclass cls, jmethodID id, const jvalue* args) {
    // The caller's array is passed through as it is; its length is not checked against the
    // signature.
    return construct("NewObjectA", cls, id, args);
}

jobject JNICALL newObjectFromList(JNIEnv*, jclass cls, jmethodID id, va_list va) {
    // The list belongs to the caller, who also ends it, so there is no va_end here.
    std::vector<jvalue> args = argumentsFrom(methodOf(id, "NewObjectV"), va);
    return construct("NewObjectV", cls, id, args.data());
}

jobject JNICALL newObjectVariadic(JNIEnv* env, jclass cls, jmethodID id, ...) {
    // The table's wrappers cannot forward "...", so this form checks its env itself, and does so
    // before it reads an argument.
    checkJniEntry(env, "NewObject");
    va_list va;
    va_start(va, id);
    // The values are copied out, so the list can be ended before the constructor runs.
    std::vector<jvalue> args = argumentsFrom(methodOf(id, "NewObject"), va);
    va_end(va);
    return construct("NewObject", cls, id, args.data());
}

}  // namespace

void installCallFunctions(JNINativeInterface_& table) {
// Each name must also appear in a STANDIN_CALLS line above, or the pasted functions do not exist.
#define STANDIN_INSTALL(Type)                             \
    table.CallStatic##Type##MethodA = callStatic##Type##A; \
    table.CallStatic##Type##MethodV = callStatic##Type##V; \
    table.CallStatic##Type##Method = callStatic##Type;    \
    table.Call##Type##MethodA = call##Type##A;             \
    table.Call##Type##MethodV = call##Type##V;             \
    table.Call##Type##Method = call##Type;
    // Slots of other result types, such as Long or Double, are not set here and keep what an
    // earlier installer put there.
    STANDIN_INSTALL(Object)
    STANDIN_INSTALL(Boolean)
    STANDIN_INSTALL(Int)
    STANDIN_INSTALL(Void)
#undef STANDIN_INSTALL
    table.NewObjectA = newObjectFromArray;
    table.NewObjectV = newObjectFromList;
    table.NewObject = newObjectVariadic;
}
