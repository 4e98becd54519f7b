/*
 * Compares front to back; an empty list gives -1 without any comparison.
 */
#include "launcher/find_argument.h"

int findArgument(const std::vector<std::wstring>& list, const std::wstring& text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return static_cast<int>(i);
    return -1;
}
