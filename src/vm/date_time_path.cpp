#include "vm/date_time_path.h"

#include "messages/message_format.h"

bool splitDateTimePicture(const std::wstring& path, std::wstring& before, std::wstring& picture,
                          std::wstring& after) {
    size_t first = path.find(L'%');
    if (first == std::wstring::npos) return false;
    size_t last = path.rfind(L'%');
    before = path.substr(0, first);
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

std::wstring expandDateTimeInPath(const std::wstring& path, unsigned milliseconds, PictureFormatter format,
                                  const void* moment) {
    size_t first = path.find(L'%');
    if (first == std::wstring::npos) return path;
    size_t last = path.rfind(L'%');
    std::wstring result(path, 0, first);
    if (last > first + 1) result += format(withMilliseconds(path.substr(first + 1, last - first - 1), milliseconds), moment);
    result.append(path, last + 1, std::wstring::npos);
    return result;
}
