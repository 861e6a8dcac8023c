// Number text does not follow the locale: a decimal comma locale, for the
// process or for the thread, must not turn 1.5 into 1,5 nor stop 1.5k from
// being read.
#include "conumber.h"
#include "covalueformat.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <locale.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KW_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_LSAN 1
#endif
#endif
#if defined(KW_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace {

// glibc keeps a copy of LOCPATH each time it loads a locale from there;
// that is the C library's, not ours to report.
struct LocaleLoading
{
#if defined(KW_LSAN)
    LocaleLoading() { __lsan_disable(); }
    ~LocaleLoading() { __lsan_enable(); }
#else
    LocaleLoading() {}
    ~LocaleLoading() {}
#endif
};

locale_t loadLocale(const char* name)
{
    LocaleLoading loading;
    return newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
}

bool setProcessLocale(const char* name)
{
    LocaleLoading loading;
    return setlocale(LC_ALL, name) != nullptr;
}

const char* const kLocale = "de_DE.UTF-8";

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

std::string decimalOf(locale_t locale)
{
    locale_t previous = uselocale(locale);
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    uselocale(previous);
    return buffer;
}

class DecimalComma : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!usable()) {
            // Not installed: compile it into a private folder for this run.
            char pattern[] = "/tmp/kw_locale.XXXXXX";
            if (mkdtemp(pattern) == nullptr)
                return;
            folder = pattern;
            const std::string target = folder + "/de_DE.utf8";
            char* argv[] = {const_cast<char*>("localedef"), const_cast<char*>("-i"), const_cast<char*>("de_DE"),
                            const_cast<char*>("-f"), const_cast<char*>("UTF-8"), const_cast<char*>(target.c_str()),
                            nullptr};
            pid_t child = 0;
            if (posix_spawnp(&child, "localedef", nullptr, nullptr, argv, environ) == 0) {
                int status = 0;
                waitpid(child, &status, 0);
            }
            setenv("LOCPATH", folder.c_str(), 1);
        }
    }

    static void TearDownTestSuite()
    {
        setlocale(LC_ALL, "C");
        if (!folder.empty()) {
            unsetenv("LOCPATH");
            nftw(folder.c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS);
            folder.clear();
        }
    }

    static bool usable()
    {
        locale_t l = loadLocale(kLocale);
        if (l == static_cast<locale_t>(0))
            return false;
        const bool comma = decimalOf(l) == "1,5";
        freelocale(l);
        return comma;
    }

    void SetUp() override
    {
        if (!usable())
            GTEST_SKIP() << "no decimal comma locale " << kLocale << " could be made";
    }

    static void expectCNumbers()
    {
        const OsiNumberToString n;
        EXPECT_EQ(std::string(n.format(1.5, 3)), "1.5 ");
        EXPECT_EQ(std::string(n.format(2500.0, 3)), "2.5 k");
        const OsiStringToNumber reader;
        EXPECT_TRUE(reader.convert("1.5k"));
        EXPECT_EQ(reader.value, 1500.0);
        EXPECT_FALSE(reader.convert("1,5k")); // a comma is no decimal point here
        const OsiCompositeUnitLabel volts(OsiUnitLabel("V", 1));
        EXPECT_EQ(std::string(OsiLinearFormat(volts).format(0.0125, 3)), "12.5 mV");
        EXPECT_EQ(std::string(OsiDecibelFormat(volts, 0.5, false, false).format(1.0, 3)), "6.02 dB[re 500 mV]");
    }

    static std::string folder;
};

std::string DecimalComma::folder;

TEST_F(DecimalComma, ProcessLocale)
{
    ASSERT_TRUE(setProcessLocale(kLocale));
    expectCNumbers();
    // The locale is the caller's again afterwards.
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");
    setlocale(LC_ALL, "C");
}

TEST_F(DecimalComma, ThreadLocale)
{
    locale_t comma = loadLocale(kLocale);
    ASSERT_NE(comma, static_cast<locale_t>(0));
    uselocale(comma);
    expectCNumbers();
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), comma); // still this thread's locale
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(comma);
}

} // namespace
