// Java strings of the JNI function table.
#include <windows.h>

#include <cstring>

#include "record.h"
#include "standin_jni.h"
#include "text_utf.h"
#include "../sorted_containers.h"

namespace {

// Guards handedOut, since JNI functions may be called from several threads at once.
SRWLOCK bufferLock = SRWLOCK_INIT;

SortedSet<const void*> handedOut;   // character buffers not yet released

template <typename Char>
const Char* handOut(const std::basic_string<Char>& text) {
    // One element more than the text, for the closing zero: u"ab" takes 6 bytes, of which the copy
    // fills 4. The caller holds the buffer until takeBack deletes it.
    Char* buffer = new Char[text.size() + 1];
    std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    buffer[text.size()] = 0;
    AcquireSRWLockExclusive(&bufferLock);
    handedOut.insert(buffer);
    ReleaseSRWLockExclusive(&bufferLock);
    return buffer;
}

template <typename Char>
void takeBack(const Char* buffer, const char* function) {
    AcquireSRWLockExclusive(&bufferLock);
    // Looking up and removing are one step under the lock, so when two threads release the same
    // buffer, one of them deletes it and the other records an event. An unknown pointer is
    // recorded and never deleted.
    bool known = handedOut.erase(buffer) != 0;
    ReleaseSRWLockExclusive(&bufferLock);
    if (known)
        delete[] buffer;
    else
        recordEvent(std::string("invalid characters ") + function);
}

// Callers answer null, 0 or nothing when this returns null, and so never read the text of an
// object of another kind.
FakeObject* stringOf(jstring ref, const char* function) {
    FakeObject* object = objectOf(ref, function);
    if (object && object->kind != ObjectKind::String) {
        recordEvent(std::string("not a string ") + function);
        return nullptr;
    }
    return object;
}

jstring JNICALL newStringFromChars(JNIEnv*, const jchar* chars, jsize length) {
    // Null is refused only when there are characters to read; with length 0 it gives an empty
    // string.
    if (!chars && length > 0) return nullptr;
    return refAs<jstring>(newString(std::u16string(reinterpret_cast<const char16_t*>(chars), length)));
}

jstring JNICALL newStringFromUtf(JNIEnv*, const char* bytes) {
    if (!bytes) return nullptr;
    return refAs<jstring>(newString(utf16FromUtf8(bytes)));
}

jsize JNICALL getStringLength(JNIEnv*, jstring ref) {
    FakeObject* string = stringOf(ref, "GetStringLength");
    return string ? jsize(string->text.size()) : 0;
}

const jchar* JNICALL getStringChars(JNIEnv*, jstring ref, jboolean* isCopy) {
    FakeObject* string = stringOf(ref, "GetStringChars");
    if (!string) return nullptr;
    // handOut copies, so what a host writes into the buffer does not reach the string.
    if (isCopy) *isCopy = JNI_TRUE;
    return reinterpret_cast<const jchar*>(handOut(string->text));
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar* chars) {
    takeBack(reinterpret_cast<const char16_t*>(chars), "ReleaseStringChars");
}

jsize JNICALL getStringUtfLength(JNIEnv*, jstring ref) {
    FakeObject* string = stringOf(ref, "GetStringUTFLength");
    // Counts encoded bytes without a closing zero, so "é" counts as 2.
    return string ? jsize(modifiedUtf8FromUtf16(string->text).size()) : 0;
}

const char* JNICALL getStringUtfChars(JNIEnv*, jstring ref, jboolean* isCopy) {
    FakeObject* string = stringOf(ref, "GetStringUTFChars");
    if (!string) return nullptr;
    if (isCopy) *isCopy = JNI_TRUE;
    return handOut(modifiedUtf8FromUtf16(string->text));
}

void JNICALL releaseStringUtfChars(JNIEnv*, jstring, const char* chars) {
    takeBack(chars, "ReleaseStringUTFChars");
}

void JNICALL getStringRegion(JNIEnv*, jstring ref, jsize start, jsize length, jchar* buffer) {
    FakeObject* string = stringOf(ref, "GetStringRegion");
    if (!string) return;
    // Added as size_t because a jsize sum could overflow. In a string of 5, start 5 with length 0
    // passes and copies nothing; start 3 with length 3 gives 6 and throws.
    if (start < 0 || length < 0 || size_t(start) + size_t(length) > string->text.size()) {
        throwNew("java/lang/StringIndexOutOfBoundsException", u"");
        return;
    }
    std::memcpy(buffer, string->text.data() + start, size_t(length) * sizeof(jchar));
}

void JNICALL getStringUtfRegion(JNIEnv*, jstring ref, jsize start, jsize length, char* buffer) {
    FakeObject* string = stringOf(ref, "GetStringUTFRegion");
    if (!string) return;
    if (start < 0 || length < 0 || size_t(start) + size_t(length) > string->text.size()) {
        throwNew("java/lang/StringIndexOutOfBoundsException", u"");
        return;
    }
    // start and length count UTF-16 units, so the part is cut out before it is encoded.
    std::string bytes = modifiedUtf8FromUtf16(string->text.substr(start, length));
    // The + 1 copies the closing zero too, so the buffer needs room for it: "é" writes 3 bytes.
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
}

const jchar* JNICALL getStringCritical(JNIEnv* env, jstring ref, jboolean* isCopy) {
    // A bad reference is therefore recorded under GetStringChars.
    return getStringChars(env, ref, isCopy);
}

void JNICALL releaseStringCritical(JNIEnv*, jstring, const jchar* chars) {
    takeBack(reinterpret_cast<const char16_t*>(chars), "ReleaseStringCritical");
}

}  // namespace

// Must run after installUnexpectedFunctions, which would otherwise put its stubs over these
// entries.
void installStringFunctions(JNINativeInterface_& table) {
    table.NewString = newStringFromChars;
    table.NewStringUTF = newStringFromUtf;
    table.GetStringLength = getStringLength;
    table.GetStringChars = getStringChars;
    table.ReleaseStringChars = releaseStringChars;
    table.GetStringUTFLength = getStringUtfLength;
    table.GetStringUTFChars = getStringUtfChars;
    table.ReleaseStringUTFChars = releaseStringUtfChars;
    table.GetStringRegion = getStringRegion;
    table.GetStringUTFRegion = getStringUtfRegion;
    table.GetStringCritical = getStringCritical;
    table.ReleaseStringCritical = releaseStringCritical;
}
