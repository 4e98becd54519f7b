#pragma once
// Reading a settings text file for embedding: UTF-8 with or without a byte
// order mark, or UTF-16LE with one; line ends become CR LF, as the launcher
// expects of its settings text.
#include <string>

// The file's bytes as UTF-16 text without the byte order mark. On failure
// `error` says what is wrong (and where, for bad UTF-8) and `text` is empty.
bool decodeSettingsFile(const std::string& bytes, std::u16string& text, std::string& error);

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
// On failure `errorOffset` is the byte offset of the first bad sequence.
bool utf8ToUtf16(const std::string& bytes, std::u16string& text, std::size_t& errorOffset);

// LF alone and CR alone become CR LF; CR LF stays.
std::u16string withCrLfLineEnds(const std::u16string& text);
