#pragma once
// One JSON object per output line, written in UTF-8 and flushed at once so
// that the reader on the Linux side sees each record as it happens.
#include <cstdint>
#include <string>

class JsonLine {
public:
    JsonLine& field(const char* name, const std::wstring& text);
    JsonLine& field(const char* name, const char* text);
    JsonLine& field(const char* name, std::uint64_t number);
    JsonLine& field(const char* name, bool flag);
    // Raw JSON (an array or object built with JsonLine::object).
    JsonLine& raw(const char* name, const std::string& json);

    // The object's text without a line end, for nesting.
    std::string object() const { return "{" + body_ + "}"; }
    // Writes the object and a line feed to standard output.
    void emit() const;

private:
    void name(const char* name);
    std::string body_;
};

std::string jsonString(const std::wstring& text);
// Writes one finished JSON object as a line to standard output.
void emitLine(const std::string& json);
