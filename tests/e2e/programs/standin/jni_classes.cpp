// Class and method lookup of the JNI function table.
#include "record.h"
#include "standin_config.h"
#include "standin_jni.h"
#include "text_utf.h"

namespace {

// Answers lookups by name: classExists and methodExists decide, classObject and methodId supply
// what is handed out. Each lookup by name first records its outcome and then, if nothing was
// found, usually leaves an exception pending and returns null. A null name is treated as an empty
// one, while the record is given the original pointer.
std::string nameText(const char* name) { return name ? std::string(name) : std::string(); }

// Fixed, whatever version the VM was created with.
jint JNICALL getVersion(JNIEnv*) { return JNI_VERSION_1_8; }

jclass JNICALL findClass(JNIEnv*, const char* name) {
    noteCallWithPendingException("FindClass");
    std::string className = nameText(name);
    bool found = classExists(className);
    // Recorded before the exception is raised, so the lookup comes first in the record.
    recordEvent("findclass " + recordBytes(name) + (found ? " found" : " null"));
    if (!found) {
        throwNew("java/lang/NoClassDefFoundError", utf16FromUtf8(className));
        return nullptr;
    }
    return refAs<jclass>(classObject(className));
}

jclass JNICALL getObjectClass(JNIEnv*, jobject ref) {
    FakeObject* object = objectOf(ref, "GetObjectClass");
    if (!object) return nullptr;
    // A class object's className names the class it stands for, so without this case the class of
    // a class would be itself.
    return refAs<jclass>(classObject(object->kind == ObjectKind::Class ? "java/lang/Class" : object->className));
}

jboolean JNICALL isSameObject(JNIEnv*, jobject first, jobject second) {
    // Compares the objects behind the references, so a local and a global reference to one object
    // are the same.
    return objectOf(first, "IsSameObject") == objectOf(second, "IsSameObject") ? JNI_TRUE : JNI_FALSE;
}

jmethodID lookUpMethod(const char* function, jclass cls, const char* name, const char* signature,
                       bool isStatic) {
    noteCallWithPendingException(function);
    FakeObject* classRef = objectOf(cls, function);
    std::string event = std::string(isStatic ? "getstaticmethodid " : "getmethodid ");
    // Without a class the lookup returns null and raises no exception.
    if (!classRef || classRef->kind != ObjectKind::Class) {
        recordEvent(event + "<no class> " + recordBytes(name) + recordBytes(signature) + " null");
        return nullptr;
    }
    const std::string& className = classRef->className;
    std::string methodName = nameText(name);
    bool found = methodExists(className, methodName, nameText(signature), isStatic);
    recordEvent(event + className + "." + recordBytes(name) + recordBytes(signature) +
                (found ? " found" : " null"));
    if (found) return idOf(methodId(className, methodName, nameText(signature), isStatic));
    // In this mode a missing static main gives null with nothing pending. Any other missing
    // method, or an instance lookup of "main", still raises NoSuchMethodError.
    bool silently = isStatic && methodName == "main" &&
                    standinConfig().mainMethod == MainMethodMode::MissingSilently;
    if (!silently) throwNew("java/lang/NoSuchMethodError", utf16FromUtf8(methodName));
    return nullptr;
}

jmethodID JNICALL getMethodId(JNIEnv*, jclass cls, const char* name, const char* signature) {
    return lookUpMethod("GetMethodID", cls, name, signature, false);
}

jmethodID JNICALL getStaticMethodId(JNIEnv*, jclass cls, const char* name, const char* signature) {
    return lookUpMethod("GetStaticMethodID", cls, name, signature, true);
}

}  // namespace

void installClassFunctions(JNINativeInterface_& table) {
    table.GetVersion = getVersion;
    table.FindClass = findClass;
    table.GetObjectClass = getObjectClass;
    table.IsSameObject = isSameObject;
    table.GetMethodID = getMethodId;
    table.GetStaticMethodID = getStaticMethodId;
}
