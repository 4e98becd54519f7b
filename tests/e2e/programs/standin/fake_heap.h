#pragma once
// The stand-in's Java heap: every reference it hands out is a FakeReference
// to a FakeObject, every method id a FakeMethod. Nothing is ever freed, so a
// reference that died (its local frame was popped, it was deleted, its
// thread detached) is still recognised as such; references the stand-in
// did not hand out are reported as invalid.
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

enum class ReferenceKind { Local, Global, Weak };

struct FakeReference {
    FakeObject* object;
    ReferenceKind kind;
    unsigned long thread;   // the thread a local reference belongs to
    bool alive;
};

FakeObject* newObject(ObjectKind kind, const std::string& className);
FakeObject* newString(const std::u16string& text);
// One Class object per name, so that equal classes are the same reference.
FakeObject* classObject(const std::string& name);
FakeMethod* methodId(const std::string& className, const std::string& name,
                     const std::string& signature, bool isStatic);

// The object behind a reference; null for null. Misuse is recorded and
// gives null: "invalid reference <function>" for a reference the heap never
// handed out, "dead reference <function>" for one that died, "local
// reference of another thread <function>" for another thread's local one.
FakeObject* objectOf(jobject ref, const char* function);
FakeMethod* methodOf(jmethodID id, const char* function);
// The reference itself when it is valid and alive, without recording.
FakeReference* liveReference(jobject ref);

// A new reference to the object (null for null): local ones go into the
// calling thread's current local frame.
jobject newReference(FakeObject* object, ReferenceKind kind);
inline jobject refOf(FakeObject* object) { return newReference(object, ReferenceKind::Local); }
template <typename Ref>
Ref refAs(FakeObject* object) { return reinterpret_cast<Ref>(refOf(object)); }
inline jmethodID idOf(FakeMethod* method) { return reinterpret_cast<jmethodID>(method); }
// Delete<Kind>Ref: records "wrong reference kind <function>" for a
// reference of another kind, besides the misuse objectOf records.
void deleteReference(jobject ref, ReferenceKind kind, const char* function);
// Ends the references of a local frame (PopLocalFrame, DetachCurrentThread).
void killReferences(const std::vector<FakeReference*>& references);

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
