/*
 * Hands out references and method ids as plain pointers and checks them when they come back. Each
 * such pointer is entered in a sorted set, and the checks look its value up there before reading
 * what it points to, so an unknown value is reported and not followed. One lock covers the sets,
 * the two maps and the alive flags, while the pending exception is kept per thread outside it.
 * objectOf and methodOf turn misuse into a record line and null.
 */
#include "fake_heap.h"

#include <windows.h>

#include <tuple>

#include "record.h"
#include "text_utf.h"
#include "thread_slot.h"
#include "vm_threads.h"
#include "../sorted_containers.h"

namespace {

// An SRW lock is not recursive: code that holds it must not call a function here that takes it,
// such as objectOf or newReference, or the thread hangs.
SRWLOCK heapLock = SRWLOCK_INIT;

class HeapGuard {
public:
    HeapGuard() { AcquireSRWLockExclusive(&heapLock); }
    ~HeapGuard() { ReleaseSRWLockExclusive(&heapLock); }
};

SortedSet<const void*> references;
SortedSet<const void*> methodIds;
SortedMap<std::string, FakeObject*> classesByName;
SortedMap<std::tuple<std::string, std::string, std::string, bool>, FakeMethod*> methodsByKey;

ThreadSlot pending;   // the pending exception of each thread

}  // namespace

FakeObject* newObject(ObjectKind kind, const std::string& className) {
    // The values follow the order of FakeObject's fields, so a field added or moved there must be
    // matched here.
    return new FakeObject{kind, className, {}, {}, {}, nullptr, {}, {}, false};
}

FakeObject* newString(const std::u16string& text) {
    FakeObject* string = newObject(ObjectKind::String, "java/lang/String");
    string->text = text;
    return string;
}

FakeObject* classObject(const std::string& name) {
    {
        HeapGuard guard;
        auto found = classesByName.find(name);
        if (found != classesByName.end()) return found->second;
    }
    // The lock is free while the object is made, so another thread may enter the same name first.
    // emplace then keeps that earlier entry and both threads get the same object; the one made
    // here stays unused.
    FakeObject* created = newObject(ObjectKind::Class, name);
    HeapGuard guard;
    return classesByName.emplace(name, created).first->second;
}

FakeMethod* methodId(const std::string& className, const std::string& name,
                     const std::string& signature, bool isStatic) {
    HeapGuard guard;
    // isStatic is part of the key, so a static and an instance lookup of the same name and
    // signature give two different ids.
    auto key = std::make_tuple(className, name, signature, isStatic);
    auto found = methodsByKey.find(key);
    if (found != methodsByKey.end()) return found->second;
    FakeMethod* method = new FakeMethod{className, name, signature, isStatic};
    methodsByKey.emplace(key, method);
    methodIds.insert(method);
    return method;
}

jobject newReference(FakeObject* object, ReferenceKind kind) {
    if (!object) return nullptr;
    auto* reference = new FakeReference{object, kind, GetCurrentThreadId(), true};
    {
        HeapGuard guard;
        references.insert(reference);
    }
    if (kind == ReferenceKind::Local) addToLocalFrame(reference);
    return reinterpret_cast<jobject>(reference);
}

namespace {

// What a reference is good for, or why it is no good.
const char* referenceProblem(jobject ref, FakeReference** found) {
    // The order matters: membership comes first because the fields may be read only for a known
    // pointer, and a dead local reference of another thread is reported as dead.
    HeapGuard guard;
    *found = references.count(ref) ? reinterpret_cast<FakeReference*>(ref) : nullptr;
    if (!*found) return "invalid reference";
    if (!(*found)->alive) return "dead reference";
    if ((*found)->kind == ReferenceKind::Local && (*found)->thread != GetCurrentThreadId())
        return "local reference of another thread";
    return nullptr;
}

}  // namespace

FakeObject* objectOf(jobject ref, const char* function) {
    if (!ref) return nullptr;
    FakeReference* reference;
    const char* problem = referenceProblem(ref, &reference);
    if (!problem) return reference->object;
    recordEvent(std::string(problem) + " " + function);
    return nullptr;
}

FakeReference* liveReference(jobject ref) {
    FakeReference* reference;
    return ref && !referenceProblem(ref, &reference) ? reference : nullptr;
}

void deleteReference(jobject ref, ReferenceKind kind, const char* function) {
    // objectOf must run before the guard, as it takes the lock itself. A second delete of one
    // reference ends here, recorded as dead.
    if (!ref || !objectOf(ref, function)) return;
    HeapGuard guard;
    auto* reference = reinterpret_cast<FakeReference*>(ref);
    if (reference->kind != kind)
        recordEvent(std::string("wrong reference kind ") + function);
    else
        reference->alive = false;
}

void killReferences(const std::vector<FakeReference*>& dying) {
    HeapGuard guard;
    for (FakeReference* reference : dying) reference->alive = false;
}

FakeMethod* methodOf(jmethodID id, const char* function) {
    if (!id) return nullptr;
    bool known;
    {
        HeapGuard guard;
        known = methodIds.count(id) != 0;
    }
    if (known) return reinterpret_cast<FakeMethod*>(id);
    recordEvent(std::string("invalid method id ") + function);
    return nullptr;
}

std::u16string stringText(FakeObject* object) {
    return object && object->kind == ObjectKind::String ? object->text : u"<null>";
}

FakeObject* pendingException() { return static_cast<FakeObject*>(pending.get()); }

void setPendingException(FakeObject* throwable) { pending.set(throwable); }

FakeObject* throwNew(const std::string& className, const std::u16string& message,
                     const std::u16string& trace, bool traceThrows) {
    FakeObject* throwable = newObject(ObjectKind::Throwable, className);
    throwable->text = message;
    std::u16string dotted = utf16FromUtf8(dottedName(className));
    // With no trace given, java/lang/Error and the message "x" start the text with
    // "java.lang.Error: x"; an empty message drops the colon too.
    throwable->trace = !trace.empty() ? trace
                     : dotted + (message.empty() ? u"" : u": " + message) +
                           u"\r\n\tat standin.Runtime.raise(Runtime.java)\r\n";
    throwable->traceThrows = traceThrows;
    recordEvent("throw " + className + ": " + recordText(message));
    pending.set(throwable);
    return throwable;
}

std::string dottedName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '.';
    return name;
}

std::string slashedName(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}
