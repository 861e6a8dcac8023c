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
    // The "C" locale, made once. Should it ever fail to be made, the null
    // handle makes uselocale change nothing.
    static locale_t cLocale()
    {
        static const Holder holder;
        return holder.locale;
    }
    struct Holder
    {
        Holder() : locale(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {}
        ~Holder()
        {
            if (locale != static_cast<locale_t>(0))
                freelocale(locale);
        }
        locale_t locale;
    };

    locale_t previous;
};
