// The mingw headers' snprintf and swprintf (std::to_string's and
// std::to_wstring's too) call mingw's own formatter, which lives in a
// library this target lacks. msvcrt's cannot stand in under the arm64 Wine
// here: built as a Linux library, its functions take a va_list of the Linux
// calling convention, not the char pointer of Windows on ARM's. The rig's
// programs format only numbers, characters and strings, which this does.
#include <cstdarg>
#include <cstddef>
#include <cstdlib>

namespace {

template <typename Char>
class Output {
public:
    Output(Char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    void put(Char c) {
        if (written_ + 1 < size_) buffer_[written_] = c;
        ++written_;
    }
    int finish() {
        if (size_ > 0) buffer_[written_ < size_ ? written_ : size_ - 1] = Char(0);
        return int(written_);
    }

private:
    Char* buffer_;
    std::size_t size_;
    std::size_t written_ = 0;
};

struct Conversion {
    bool left = false, zero = false, plus = false, space = false;
    int width = 0, precision = -1;
    int longs = 0;  // l, ll (I64, j and z count as ll)
};

template <typename Char>
void padded(Output<Char>& out, const Conversion& conv, const char* text, int length, bool numeric) {
    int pad = conv.width > length ? conv.width - length : 0;
    bool zeros = numeric && conv.zero && !conv.left;
    int at = 0;
    if (zeros && length > 0 && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) out.put(Char(text[at++]));
    if (!conv.left)
        for (int i = 0; i < pad; ++i) out.put(Char(zeros ? '0' : ' '));
    for (; at < length; ++at) out.put(Char(static_cast<unsigned char>(text[at])));
    if (conv.left)
        for (int i = 0; i < pad; ++i) out.put(Char(' '));
}

int integerText(char* text, unsigned long long magnitude, bool negative, unsigned base, bool upper,
                const Conversion& conv) {
    char digits[32];
    int count = 0;
    const char* figures = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = figures[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    int length = 0;
    if (negative) text[length++] = '-';
    else if (conv.plus) text[length++] = '+';
    else if (conv.space) text[length++] = ' ';
    for (int i = count; i < conv.precision && length < 60; ++i) text[length++] = '0';
    while (count > 0) text[length++] = digits[--count];
    return length;
}

// %g with its precision: msvcrt's _gcvt gives the digits (it takes no
// va_list); C's form drops a trailing point and writes at least two, not
// three, exponent digits.
int floatingText(char* text, double value, const Conversion& conv) {
    int digits = conv.precision < 0 ? 6 : conv.precision == 0 ? 1 : conv.precision > 17 ? 17 : conv.precision;
    char raw[64];
    _gcvt(value, digits, raw);
    int length = 0;
    const char* c = raw;
    for (; *c != '\0' && *c != 'e'; ++c) text[length++] = *c;
    if (length > 0 && text[length - 1] == '.') --length;
    if (*c == 'e') {
        text[length++] = *c++;
        if (*c == '+' || *c == '-') text[length++] = *c++;
        while (*c == '0' && c[1] != '\0' && c[2] != '\0') ++c;
        while (*c != '\0') text[length++] = *c++;
    }
    return length;
}

template <typename Char>
int format(Char* buffer, std::size_t size, const Char* f, va_list arguments) {
    Output<Char> out(buffer, size);
    for (; *f != Char(0); ++f) {
        if (*f != Char('%')) {
            out.put(*f);
            continue;
        }
        Conversion conv;
        for (++f;; ++f) {
            if (*f == Char('-')) conv.left = true;
            else if (*f == Char('0')) conv.zero = true;
            else if (*f == Char('+')) conv.plus = true;
            else if (*f == Char(' ')) conv.space = true;
            else break;
        }
        if (*f == Char('*')) conv.width = va_arg(arguments, int), ++f;
        while (*f >= Char('0') && *f <= Char('9')) conv.width = conv.width * 10 + int(*f++ - Char('0'));
        if (*f == Char('.')) {
            conv.precision = 0;
            ++f;
            if (*f == Char('*')) conv.precision = va_arg(arguments, int), ++f;
            while (*f >= Char('0') && *f <= Char('9')) conv.precision = conv.precision * 10 + int(*f++ - Char('0'));
        }
        for (;; ++f) {
            if (*f == Char('l')) ++conv.longs;
            else if (*f == Char('z') || *f == Char('j') || *f == Char('t')) conv.longs = 2;
            else if (*f == Char('I') && f[1] == Char('6') && f[2] == Char('4')) conv.longs = 2, f += 2;
            else if (*f == Char('h') || *f == Char('L')) continue;
            else break;
        }
        char text[64];
        int length = 0;
        switch (*f) {
        case Char('d'):
        case Char('i'): {
            long long value = conv.longs >= 2 ? va_arg(arguments, long long)
                                              : conv.longs == 1 ? va_arg(arguments, long) : va_arg(arguments, int);
            bool negative = value < 0;
            length = integerText(text, negative ? 0ull - (unsigned long long)value : (unsigned long long)value,
                                 negative, 10, false, conv);
            padded(out, conv, text, length, conv.precision < 0);
            break;
        }
        case Char('u'):
        case Char('x'):
        case Char('X'): {
            unsigned long long value = conv.longs >= 2 ? va_arg(arguments, unsigned long long)
                                       : conv.longs == 1 ? va_arg(arguments, unsigned long)
                                                         : va_arg(arguments, unsigned);
            length = integerText(text, value, false, *f == Char('u') ? 10 : 16, *f == Char('X'), conv);
            padded(out, conv, text, length, conv.precision < 0);
            break;
        }
        case Char('g'):
            length = floatingText(text, va_arg(arguments, double), conv);
            padded(out, conv, text, length, true);
            break;
        case Char('c'):
            text[0] = char(va_arg(arguments, int));
            padded(out, conv, text, 1, false);
            break;
        case Char('s'): {
            // C's meaning: %s is narrow, %ls wide, in either function.
            int written = 0;
            if (conv.longs > 0) {
                const wchar_t* s = va_arg(arguments, const wchar_t*);
                for (; s != nullptr && *s != 0 && (conv.precision < 0 || written < conv.precision); ++s, ++written)
                    out.put(Char(*s));
            } else {
                const char* s = va_arg(arguments, const char*);
                for (; s != nullptr && *s != 0 && (conv.precision < 0 || written < conv.precision); ++s, ++written)
                    out.put(Char(static_cast<unsigned char>(*s)));
            }
            break;
        }
        case Char('%'):
            out.put(Char('%'));
            break;
        default:
            return -1;  // nothing the rig writes
        }
    }
    return out.finish();
}

}  // namespace

extern "C" int __mingw_vsnprintf(char* buffer, std::size_t size, const char* f, va_list arguments) {
    return format(buffer, size, f, arguments);
}

extern "C" int __mingw_vsnwprintf(wchar_t* buffer, std::size_t size, const wchar_t* f, va_list arguments) {
    return format(buffer, size, f, arguments);
}
