// Money strings from the real ICU data: symbols, grouping, negatives and rounding of halves.
#include "platform/device/currency.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tg {
namespace {

struct Money {
    const char* culture;
    double value;
    const char* shown;
};

// "\u00A0" is the no-break space ICU puts between the real's symbol and the amount.
const Money kMoney[] = {
    {"pt-BR", 1234.6, "R$\u00A01.235"},
    {"pt-BR", 0, "R$\u00A00"},
    {"pt-BR", -50, "-R$\u00A050"},
    {"pt-BR", 0.5, "R$\u00A01"},
    {"pt-BR", 2.5, "R$\u00A03"},
    {"pt-BR", -2.5, "-R$\u00A03"},
    {"pt-BR", -0.4, "-R$\u00A00"},
    {"pt-BR", 1000000, "R$\u00A01.000.000"},
    {"en-US", 1234.6, "$1,235"},
    {"en-US", -50, "-$50"},
    {"en-US", 2.5, "$3"},
    {"en", 1234.6, "$1,235"}, // a bare language takes its likely region's currency
};

TEST(CurrencyFormatter, FormatsWholeUnitsInTheCulture) {
    for (const Money& m : kMoney) {
        CurrencyFormatter f(m.culture);
        EXPECT_EQ(f.culture(), m.culture);
        EXPECT_EQ(f.format(m.value), m.shown) << m.culture << " " << m.value;
    }
}

TEST(CurrencyFormatter, CultureIcuCannotServeFallsBackToBrazil) {
    // The formatter must report pt-BR here, not the culture it was asked for, so a caller can tell
    // that the fallback was taken.
    for (const char* culture : {"", "xx-YY", "zz", "not a tag!"}) {
        CurrencyFormatter f(culture);
        EXPECT_EQ(f.culture(), "pt-BR") << '"' << culture << '"';
        EXPECT_EQ(f.format(1234.6), "R$\u00A01.235") << '"' << culture << '"';
    }
}

TEST(CultureFromLocale, MapsPosixLocaleNamesToTags) {
    struct Case {
        const char* lang;
        const char* culture;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", "pt-BR"},
        {"en_US.UTF-8", "en-US"},
        {"de_DE@euro", "de-DE"},
        {"en", "en"},
        {"C", "pt-BR"},
        {"C.UTF-8", "pt-BR"},
        {"POSIX", "pt-BR"},
        {nullptr, "pt-BR"},
        {"", "pt-BR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cultureFromLocale(c.lang), c.culture) << (c.lang ? c.lang : "(unset)");
}

TEST(CultureFromLocale, EnvironmentReadsLang) {
    // Holds a copy, because the pointer from getenv may go stale once setenv or unsetenv changes
    // the variable.
    std::optional<std::string> saved;
    if (const char* l = std::getenv("LANG"))
        saved = l;
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(cultureFromEnvironment(), "en-US");
    unsetenv("LANG");
    EXPECT_EQ(cultureFromEnvironment(), "pt-BR");
    // Without a saved value LANG was unset, and the unsetenv above already left it so.
    if (saved)
        setenv("LANG", saved->c_str(), 1);
}

} // namespace
} // namespace tg
