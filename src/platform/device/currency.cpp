// Currency formatting on ICU's number formatter, built once per culture.
#include "platform/device/currency.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tg {

namespace {

// Formats amounts as whole units of a culture's currency, and plain numbers with its decimal
// separator and minus sign. CurrencyFormatter builds its ICU formatter in the constructor, and
// format() only applies it. A culture without a usable currency falls back to pt-BR and then to a
// formatter with no currency. plainNumber stands apart and looks its symbols up at each call.
constexpr const char* kDefaultCulture = "pt-BR";

std::optional<icu::number::LocalizedNumberFormatter> makeFormatter(const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    // ICU can turn a malformed tag into a locale without a language and report no error, so that
    // is tested too.
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty())
        return std::nullopt;
    // A bare language ("en") has no currency of its own; its likely region does.
    icu::Locale region = locale;
    // "en" becomes en_Latn_US, which leads to USD. Only the currency lookup uses this copy;
    // formatting keeps the locale that was asked for.
    region.addLikelySubtags(status);
    if (U_FAILURE(status))
        return std::nullopt;
    UChar iso[4] = {};
    ucurr_forLocale(region.getName(), iso, 4, &status);
    // A code that fills the buffer without a terminator is only a warning to ICU, so U_FAILURE
    // alone would let it through.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || iso[0] == 0)
        return std::nullopt;
    icu::CurrencyUnit currency(iso, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Whole units only: 2.5 becomes 3 and -2.5 becomes -3.
    auto formatter = icu::number::NumberFormatter::withLocale(locale)
                         .unit(currency)
                         .precision(icu::number::Precision::integer())
                         .roundingMode(UNUM_ROUND_HALFUP); // ties away from zero
    // Probe once so a formatter that can't format is caught here, not in a frame.
    formatter.formatDouble(0.0, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return formatter;
}

} // namespace

// "pt_BR.UTF-8" becomes "pt-BR". Unset, empty, "C" and "POSIX" name no region and give the
// default.
std::string cultureFromLocale(const char* langEnv) {
    if (!langEnv)
        return kDefaultCulture;
    std::string_view lang(langEnv);
    lang = lang.substr(0, lang.find_first_of(".@")); // drop ".UTF-8" and "@euro"
    if (lang.empty() || lang == "C" || lang == "POSIX")
        return kDefaultCulture;
    std::string culture;
    for (char c : lang) {
        if (c == '_')
            c = '-';
        // The cast is needed because isalnum is undefined for negative char values. One odd
        // character rejects the whole name.
        if (c != '-' && !std::isalnum(static_cast<unsigned char>(c)))
            return kDefaultCulture;
        culture += c;
    }
    return culture;
}

std::string cultureFromEnvironment() {
    return cultureFromLocale(std::getenv("LANG"));
}

std::string plainNumber(float value, const std::string& culture) {
    char digits[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // so 0.1f gives "0.1".
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text = ec == std::errc() ? std::string(digits, end) : std::string("0");
    std::string decimal = ".";
    std::string minus = "-";
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    if (U_SUCCESS(status)) {
        icu::DecimalFormatSymbols symbols(locale, status);
        if (U_SUCCESS(status)) {
            // toUTF8String appends, so the defaults are cleared first; if ICU fails earlier, "."
            // and "-" stay.
            decimal.clear();
            minus.clear();
            symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)
                .toUTF8String(decimal);
            symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol).toUTF8String(minus);
        }
    }
    std::string out;
    // Swapped one character at a time, so the sign of an exponent is localised as well. "-1.5"
    // becomes "-1,5" in pt-BR, and "1e+20" becomes "1E+20".
    for (char c : text) {
        if (c == '.')
            out += decimal;
        else if (c == '-')
            out += minus;
        else if (c == 'e')
            out += 'E';
        else
            out += c;
    }
    return out;
}

// Holds the culture in use, which after a fallback is the default and not the one asked for.
struct CurrencyFormatter::Impl {
    std::string culture;
    icu::number::LocalizedNumberFormatter formatter;
};

CurrencyFormatter::CurrencyFormatter(std::string culture) {
    auto formatter = makeFormatter(culture);
    if (!formatter) {
        culture = kDefaultCulture;
        formatter = makeFormatter(culture);
    }
    // pt-BR ships in ICU's own data; should even that fail, the bare formatter still
    // prints the number.
    impl_ = std::make_unique<Impl>(
        Impl{std::move(culture),
             formatter ? std::move(*formatter)
                       : icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                             .precision(icu::number::Precision::integer())
                             .roundingMode(UNUM_ROUND_HALFUP)});
}

// Defaulted here, where Impl is a complete type and can be deleted.
CurrencyFormatter::~CurrencyFormatter() = default;
// Moving leaves the source without an impl_, so it may only be assigned to or destroyed
// afterwards.
CurrencyFormatter::CurrencyFormatter(CurrencyFormatter&&) noexcept = default;
CurrencyFormatter& CurrencyFormatter::operator=(CurrencyFormatter&&) noexcept = default;

std::string CurrencyFormatter::format(double value) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = impl_->formatter.formatDouble(value, status).toString(status);
    // Both calls share one status, so this test covers formatting and conversion. The fallback
    // prints the number without a currency.
    if (U_FAILURE(status)) {
        char plain[64];
        std::snprintf(plain, sizeof plain, "%.0f", value);
        return plain;
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

const std::string& CurrencyFormatter::culture() const {
    return impl_->culture;
}

} // namespace tg
