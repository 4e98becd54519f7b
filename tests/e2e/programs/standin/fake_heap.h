#pragma once
// The stand-in's Java heap: every reference it hands out points to a
// FakeObject, every method id to a FakeMethod. Nothing is ever freed, so a
// reference stays valid for the life of the process; references the
// stand-in did not hand out are reported as invalid.
#include <jni.h>

#include <string>
#include <vector>

#include "platform/owned_handle.h"

enum class ObjectKind {
    Class, String, ObjectArray, CharArray, Throwable, ByteArrayStream, FileStream, PrintStream, Plain
};

struct FakeObject {
    ObjectKind kind;
    std::string className;          // the object's class; for a Class: the class it stands for
    std::u16string text;            // String, CharArray: the characters; Throwable: the message;
                                    // ByteArrayStream: what was written to it
    std::vector<FakeObject*> elements;   // ObjectArray
    std::string elementClass;            // ObjectArray
    FakeObject* target = nullptr;   // PrintStream: the stream it writes to
    KernelHandle file;              // FileStream
    std::u16string trace;           // Throwable: what printStackTrace writes
    bool traceThrows = false;       // Throwable: printStackTrace fails after writing
};

struct FakeMethod {
    std::string className;
    std::string name;
    std::string signature;
    bool isStatic;
};

FakeObject* newObject(ObjectKind kind, const std::string& className);
FakeObject* newString(const std::u16string& text);
// One Class object per name, so that equal classes are the same reference.
FakeObject* classObject(const std::string& name);
FakeMethod* methodId(const std::string& className, const std::string& name,
                     const std::string& signature, bool isStatic);

// Null for null; for a reference the heap does not know, records
// "invalid reference <function>" and gives null.
FakeObject* objectOf(jobject ref, const char* function);
FakeMethod* methodOf(jmethodID id, const char* function);

inline jobject refOf(FakeObject* object) { return reinterpret_cast<jobject>(object); }
template <typename Ref>
Ref refAs(FakeObject* object) { return reinterpret_cast<Ref>(object); }
inline jmethodID idOf(FakeMethod* method) { return reinterpret_cast<jmethodID>(method); }

// Text of a String object, or of the literal "<null>" for anything else.
std::u16string stringText(FakeObject* object);

// The pending exception of the calling thread.
FakeObject* pendingException();
void setPendingException(FakeObject* throwable);
// Creates a throwable of `className` ("/" form), records
// "throw <class>: <message>" and makes it pending. `trace` empty gives
// "<class in . form>: <message>" plus one "\tat" line, with CR LF breaks.
FakeObject* throwNew(const std::string& className, const std::u16string& message,
                     const std::u16string& trace = std::u16string(), bool traceThrows = false);

std::string dottedName(std::string name);
std::string slashedName(std::string name);
