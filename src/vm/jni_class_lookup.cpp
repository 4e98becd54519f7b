#include "vm/jni_class_lookup.h"

#include "vm/java_strings.h"

jclass findClassNamed(JNIEnv* env, const std::wstring& className) {
    jstring name = newJavaString(env, className);
    if (name == nullptr) return nullptr;
    const char* characters = env->GetStringUTFChars(name, nullptr);
    if (characters == nullptr) return nullptr;
    jclass found = env->FindClass(characters);
    env->ReleaseStringUTFChars(name, characters);
    return found;
}
