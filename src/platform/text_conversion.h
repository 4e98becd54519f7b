#pragma once
// Conversions between the launcher's UTF-16 texts and narrow code-page texts.
#include <string>

std::string toCodePage(const std::wstring& text, unsigned codePage);
std::wstring fromCodePage(const std::string& text, unsigned codePage);
// The code page of the calling thread: what VM options, JNI names and
// passphrases are narrowed to.
std::string toThreadCodePage(const std::wstring& text);
