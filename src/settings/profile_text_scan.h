#pragma once
// Which names a settings file's bytes could hold at all, judged from one
// read of the file instead of one profile read per name: a profile read
// opens the file every time. The judgement errs only towards "could": a
// name it rules out is one that no profile read of the file could find,
// whatever encoding or case rules the system applies.
#include <cstddef>
#include <string>

class ProfileTextScan {
public:
    ProfileTextScan() = default;
    // The file's bytes as they are on disk.
    ProfileTextScan(const unsigned char* bytes, std::size_t size);

    // False when the bytes cannot be judged: text in UTF-16 without a byte
    // order mark. Then every name could be held.
    bool judged() const { return isJudged; }

    // Whether a section or key of this name could be found in the file. The
    // profile functions trim the names they are given and compare them
    // without regard to case; a name beyond printable ASCII always could.
    bool mayHold(const std::wstring& name) const;

    // Whether the bytes alone tell what a profile read of the key gives:
    // only for a text of printable ASCII lines (ended by a line feed, or a
    // carriage return and a line feed) in which the section heads at most
    // one part and the key is named at most once in it, its value without
    // quotes and its line without blanks at either end; names asked must be
    // printable ASCII without blanks at their ends. Then `value` is that
    // value, or empty when the section or the key is absent. Anything else
    // the profile functions might read their own way is left to them.
    bool knownValue(const std::wstring& section, const std::wstring& key, std::wstring& value) const;

private:
    bool isJudged = false;
    bool isPlain = false;
    // One symbol per character of the text: printable ASCII as it stands,
    // a line feed (a carriage return before it is dropped), or one for
    // every other character, which might fold to one ASCII letter or be
    // passed over by the system's comparison. Wide, as the launcher's other
    // texts are: one string type in the image.
    std::wstring symbols;
};
