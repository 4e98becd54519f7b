// Object arrays and char arrays of the JNI function table.
#include <cstring>

#include "record.h"
#include "standin_jni.h"
#include "text_utf.h"

namespace {

// Stores Java arrays in the fields of a FakeObject: object arrays keep object pointers in
// `elements`, char arrays keep UTF-16 units in `text`. Element and region access resolves the
// reference, checks the kind, then the range, and only then touches the storage. A wrong kind
// leaves an event and a bad range a pending exception; either way the caller gets null or nothing
// is copied.
FakeObject* arrayOf(jarray ref, ObjectKind kind, const char* function) {
    FakeObject* object = objectOf(ref, function);
    if (object && object->kind != kind) {
        recordEvent(std::string("not an array of the right kind ") + function);
        return nullptr;
    }
    return object;
}

// Returns true with the exception already pending, so callers just return. Both numbers are known
// to be non-negative before they are widened, and their sum cannot wrap in size_t. For size 5,
// start 3 with length 2 fits, start 4 does not; length 0 at start 5 is allowed.
bool outOfBounds(size_t size, jsize start, jsize length) {
    if (start >= 0 && length >= 0 && size_t(start) + size_t(length) <= size) return false;
    throwNew("java/lang/ArrayIndexOutOfBoundsException",
             utf16FromUtf8("Array index out of range: " + decimalText(start)));
    return true;
}

jsize JNICALL getArrayLength(JNIEnv*, jarray ref) {
    // Resolved without a kind check, since both array kinds have a length.
    FakeObject* array = objectOf(ref, "GetArrayLength");
    if (!array) return 0;
    if (array->kind == ObjectKind::ObjectArray) return jsize(array->elements.size());
    if (array->kind == ObjectKind::CharArray) return jsize(array->text.size());
    recordEvent("not an array GetArrayLength");
    return 0;
}

jobjectArray JNICALL newObjectArray(JNIEnv*, jsize length, jclass elementClass, jobject initial) {
    noteCallWithPendingException("NewObjectArray");
    FakeObject* cls = objectOf(elementClass, "NewObjectArray");
    if (!cls || cls->kind != ObjectKind::Class) {
        recordEvent("newobjectarray <no class>");
        return nullptr;
    }
    if (length < 0) {
        throwNew("java/lang/NegativeArraySizeException", utf16FromUtf8(decimalText(length)));
        return nullptr;
    }
    // The element class keeps its slashes: java/lang/String gives "[Ljava/lang/String;".
    FakeObject* array = newObject(ObjectKind::ObjectArray, "[L" + cls->className + ";");
    array->elementClass = cls->className;
    // All slots share the one initial object; it is not copied.
    array->elements.assign(size_t(length), objectOf(initial, "NewObjectArray"));
    return refAs<jobjectArray>(array);
}

jobject JNICALL getObjectArrayElement(JNIEnv*, jobjectArray ref, jsize index) {
    FakeObject* array = arrayOf(ref, ObjectKind::ObjectArray, "GetObjectArrayElement");
    // An index is checked as a region of length 1, so it must be below the size.
    if (!array || outOfBounds(array->elements.size(), index, 1)) return nullptr;
    return refOf(array->elements[size_t(index)]);
}

void JNICALL setObjectArrayElement(JNIEnv*, jobjectArray ref, jsize index, jobject value) {
    FakeObject* array = arrayOf(ref, ObjectKind::ObjectArray, "SetObjectArrayElement");
    if (!array || outOfBounds(array->elements.size(), index, 1)) return;
    FakeObject* element = objectOf(value, "SetObjectArrayElement");
    // Only String arrays check what is stored, and null always passes. Arrays of other classes
    // take any object.
    if (element && array->elementClass == "java/lang/String" && element->kind != ObjectKind::String) {
        throwNew("java/lang/ArrayStoreException", utf16FromUtf8(dottedName(element->className)));
        return;
    }
    array->elements[size_t(index)] = element;
}

jcharArray JNICALL newCharArray(JNIEnv*, jsize length) {
    if (length < 0) {
        throwNew("java/lang/NegativeArraySizeException", utf16FromUtf8(decimalText(length)));
        return nullptr;
    }
    FakeObject* array = newObject(ObjectKind::CharArray, "[C");
    // Zero-filled, as Java requires of a new char array.
    array->text.assign(size_t(length), u'\0');
    return refAs<jcharArray>(array);
}

void JNICALL setCharArrayRegion(JNIEnv*, jcharArray ref, jsize start, jsize length, const jchar* buffer) {
    FakeObject* array = arrayOf(ref, ObjectKind::CharArray, "SetCharArrayRegion");
    if (!array || outOfBounds(array->text.size(), start, length)) return;
    // Length 0 skips the copy, so the buffer is not touched then and may be null. memcpy counts
    // bytes: 3 chars are 6.
    if (length > 0) std::memcpy(&array->text[size_t(start)], buffer, size_t(length) * sizeof(jchar));
}

void JNICALL getCharArrayRegion(JNIEnv*, jcharArray ref, jsize start, jsize length, jchar* buffer) {
    FakeObject* array = arrayOf(ref, ObjectKind::CharArray, "GetCharArrayRegion");
    // On failure the caller's buffer keeps its old contents.
    if (!array || outOfBounds(array->text.size(), start, length)) return;
    if (length > 0) std::memcpy(buffer, array->text.data() + start, size_t(length) * sizeof(jchar));
}

}  // namespace

void installArrayFunctions(JNINativeInterface_& table) {
    table.GetArrayLength = getArrayLength;
    table.NewObjectArray = newObjectArray;
    table.GetObjectArrayElement = getObjectArrayElement;
    table.SetObjectArrayElement = setObjectArrayElement;
    table.NewCharArray = newCharArray;
    table.SetCharArrayRegion = setCharArrayRegion;
    table.GetCharArrayRegion = getCharArrayRegion;
}
