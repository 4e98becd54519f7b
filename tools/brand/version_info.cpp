#include "brand/version_info.h"

namespace {

class Writer {
public:
    size_t begin(const std::u16string& key, std::uint16_t valueLength, std::uint16_t type) {
        size_t at = bytes_.size();
        put16(0);  // the length, once the block is complete
        put16(valueLength);
        put16(type);
        putText(key);
        align();
        return at;
    }
    void end(size_t at) {
        std::uint32_t length = static_cast<std::uint32_t>(bytes_.size() - at);
        bytes_[at] = static_cast<char>(length & 0xFF);
        bytes_[at + 1] = static_cast<char>(length >> 8);
    }
    void put16(std::uint32_t value) {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>((value >> 8) & 0xFF);
    }
    void put32(std::uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    }
    void putText(const std::u16string& text) {
        for (char16_t c : text) put16(c);
        put16(0);
    }
    void align() {
        while (bytes_.size() % 4 != 0) bytes_ += '\0';
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::uint32_t high(const FourPartVersion& v) { return std::uint32_t(v.parts[0]) << 16 | v.parts[1]; }
std::uint32_t low(const FourPartVersion& v) { return std::uint32_t(v.parts[2]) << 16 | v.parts[3]; }

}  // namespace

bool parseFourPartVersion(const std::string& text, FourPartVersion& version, std::string& error) {
    FourPartVersion parsed;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') break;
            ++at;
        }
        size_t start = at;
        std::uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6)
            value = value * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        if (at == start || value > 65535 || (at < text.size() && text[at] >= '0' && text[at] <= '9')) {
            error = "the version '" + text + "' is not four numbers from 0 to 65535 (A.B.C.D)";
            return false;
        }
        parsed.parts[part] = static_cast<std::uint16_t>(value);
        if (part == 3 && at == text.size()) {
            version = parsed;
            return true;
        }
    }
    error = "the version '" + text + "' is not four numbers from 0 to 65535 (A.B.C.D)";
    return false;
}

std::string buildVersionResource(const VersionTexts& texts) {
    Writer w;
    size_t root = w.begin(u"VS_VERSION_INFO", 52, 0);
    w.put32(0xFEEF04BDu);  // the fixed part's signature
    w.put32(0x00010000u);
    w.put32(high(texts.fileVersion));
    w.put32(low(texts.fileVersion));
    w.put32(high(texts.productVersion));
    w.put32(low(texts.productVersion));
    w.put32(0x3F);         // every file flag is defined
    w.put32(0);            // and none is set
    w.put32(0x00040004u);  // Windows NT, 32-bit Windows
    w.put32(1);            // an application
    w.put32(0);
    w.put32(0);
    w.put32(0);
    w.align();
    size_t stringInfo = w.begin(u"StringFileInfo", 0, 1);
    size_t table = w.begin(u"040704b0", 0, 1);
    for (const auto& entry : texts.strings) {
        w.align();
        size_t value = w.begin(entry.first, static_cast<std::uint16_t>(entry.second.size() + 1), 1);
        w.putText(entry.second);
        w.end(value);
    }
    w.end(table);
    w.end(stringInfo);
    w.align();
    size_t varInfo = w.begin(u"VarFileInfo", 0, 1);
    size_t translation = w.begin(u"Translation", 4, 0);
    w.put16(0x0407);
    w.put16(1200);
    w.end(translation);
    w.end(varInfo);
    w.end(root);
    return w.bytes();
}
