#include "launcher/instance_block.h"

#include <cstring>

#include "launcher/text_hash.h"
#include "vm/utf16_units.h"

// Where wide strings are UTF-16 (Windows) they go into and out of the block
// as they are; elsewhere through the UTF-16 conversion.
namespace {
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == sizeof(char16_t);

char16_t unitAt(const unsigned char* bytes, std::size_t offset) {
    return static_cast<char16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::wstring wideFromArea(const unsigned char* bytes, std::size_t count) {
    if constexpr (kWideIsUtf16) {
        std::wstring text(count, L'\0');
        for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<wchar_t>(unitAt(bytes, 2 * i));
        return text;
    } else {
        std::u16string units(count, u'\0');
        for (std::size_t i = 0; i < count; ++i) units[i] = unitAt(bytes, 2 * i);
        return wideFromUtf16(units.data(), count);
    }
}

template <typename Units>
unsigned char* putUnits(const Units& units, unsigned char* at) {
    for (auto unit : units) {
        *at++ = static_cast<unsigned char>(unit & 0xFF);
        *at++ = static_cast<unsigned char>((unit >> 8) & 0xFF);
    }
    return at;
}
}  // namespace

std::wstring instanceName(const std::wstring& modulePath) {
    std::wstring name = modulePath;
    for (wchar_t& c : name)
        if (c == L'\\') c = L'_';
    if (name.size() <= kLongestInstanceName) return name;
    // Too long for a registered message: the readable start of the name and
    // a hash of the whole path, the same for every start from that path.
    name.erase(kReadableNameChars);
    wchar_t hash[10] = L"_";
    putHexDigits(textHash(modulePath), hash + 1);
    return name += hash;
}

std::wstring channelObjectName(const std::wstring& instanceName, const wchar_t* suffix) {
    return instanceName + suffix;
}

std::size_t argumentListBytes(const std::vector<std::wstring>& arguments) {
    std::size_t bytes = 2;
    for (const std::wstring& argument : arguments) {
        if constexpr (kWideIsUtf16) bytes += 2 * argument.size() + 2;
        else bytes += 2 * utf16FromWide(argument).size() + 2;
    }
    return bytes;
}

bool writeArgumentArea(const std::vector<std::wstring>& arguments, unsigned char* area) {
    if (argumentListBytes(arguments) > kArgumentAreaBytes) return false;
    std::memset(area, 0, kArgumentAreaBytes);
    unsigned char* at = area;
    for (const std::wstring& argument : arguments) {
        if constexpr (kWideIsUtf16) at = putUnits(argument, at);
        else at = putUnits(utf16FromWide(argument), at);
        at += 2;  // the zero after the argument; the cleared area holds it
    }
    return true;
}

std::vector<std::wstring> readArgumentList(const unsigned char* block) {
    std::vector<std::wstring> list;
    std::size_t start = kArgumentAreaOffset;
    for (std::size_t offset = start; offset <= kArgumentScanLastOffset; offset += 2) {
        if (unitAt(block, offset) != 0) continue;
        list.push_back(wideFromArea(block + start, (offset - start) / 2));
        if (unitAt(block, offset + 2) == 0) return list;
        start = offset + 2;
    }
    return list;  // an unfinished string is dropped
}
