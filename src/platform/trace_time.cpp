/*
 * Builds the timestamp from a table of fields, which passes over the weekday at index 2.
 */
#include "platform/trace.h"

std::wstring traceTimestamp(const unsigned short fields[8]) {
    // Field index, digits, the character after it.
    static const unsigned char kLayout[][3] = {{0, 4, '-'}, {1, 2, '-'}, {3, 2, ' '}, {4, 2, ':'},
                                               {5, 2, ':'}, {6, 2, '.'}, {7, 3, ' '}};
    std::wstring out;
    for (const auto& field : kLayout) {
        unsigned value = fields[field[0]];
        wchar_t digits[4];
        // Taken from the right, which pads with zeros: month 3 in two digits becomes 03. Higher
        // digits that do not fit are dropped.
        for (int i = field[1]; i-- > 0; value /= 10) digits[i] = static_cast<wchar_t>(L'0' + value % 10);
        out.append(digits, field[1]);
        out += static_cast<wchar_t>(field[2]);
    }
    return out;
}
