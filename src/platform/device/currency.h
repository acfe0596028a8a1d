// Money shown to the player: whole units in the player's culture, formatted by ICU.
#pragma once
#include <memory>
#include <string>

namespace tg {

// "pt_BR.UTF-8" -> "pt-BR"; unset, empty, "C" or "POSIX" -> "pt-BR".
std::string cultureFromLocale(const char* langEnv);
std::string cultureFromEnvironment(); // reads LANG

// A float as plain text: its shortest round-trip digits with the culture's decimal separator,
// no currency and no grouping ("1500,5" in pt-BR).
std::string plainNumber(float value, const std::string& culture);

class CurrencyFormatter {
public:
    explicit CurrencyFormatter(std::string culture); // BCP-47 like "pt-BR", "en-US"
    ~CurrencyFormatter();
    CurrencyFormatter(CurrencyFormatter&&) noexcept;
    CurrencyFormatter& operator=(CurrencyFormatter&&) noexcept;

    // The culture's currency symbol, group separators and negative pattern, no decimals,
    // halves rounded away from zero: 1234.6 -> "R$ 1.235" (with a no-break space).
    std::string format(double value) const;
    // The culture in use: the one asked for, or "pt-BR" when ICU could not serve it.
    const std::string& culture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tg
