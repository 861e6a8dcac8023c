// Locale-independent number text.
//
// The C library prints and scans numbers in the locale of the calling
// thread (LC_NUMERIC), so a program running in a locale with a decimal comma
// would print 1.5 as "1,5". An OsiCNumericScope switches the calling thread
// to the "C" locale for its lifetime and then back to whatever it was; other
// threads and the process locale are not touched.
#pragma once

#include <locale.h>

class OsiCNumericScope
{
public:
    OsiCNumericScope() : previous(uselocale(cLocale())) {}
    ~OsiCNumericScope()
    {
        if (previous != static_cast<locale_t>(0))
            uselocale(previous);
    }
    OsiCNumericScope(const OsiCNumericScope&) = delete;
    OsiCNumericScope& operator=(const OsiCNumericScope&) = delete;

private:
    // The "C" locale, made once and never freed, so that it is still there
    // for text printed while static objects are destroyed (glibc hands out
    // its built-in C locale here and allocates nothing). Should it ever fail
    // to be made, the null handle makes uselocale change nothing.
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c;
    }

    locale_t previous;
};
