/*
 * Replaces only those entries of a path list that fail the check, and copies the rest in order.
 */
#include "vm/code_page_paths.h"

std::wstring withCarriablePaths(const std::wstring& list, TextCheck carried, PathMapping shortForm) {
    if (carried(list)) return list;  // the usual case: one check for the whole list
    std::wstring result;
    result.reserve(list.size());
    size_t start = 0;
    for (;;) {
        size_t end = list.find(L';', start);
        std::wstring entry = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        result += entry.empty() || carried(entry) ? entry : shortForm(entry);
        // Tested before the separator is added, so "a;;b" keeps both semicolons and gains none.
        if (end == std::wstring::npos) return result;
        result += L';';
        start = end + 1;
    }
}
