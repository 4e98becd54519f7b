/*
 * Carries text between wide strings and Java strings as UTF-16 units, so neither direction goes
 * through modified UTF-8. A failing JNI call yields null or an empty text and leaves its exception
 * pending for the caller.
 */
#include "vm/java_strings.h"

#include "vm/utf16_units.h"

jstring newJavaString(JNIEnv* env, const std::wstring& text) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jstring result = nullptr;
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([C)V");
    if (constructor != nullptr) {
        std::u16string units = utf16FromWide(text);
        jsize length = static_cast<jsize>(units.size());
        jcharArray chars = env->NewCharArray(length);
        if (chars != nullptr) {
            env->SetCharArrayRegion(chars, 0, length, reinterpret_cast<const jchar*>(units.data()));
            if (!env->ExceptionCheck()) result = static_cast<jstring>(env->NewObject(stringClass, constructor, chars));
            // Reached with or without a pending exception: DeleteLocalRef is among the few JNI
            // calls allowed then.
            env->DeleteLocalRef(chars);
        }
    }
    env->DeleteLocalRef(stringClass);
    return result;
}

std::wstring javaStringText(JNIEnv* env, jstring text) {
    if (text == nullptr) return std::wstring();
    // The characters from GetStringChars need not end in a null, so this length bounds the copy.
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) return std::wstring();
    std::wstring result = wideFromUtf16(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return result;
}
