#include "vm/date_time_path_win.h"

#include "vm/date_time_path.h"

namespace {

using LocaleFormat = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, const wchar_t*, wchar_t*, int);

struct Moment {
    const SYSTEMTIME* time;
    LCID locale;
};

// One element at a time: its text (a number, a name, text shorter than the
// picture) always fits.
bool formatElement(const std::wstring& element, bool time, const void* moment, std::wstring& formatted) {
    const Moment& at = *static_cast<const Moment*>(moment);
    LocaleFormat format = time ? &GetTimeFormatW : &GetDateFormatW;
    wchar_t buffer[kPictureBufferChars];
    if (format(at.locale, 0, at.time, element.c_str(), buffer, kPictureBufferChars) == 0) return false;
    formatted.clear();
    formatted += buffer;
    return true;
}

}  // namespace

std::wstring expandDateTimeInPath(const std::wstring& path, const SYSTEMTIME& time, LCID locale) {
    Moment moment{&time, locale};
    return expandDateTimeInPath(path, time.wMilliseconds, &formatElement, &moment);
}
