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

private:
    bool isJudged = false;
    // One symbol per character of the text: printable ASCII in lower case,
    // a line feed, or one for every other character, which might fold to
    // one ASCII letter or be passed over by the system's comparison. Wide,
    // as the launcher's other texts are: one string type in the image.
    std::wstring symbols;
};
