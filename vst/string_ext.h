// string_ext: the library string.
//
// A std::basic_string with printf-style formatting into itself, a way to
// trim it after its storage was written directly, and a left substring.
// It adds no data members, so it converts freely to and from the standard
// string.
//
// Formatting never writes past the string: formatLength() gives the first
// estimate the string is sized to, and when the formatted text turns out
// longer, the string grows to the exact length and the text is formatted
// again. The format must always be the program's own text, never outside
// input (it is a printf format).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

// printf format checking of the callers' formats. clang refuses the
// attribute on a parameter whose type depends on the template argument.
#if defined(__GNUC__) && !defined(__clang__)
#define STRING_EXT_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define STRING_EXT_PRINTF(fmt, first)
#endif

template <class T>
class string_ext : public std::basic_string<T>
{
public:
    using base_type = std::basic_string<T>;
    using base_type::base_type;

    string_ext() = default;
    string_ext(const string_ext&) = default;
    string_ext(string_ext&&) = default;
    string_ext(const base_type& s) : base_type(s) {}
    string_ext(base_type&& s) : base_type(std::move(s)) {}

    string_ext& operator=(const string_ext&) = default;
    string_ext& operator=(string_ext&&) = default;
    string_ext& operator=(const base_type& s) { base_type::operator=(s); return *this; }
    string_ext& operator=(base_type&& s) { base_type::operator=(std::move(s)); return *this; }
    string_ext& operator=(const T* s) { base_type::operator=(s); return *this; }
    string_ext& operator=(T c) { base_type::operator=(c); return *this; }

    // Formats the arguments into the string, replacing its contents.
    // Returns the C library's count (negative on an encoding error, in
    // which case the string is left empty).
    int sprintf(const T* format, ...) STRING_EXT_PRINTF(2, 3)
    {
        va_list args;
        va_start(args, format);
        int n = vsprintf(format, args);
        va_end(args);
        return n;
    }

    int vsprintf(const T* format, va_list args) STRING_EXT_PRINTF(2, 0)
    {
        unsigned int estimate = formatLength(format, args);
        this->resize(estimate);

        va_list copy;
        va_copy(copy, args);
        // The string's storage holds size()+1 characters, the last one being
        // the terminator, which vsnprintf may overwrite with another NUL.
        int n = std::vsnprintf(&(*this)[0], static_cast<size_t>(estimate) + 1, format, copy);
        va_end(copy);

        if (n < 0) {
            this->clear();
            return n;
        }
        if (static_cast<unsigned int>(n) > estimate) {
            this->resize(static_cast<size_t>(n));
            va_copy(copy, args);
            std::vsnprintf(&(*this)[0], static_cast<size_t>(n) + 1, format, copy);
            va_end(copy);
        }
        releaseBuffer();
        return n;
    }

    // The estimate of the formatted length that vsprintf sizes the string
    // to first. It walks a private copy of the argument list; args itself
    // is left unconsumed. Sums wrap as unsigned 32-bit values.
    unsigned int formatLength(const T* format, va_list args) const
    {
        va_list ap;
        va_copy(ap, args);
        unsigned int total = 0;
        const T* p = format;
        while (p && *p) {
            if (*p != '%') {
                ++total;
                ++p;
                continue;
            }
            ++p;
            if (*p == '%') {
                ++p;
                continue;
            }

            unsigned int width = 0;
            unsigned int precision = 0;
            bool haveWidth = false;
            bool havePrecision = false;

            // Flags.
            for (;; ++p) {
                if (*p == '*') {
                    int w = va_arg(ap, int);
                    // A negative width means left-justified with |w|.
                    width = w < 0 ? 0u - static_cast<unsigned int>(w) : static_cast<unsigned int>(w);
                    haveWidth = true;
                } else if (*p == '+' || *p == '-' || *p == '0' || *p == ' ' || *p == '\'' || *p == 'I') {
                    // The C library's grouping (') and locale digit (I) flags
                    // change the text, not the argument taken.
                } else if (*p == '#') {
                    total += 2;
                } else {
                    break;
                }
            }

            // Width.
            if (!haveWidth) {
                width = 0;
                while (*p >= '0' && *p <= '9') {
                    width = width * 10u + static_cast<unsigned int>(*p - '0');
                    ++p;
                }
            }

            bool skipPrecision = (*p == 0) || (static_cast<unsigned int>(*p) >= 128u);
            if (!skipPrecision && *p == '.') {
                ++p;
                if (*p == '*') {
                    int prec = va_arg(ap, int);
                    // A negative precision is taken as if none were given.
                    if (prec >= 0) {
                        precision = static_cast<unsigned int>(prec);
                        havePrecision = true;
                    }
                    ++p;
                } else {
                    precision = 0;
                    havePrecision = true;
                    while (*p >= '0' && *p <= '9') {
                        precision = precision * 10u + static_cast<unsigned int>(*p - '0');
                        ++p;
                    }
                }
            }

            // Length modifier: the ones the C library knows, so that the
            // argument of the right size is taken off the list.
            Size size = kDefault;
            switch (*p) {
            case 'h':
                ++p;
                if (*p == 'h') { ++p; size = kChar; } else size = kShort;
                break;
            case 'l':
                ++p;
                if (*p == 'l') { ++p; size = kLongLong; } else size = kLong;
                break;
            case 'q': ++p; size = kLongLong; break;
            case 'L': ++p; size = kLongDouble; break;
            case 'j': ++p; size = kIntMax; break;
            case 'z': ++p; size = kSize; break;
            case 't': ++p; size = kPtrDiff; break;
            case 'N':
                // Old near-pointer modifier: skipped. 'F' is the C99
                // conversion, not the old far-pointer modifier.
                ++p;
                break;
            default: break;
            }

            const T conversion = *p;
            if (conversion == 0)
                break;
            ++p;

            switch (conversion) {
            case 'c':
            case 'C':
                if (size == kLong || conversion == 'C')
                    (void)va_arg(ap, wint_t);
                else
                    (void)va_arg(ap, int);
                total += 1;
                break;
            case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
                takeInteger(ap, size);
                total += maxOf32(width + precision);
                break;
            case 'p':
                (void)va_arg(ap, void*);
                total += maxOf32(width + precision);
                break;
            case 'e': case 'f': case 'g': case 'G':
                takeFloating(ap, size);
                total += maxOf32(width + precision);
                break;
            case 'E': case 'F': case 'a': case 'A':
                // Counted as nothing; formatting finds their real length.
                takeFloating(ap, size);
                break;
            case 's':
            case 'S': {
                unsigned int length;
                if (conversion == 'S' || size == kLong) {
                    const wchar_t* ws = va_arg(ap, const wchar_t*);
                    length = ws ? static_cast<unsigned int>(std::wcslen(ws)) + 1u : 6u;
                } else {
                    const char* s = va_arg(ap, const char*);
                    // glibc prints a null string as "(null)".
                    length = s ? static_cast<unsigned int>(std::strlen(s)) + 1u : 6u;
                }
                unsigned int n = width > length ? width : length;
                if (havePrecision && precision < n)
                    n = precision;
                total += n;
                break;
            }
            case 'n':
                (void)va_arg(ap, void*);
                break;
            default:
                break;
            }
        }
        va_end(ap);
        return total;
    }

    // Cuts the string at the first NUL of its storage.
    void releaseBuffer()
    {
        size_t n = 0;
        const T* d = this->data();
        const size_t size = this->size();
        while (n < size && d[n] != T())
            ++n;
        this->resize(n);
    }

    // Keeps the first n characters (the whole string when it is shorter).
    string_ext& left(unsigned int n)
    {
        if (n < this->size())
            this->resize(n);
        return *this;
    }

private:
    enum Size { kDefault, kChar, kShort, kLong, kLongLong, kIntMax, kSize, kPtrDiff, kLongDouble };

    static unsigned int maxOf32(unsigned int n) { return n > 32u ? n : 32u; }

    static void takeInteger(va_list& ap, Size size)
    {
        switch (size) {
        case kLong: (void)va_arg(ap, long); break;
        case kLongLong: (void)va_arg(ap, long long); break;
        case kIntMax: (void)va_arg(ap, intmax_t); break;
        case kSize: (void)va_arg(ap, size_t); break;
        case kPtrDiff: (void)va_arg(ap, ptrdiff_t); break;
        // The C library reads 'L' with an integer conversion as long long.
        case kLongDouble: (void)va_arg(ap, long long); break;
        default: (void)va_arg(ap, int); break;
        }
    }

    static void takeFloating(va_list& ap, Size size)
    {
        if (size == kLongDouble)
            (void)va_arg(ap, long double);
        else
            (void)va_arg(ap, double);
    }
};
