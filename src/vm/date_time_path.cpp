/*
 * Replaces the date/time picture in a path with formatted text. expandDateTimeInPath first puts in
 * the milliseconds, then walks the picture with pictureElementEnd and hands each element to the
 * caller's formatter, gathering the results. If one element fails or the text grows too long, the
 * whole picture goes in as text instead.
 */
#include "vm/date_time_path.h"

#include <cwchar>

#include "messages/message_format.h"

bool splitDateTimePicture(const std::wstring& path, std::wstring& before, std::wstring& picture,
                          std::wstring& after) {
    size_t first = path.find(L'%');
    if (first == std::wstring::npos) return false;
    size_t last = path.rfind(L'%');
    before = path.substr(0, first);
    // With a single "%" first equals last, and last - first - 1 would wrap round to a huge length.
    picture = path.substr(first + 1, last > first ? last - first - 1 : 0);
    after = path.substr(last + 1);
    return true;
}

std::wstring withMilliseconds(const std::wstring& picture, unsigned milliseconds) {
    std::wstring result;
    for (wchar_t c : picture) {
        if (c == L'L') {
            result += decimalText(static_cast<int32_t>(milliseconds));
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

// Date letters first, then time letters.
const wchar_t kPictureLetters[] = L"dMyghHmst";
// Indexes 0 to 3 (d M y g) are dates; h, at index 4, is the first time letter.
const size_t kDateLetters = 4;

// Where the letter stands in kPictureLetters; npos for any other character.
size_t letterIndex(wchar_t c) {
    // wcschr also finds the terminating zero, so a zero character must be kept from counting as a
    // letter.
    const wchar_t* letter = c != 0 ? std::wcschr(kPictureLetters, c) : nullptr;
    return letter != nullptr ? letter - kPictureLetters : std::wstring::npos;
}

}  // namespace

size_t pictureElementEnd(const std::wstring& picture, size_t start, bool& time) {
    size_t letter = letterIndex(picture[start]);
    // Also true for text, because npos is larger than any index.
    time = letter >= kDateLetters;
    size_t end = start + 1;
    if (letter != std::wstring::npos) {
        while (end < picture.size() && picture[end] == picture[start]) ++end;
        return end;
    }
    bool quoted = picture[start] == L'\'';
    // Letters inside quotes do not end the text. "yyyy-MM" gives "yyyy", "-" and "MM", while "'at'
    // HH" gives "'at' " and "HH".
    for (; end < picture.size(); ++end) {
        if (picture[end] == L'\'') quoted = !quoted;
        else if (!quoted && letterIndex(picture[end]) != std::wstring::npos) break;
    }
    return end;
}

std::wstring expandDateTimeInPath(const std::wstring& path, unsigned milliseconds, PictureElementFormatter format,
                                  const void* moment) {
    size_t first = path.find(L'%');
    if (first == std::wstring::npos) return path;
    size_t last = path.rfind(L'%');
    std::wstring result(path, 0, first);
    if (last > first + 1) {
        std::wstring picture = withMilliseconds(path.substr(first + 1, last - first - 1), milliseconds);
        // The system's own formatting fails when its text does not fit the
        // buffer; a picture that long is never handed to it.
        bool formattable = picture.size() < kPictureBufferChars;
        std::wstring part;
        for (size_t start = 0, end; formattable && start < picture.size(); start = end) {
            bool time;
            end = pictureElementEnd(picture, start, time);
            formattable = format(picture.substr(start, end - start), time, moment, part);
            result += part;
        }
        // The limit counts only the formatted text, not the path before it. Erasing from `first`
        // also removes elements already formatted, so the picture is never left half done.
        if (!formattable || result.size() - first >= kPictureBufferChars) {
            result.erase(first);
            result += picture;
        }
    }
    result.append(path, last + 1, std::wstring::npos);
    return result;
}
