#include "brand/dialog_template.h"

namespace {

bool refuse(std::string& error, const char* why) {
    error = why;
    return false;
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool u16(std::uint32_t& value) {
        if (at_ + 2 > bytes_.size()) return false;
        value = static_cast<unsigned char>(bytes_[at_]) | static_cast<unsigned char>(bytes_[at_ + 1]) << 8;
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& value) {
        std::uint32_t low, high;
        if (!u16(low) || !u16(high)) return false;
        value = low | high << 16;
        return true;
    }
    bool skip(size_t count) {
        if (at_ + count > bytes_.size()) return false;
        at_ += count;
        return true;
    }
    bool text(std::u16string& out) {
        out.clear();
        for (std::uint32_t c; u16(c);) {
            if (c == 0) return true;
            out += static_cast<char16_t>(c);
        }
        return false;
    }
    // A name or an ordinal (0xFFFF and a 16-bit number).
    bool nameOrOrdinal(bool& isText, std::u16string& out) {
        std::uint32_t first;
        if (at_ + 2 > bytes_.size()) return false;
        first = static_cast<unsigned char>(bytes_[at_]) | static_cast<unsigned char>(bytes_[at_ + 1]) << 8;
        if (first == 0xFFFF) {
            isText = false;
            out.clear();
            return skip(4);
        }
        isText = true;
        return text(out);
    }
    void align4() { at_ = (at_ + 3) & ~size_t(3); }
    size_t at() const { return at_; }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

void putText(std::string& out, const std::u16string& text) {
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    out += std::string(2, '\0');
}

// The template's bytes around its texts, to put it together again.
struct Layout {
    std::string prefix;       // up to the caption
    std::string afterCaption;  // the font, up to the first item
    struct Item {
        std::string head;   // from the item's 4-byte boundary up to its title
        std::string title;  // the title's bytes as they are
        std::string tail;   // its creation data
    };
    std::vector<Item> items;
    std::string rest;  // whatever follows the last item
};

bool parse(const std::string& bytes, DialogTemplate& dialog, Layout& layout, std::string& error) {
    Reader r(bytes);
    std::uint32_t version, signature, helpId, exStyle, style, count, x, y, cx, cy;
    if (!r.u16(version) || !r.u16(signature) || version != 1 || signature != 0xFFFF)
        return refuse(error, "the dialog is not an extended dialog template");
    if (!r.u32(helpId) || !r.u32(exStyle) || !r.u32(style) || !r.u16(count) || !r.u16(x) || !r.u16(y) ||
        !r.u16(cx) || !r.u16(cy))
        return refuse(error, "the dialog template is cut short");
    bool isText;
    std::u16string ignored;
    if (!r.nameOrOrdinal(isText, ignored) || !r.nameOrOrdinal(isText, ignored))  // menu, class
        return refuse(error, "the dialog template is cut short");
    size_t captionStart = r.at();
    if (!r.text(dialog.caption)) return refuse(error, "the dialog template is cut short");
    size_t captionEnd = r.at();
    const std::uint32_t kSetFont = 0x40;
    if (style & kSetFont) {
        std::uint32_t pointSize, weight, italicCharset;
        std::u16string face;
        if (!r.u16(pointSize) || !r.u16(weight) || !r.u16(italicCharset) || !r.text(face))
            return refuse(error, "the dialog template is cut short");
    }
    layout.prefix = bytes.substr(0, captionStart);
    layout.afterCaption = bytes.substr(captionEnd, r.at() - captionEnd);
    dialog.items.clear();
    layout.items.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        r.align4();
        size_t start = r.at();
        DialogItem item;
        std::uint32_t extra;
        if (!r.u32(helpId) || !r.u32(exStyle) || !r.u32(style) || !r.u16(x) || !r.u16(y) || !r.u16(cx) ||
            !r.u16(cy) || !r.u32(item.id) || !r.nameOrOrdinal(isText, ignored))
            return refuse(error, "a dialog item is cut short");
        size_t titleStart = r.at();
        if (!r.nameOrOrdinal(item.textTitle, item.title)) return refuse(error, "a dialog item is cut short");
        size_t titleEnd = r.at();
        if (!r.u16(extra) || !r.skip(extra)) return refuse(error, "a dialog item is cut short");
        layout.items.push_back({bytes.substr(start, titleStart - start), bytes.substr(titleStart, titleEnd - titleStart),
                                bytes.substr(titleEnd, r.at() - titleEnd)});
        dialog.items.push_back(item);
    }
    layout.rest = bytes.substr(r.at());
    return true;
}

}  // namespace

bool readDialogTemplate(const std::string& bytes, DialogTemplate& dialog, std::string& error) {
    Layout layout;
    return parse(bytes, dialog, layout, error);
}

bool rewriteDialogTemplate(const std::string& bytes, const DialogTemplate& dialog, std::string& result,
                           std::string& error) {
    DialogTemplate old;
    Layout layout;
    if (!parse(bytes, old, layout, error)) return false;
    if (old.items.size() != dialog.items.size()) return refuse(error, "the dialog has another number of items");
    result = layout.prefix;
    putText(result, dialog.caption);
    result += layout.afterCaption;
    for (size_t i = 0; i < layout.items.size(); ++i) {
        result += std::string((4 - result.size() % 4) % 4, '\0');
        result += layout.items[i].head;
        if (old.items[i].textTitle)
            putText(result, dialog.items[i].title);
        else
            result += layout.items[i].title;
        result += layout.items[i].tail;
    }
    result += layout.rest;
    DialogTemplate check;
    return readDialogTemplate(result, check, error);
}

bool readStringBlock(const std::string& bytes, std::uint16_t block,
                     std::vector<std::pair<std::uint16_t, std::u16string>>& strings, std::string& error) {
    Reader r(bytes);
    strings.clear();
    for (unsigned i = 0; i < 16; ++i) {
        std::uint32_t length, c;
        if (!r.u16(length)) return refuse(error, "the string table block is cut short");
        std::u16string text;
        for (std::uint32_t k = 0; k < length; ++k) {
            if (!r.u16(c)) return refuse(error, "the string table block is cut short");
            text += static_cast<char16_t>(c);
        }
        if (!text.empty()) strings.push_back({static_cast<std::uint16_t>((block - 1) * 16 + i), text});
    }
    return true;
}

std::string buildStringBlock(const std::u16string texts[16]) {
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += static_cast<char>(texts[i].size() & 0xFF);
        out += static_cast<char>(texts[i].size() >> 8);
        for (char16_t c : texts[i]) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
    }
    return out;
}
