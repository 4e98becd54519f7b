#include "vm/date_time_path_win.h"

#include "vm/date_time_path.h"

namespace {

// A picture the locale functions cannot format stays as it was.
std::wstring formatPicture(const std::wstring& picture, const void* moment) {
    const SYSTEMTIME* time = static_cast<const SYSTEMTIME*>(moment);
    wchar_t timeFormatted[260];
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, time, picture.c_str(), timeFormatted, 260) == 0) return picture;
    wchar_t dateFormatted[260];
    if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, time, timeFormatted, dateFormatted, 260) == 0) return timeFormatted;
    return dateFormatted;
}

}  // namespace

std::wstring expandDateTimeInPath(const std::wstring& path, const SYSTEMTIME& time) {
    return expandDateTimeInPath(path, time.wMilliseconds, &formatPicture, &time);
}
