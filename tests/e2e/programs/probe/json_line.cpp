/*
 * Builds a JSON object member by member as UTF-8 text and writes it to standard output as one
 * line. Each field overload has name() place the comma and key in body_, then appends the encoded
 * value; object() adds the braces, so body_ never holds them. emit() hands that text to emitLine,
 * which inserts the time as the first member.
 */
#include "json_line.h"

#include <windows.h>

namespace {
std::string utf8(const std::wstring& text) {
    // A length of zero makes WideCharToMultiByte fail, so empty text returns early. The first call
    // below only measures; with an explicit length no terminator is counted.
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr,
                        nullptr);
    return out;
}

const ULONGLONG probeStart = GetTickCount64();
}  // namespace

std::string jsonString(const std::wstring& text) {
    std::string out = "\"";
    for (char c : utf8(text)) {
        // Bytes of a multi-byte character are 0x80 or above; as signed chars they would be
        // negative and wrongly pass the test for control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20) {
            char escaped[8];
            wsprintfA(escaped, "\\u%04x", u);
            out += escaped;
        } else out += c;
    }
    return out + "\"";
}

void JsonLine::name(const char* name) {
    // The key is written without escaping, so it must be plain text free of quotes and
    // backslashes.
    if (!body_.empty()) body_ += ',';
    body_ += '"';
    body_ += name;
    body_ += "\":";
}

JsonLine& JsonLine::field(const char* name, const std::wstring& text) {
    this->name(name);
    body_ += jsonString(text);
    return *this;
}

JsonLine& JsonLine::field(const char* name, const char* text) {
    std::wstring wide;
    for (const char* p = text; *p; ++p) wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return field(name, wide);
}

JsonLine& JsonLine::field(const char* name, std::uint64_t number) {
    this->name(name);
    body_ += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::field(const char* name, bool flag) {
    this->name(name);
    body_ += flag ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::raw(const char* name, const std::string& json) {
    this->name(name);
    body_ += json;
    return *this;
}

void JsonLine::emit() const { emitLine(object()); }

// The text must start with its opening brace, which substr(1) drops: {"a":1} becomes
// {"t":5,"a":1}, while {} has size 2 and becomes {"t":5} without a comma.
void emitLine(const std::string& json) {
    // Every record says when it happened (milliseconds since the probe
    // started), which shows where a slow run lost its time.
    std::string line = "{\"t\":" + std::to_string(GetTickCount64() - probeStart) + (json.size() > 2 ? "," : "") +
                       json.substr(1) + "\n";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    // Unbuffered: each record reaches the pipe before the probe acts on it.
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
