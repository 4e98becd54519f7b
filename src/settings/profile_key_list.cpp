/*
 * Cuts the list at each NUL and skips empty names, so "a\0b\0\0" with count 5 gives "a" and "b".
 */
#include "settings/profile_key_list.h"

void splitNameList(const wchar_t* list, std::size_t count, std::vector<std::wstring>& names) {
    names.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i] == L'\0') {
            if (i > start) names.emplace_back(list + start, i - start);
            start = i + 1;
        }
    }
    if (start < count) names.emplace_back(list + start, count - start);
}
