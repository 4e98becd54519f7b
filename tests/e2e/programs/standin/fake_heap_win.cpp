#include "fake_heap.h"

#include <windows.h>

#include <map>
#include <set>
#include <tuple>

#include "record.h"
#include "thread_slot.h"
#include "text_utf.h"

namespace {

SRWLOCK heapLock = SRWLOCK_INIT;

class HeapGuard {
public:
    HeapGuard() { AcquireSRWLockExclusive(&heapLock); }
    ~HeapGuard() { ReleaseSRWLockExclusive(&heapLock); }
};

std::set<const void*> objects;
std::set<const void*> methodIds;
std::map<std::string, FakeObject*> classesByName;
std::map<std::tuple<std::string, std::string, std::string, bool>, FakeMethod*> methodsByKey;

ThreadSlot pending;   // the pending exception of each thread

}  // namespace

FakeObject* newObject(ObjectKind kind, const std::string& className) {
    FakeObject* object = new FakeObject{kind, className, {}, {}, {}, nullptr, {}, {}, false};
    HeapGuard guard;
    objects.insert(object);
    return object;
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
    FakeObject* created = newObject(ObjectKind::Class, name);
    HeapGuard guard;
    return classesByName.emplace(name, created).first->second;
}

FakeMethod* methodId(const std::string& className, const std::string& name,
                     const std::string& signature, bool isStatic) {
    HeapGuard guard;
    auto key = std::make_tuple(className, name, signature, isStatic);
    auto found = methodsByKey.find(key);
    if (found != methodsByKey.end()) return found->second;
    FakeMethod* method = new FakeMethod{className, name, signature, isStatic};
    methodsByKey.emplace(key, method);
    methodIds.insert(method);
    return method;
}

FakeObject* objectOf(jobject ref, const char* function) {
    if (!ref) return nullptr;
    bool known;
    {
        HeapGuard guard;
        known = objects.count(ref) != 0;
    }
    if (known) return reinterpret_cast<FakeObject*>(ref);
    recordEvent(std::string("invalid reference ") + function);
    return nullptr;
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
