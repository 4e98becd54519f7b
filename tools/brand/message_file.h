#pragma once
// A file of the launcher's texts in one language (messages/de.txt and the
// like; messages/README.md describes the format): the string table's texts
// and the captions and item titles of dialogs 201 and 231.
#include <cstdint>
#include <map>
#include <string>

struct MessageFile {
    std::uint16_t language = 0;  // a Windows language id, 0x0407 for German
    // "string 202", "dialog 201 caption", "dialog 231 item 7" and the texts, UTF-16.
    std::map<std::string, std::u16string> texts;
};

// False with the reason (and the line) for a file that breaks the format:
// no or a repeated language line, a line that is neither a comment nor an
// entry, a key given twice, an escape other than \n and \\, text that is
// not UTF-8 or holds a control character other than a line break, a string
// longer than a string resource holds (65,535 UTF-16 units).
bool parseMessageFile(const std::string& utf8, MessageFile& file, std::string& error);

// Whether `other` can stand in for `reference`: the same keys, none missing
// or unknown, and in each text the same placeholders (%s, %d) in the same
// order.
bool matchesMessageFile(const MessageFile& reference, const MessageFile& other, std::string& error);
