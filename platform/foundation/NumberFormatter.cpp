/*
 * Formats and parses numbers through ICU from a plain configuration that the setters change. ICU
 * formats are costly to make, so one is built only when first needed, then kept by the formatter
 * and in a process-wide cache under a key that spells out the configuration. Each setter drops the
 * formatter's own pointer, and the next use finds or builds the format that fits. Formatters with
 * equal configurations share one ICU object, so each use of it takes that object's lock.
 */
#include "platform/foundation/NumberFormatter.hpp"

#include <map>
#include <mutex>
#include <unordered_map>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/parsepos.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "platform/foundation/Utf8.hpp"

namespace foundation {

// A built ICU format; shared between formatters of the same configuration, used under its lock.
struct NumberFormatter::Built {
    std::unique_ptr<icu::DecimalFormat> format;
    // Mutable because the format is shared as const; hold it for every use of `format`, which may
    // be serving other formatters at the same moment.
    mutable std::mutex lock;
};

namespace {

icu::UnicodeString fromUtf8(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

icu::DecimalFormat::ERoundingMode icuRounding(NumberFormatter::RoundingMode mode) {
    switch (mode) {
    case NumberFormatter::RoundingMode::ceiling:
        return icu::DecimalFormat::kRoundCeiling;
    case NumberFormatter::RoundingMode::floor:
        return icu::DecimalFormat::kRoundFloor;
    case NumberFormatter::RoundingMode::down:
        return icu::DecimalFormat::kRoundDown;
    case NumberFormatter::RoundingMode::up:
        return icu::DecimalFormat::kRoundUp;
    case NumberFormatter::RoundingMode::halfEven:
        return icu::DecimalFormat::kRoundHalfEven;
    case NumberFormatter::RoundingMode::halfDown:
        return icu::DecimalFormat::kRoundHalfDown;
    case NumberFormatter::RoundingMode::halfUp:
        return icu::DecimalFormat::kRoundHalfUp;
    }
    // Reached only by a value outside the enumeration.
    return icu::DecimalFormat::kRoundHalfEven;
}

// Built formats by configuration; creating one costs far more than formatting with it.
std::mutex& cacheLock() {
    static std::mutex m;
    return m;
}
// Read and changed only with cacheLock() held. Entries are shared pointers, so emptying the map
// does not take a format away from a formatter that still holds it.
std::map<std::string, std::shared_ptr<const NumberFormatter::Built>>& cache() {
    static std::map<std::string, std::shared_ptr<const NumberFormatter::Built>> c;
    return c;
}
constexpr std::size_t kCacheLimit = 256;

} // namespace

NumberFormatter::NumberFormatter() : c_(Locale::current()) {}

// Copies the configuration alone: the mutex cannot be copied, and the copy finds the same built
// format through the cache, by its equal key.
NumberFormatter::NumberFormatter(const NumberFormatter& other) : c_(other.c_) {}

NumberFormatter& NumberFormatter::operator=(const NumberFormatter& other) {
    if (this != &other) {
        c_ = other.c_;
        changed();
    }
    return *this;
}
NumberFormatter::~NumberFormatter() = default;

int NumberFormatter::defaultFractionDigits(std::string_view code) {
    // The array below takes exactly three characters and a terminator. Text of another length gets
    // the usual 2 digits without asking ICU.
    if (code.size() != 3) return 2;
    // Asked for every currency formatter made; ICU's table never changes in a process.
    static std::mutex mutex;
    static std::unordered_map<std::string, int> known;
    {
        std::lock_guard guard(mutex);
        if (auto it = known.find(std::string(code)); it != known.end()) return it->second;
    }
    UChar iso[4] = {static_cast<UChar>(code[0]), static_cast<UChar>(code[1]), static_cast<UChar>(code[2]), 0};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t found = ucurr_getDefaultFractionDigits(iso, &status);
    // A failed lookup counts as 2 digits, and that answer is remembered like the others.
    const int digits = U_SUCCESS(status) ? found : 2;
    std::lock_guard guard(mutex);
    // Codes may come from outside; the table stays small.
    if (known.size() >= 1024) known.clear();
    known.emplace(std::string(code), digits);
    return digits;
}

// Has to follow every change to c_, or built() would go on returning the format of the old
// configuration. Only this formatter's pointer goes; the cached format stays for others. The lock
// covers built_ but not c_, so a setter must not run while another thread uses the same formatter.
void NumberFormatter::changed() {
    std::lock_guard guard(builtLock_);
    built_.reset();
}

// Overwrites fraction digits and grouping and turns significant digits off, so set the style first
// and adjust those afterwards. Rounding, currency and the overridden symbols stay as they were.
void NumberFormatter::setNumberStyle(Style style) {
    c_.style = style;
    c_.usesSignificant = false;
    switch (style) {
    case Style::none:
        c_.minFraction = c_.maxFraction = 0;
        c_.grouping = false;
        break;
    case Style::decimal:
        c_.minFraction = 0;
        c_.maxFraction = 3;
        c_.grouping = true;
        break;
    case Style::currency:
        c_.minFraction = c_.maxFraction = defaultFractionDigits(currencyCode());
        c_.grouping = true;
        break;
    case Style::percent:
        c_.minFraction = c_.maxFraction = 0;
        c_.grouping = true;
        break;
    }
    changed();
}

// Leaves the digits alone. In currency style without a code of its own, the currency follows the
// new locale, but its fraction digits are taken up only by a later setNumberStyle.
void NumberFormatter::setLocale(const Locale& locale) {
    c_.locale = locale;
    changed();
}

std::string NumberFormatter::currencyCode() const {
    if (c_.currencyCode) return *c_.currencyCode;
    // "XXX" is the ISO code for no currency; it stands in for a locale that has none, such as one
    // without a region.
    return c_.locale.currencyCode().value_or("XXX");
}

void NumberFormatter::setCurrencyCode(std::string code) {
    c_.currencyCode = std::move(code);
    if (c_.style == Style::currency)
        c_.minFraction = c_.maxFraction = defaultFractionDigits(*c_.currencyCode);
    changed();
}

void NumberFormatter::setCurrencySymbol(std::string symbol) {
    c_.currencySymbol = std::move(symbol);
    changed();
}

// Keeps minimum <= maximum, with the latest call winning: from 0 and 3, a minimum of 5 gives 5 and
// 5. Negative values count as 0.
void NumberFormatter::setMinimumFractionDigits(int digits) {
    c_.minFraction = std::max(digits, 0);
    if (c_.maxFraction < c_.minFraction) c_.maxFraction = c_.minFraction;
    changed();
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
    c_.maxFraction = std::max(digits, 0);
    if (c_.minFraction > c_.maxFraction) c_.minFraction = c_.maxFraction;
    changed();
}

void NumberFormatter::setUsesSignificantDigits(bool uses) {
    c_.usesSignificant = uses;
    changed();
}

// Setting a bound also switches significant digits on. At least 1 is kept, and the maximum is
// pulled along: from the defaults 1 and 6, a minimum of 8 gives 8 and 8.
void NumberFormatter::setMinimumSignificantDigits(int digits) {
    c_.usesSignificant = true;
    c_.minSignificant = std::max(digits, 1);
    if (c_.maxSignificant < c_.minSignificant) c_.maxSignificant = c_.minSignificant;
    changed();
}

void NumberFormatter::setMaximumSignificantDigits(int digits) {
    c_.usesSignificant = true;
    c_.maxSignificant = std::max(digits, 1);
    if (c_.minSignificant > c_.maxSignificant) c_.minSignificant = c_.maxSignificant;
    changed();
}

void NumberFormatter::setRoundingMode(RoundingMode mode) {
    c_.rounding = mode;
    changed();
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
    c_.grouping = uses;
    changed();
}

void NumberFormatter::setDecimalSeparator(std::string separator) {
    c_.decimalSeparator = std::move(separator);
    changed();
}

void NumberFormatter::setGroupingSeparator(std::string separator) {
    c_.groupingSeparator = std::move(separator);
    changed();
}

// Spells out everything that built() reads from c_; a new setting that affects the format must be
// added here, or differing formatters would share one. Texts carry their length, so neighbouring
// parts cannot run together, and '-' keeps an unset override apart from an empty one, "0:". For
// en_US in currency style with its defaults the key is "5:en_US2|3:USD---2,2,0,1,6,4,1,".
std::string NumberFormatter::key() const {
    std::string k;
    auto add = [&k](std::string_view part) {
        k += std::to_string(part.size());
        k += ':';
        k += part;
    };
    auto addOptional = [&](const std::optional<std::string>& part) {
        if (part)
            add(*part);
        else
            k += '-';
    };
    add(c_.locale.identifier());
    k += std::to_string(static_cast<int>(c_.style)) + '|';
    // The code in effect, not the override: USD set by hand and USD taken from the locale share a
    // format.
    add(currencyCode());
    addOptional(c_.currencySymbol);
    addOptional(c_.decimalSeparator);
    addOptional(c_.groupingSeparator);
    for (int v : {c_.minFraction, c_.maxFraction, c_.usesSignificant ? 1 : 0, c_.minSignificant,
                  c_.maxSignificant, static_cast<int>(c_.rounding), c_.grouping ? 1 : 0}) {
        k += std::to_string(v) + ',';
    }
    return k;
}

// Looks in the formatter's own pointer, then in the cache, and only then builds. Returns null when
// ICU gives no decimal format; that is not remembered, so the next call tries again.
std::shared_ptr<const NumberFormatter::Built> NumberFormatter::built() const {
    {
        std::lock_guard guard(builtLock_);
        if (built_) return built_;
    }
    const std::string k = key();
    {
        std::lock_guard guard(cacheLock());
        auto found = cache().find(k);
        if (found != cache().end()) {
            // Taken inside cacheLock(). Keep this order: code taking cacheLock() while holding
            // builtLock_ could deadlock against it.
            std::lock_guard own(builtLock_);
            return built_ = found->second;
        }
    }

    // Styles none and decimal both start from the decimal pattern; the digits and grouping set
    // below make the difference.
    UNumberFormatStyle icuStyle = UNUM_DECIMAL;
    if (c_.style == Style::currency) icuStyle = UNUM_CURRENCY;
    if (c_.style == Style::percent) icuStyle = UNUM_PERCENT;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> base(
        icu::NumberFormat::createInstance(c_.locale.icu(), icuStyle, status));
    // createInstance promises only a NumberFormat, so the type is checked while `base` still owns
    // the object. A null result fails the same check.
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(base.get());
    if (U_FAILURE(status) || !decimal) return nullptr;
    std::unique_ptr<icu::DecimalFormat> format(static_cast<icu::DecimalFormat*>(base.release()));

    if (c_.style == Style::currency) {
        icu::UnicodeString code = fromUtf8(currencyCode());
        format->setCurrency(code.getTerminatedBuffer(), status);
        status = U_ZERO_ERROR;
    }
    // Symbols after the currency: the overrides stand over the code's own sign.
    icu::DecimalFormatSymbols symbols(*format->getDecimalFormatSymbols());
    if (c_.currencySymbol && c_.style == Style::currency)
        symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, fromUtf8(*c_.currencySymbol));
    if (c_.decimalSeparator) {
        symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, fromUtf8(*c_.decimalSeparator));
        // ICU uses separate monetary separators for currency amounts; without this the override
        // would not show in currency style.
        symbols.setSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol,
                          fromUtf8(*c_.decimalSeparator));
    }
    if (c_.groupingSeparator) {
        symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                          fromUtf8(*c_.groupingSeparator));
        symbols.setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol,
                          fromUtf8(*c_.groupingSeparator));
    }
    format->setDecimalFormatSymbols(symbols);

    format->setGroupingUsed(c_.grouping);
    format->setMaximumFractionDigits(c_.maxFraction);
    format->setMinimumFractionDigits(c_.minFraction);
    format->setSignificantDigitsUsed(c_.usesSignificant);
    if (c_.usesSignificant) {
        format->setMaximumSignificantDigits(c_.maxSignificant);
        format->setMinimumSignificantDigits(c_.minSignificant);
    }
    format->setRoundingMode(icuRounding(c_.rounding));

    auto made = std::make_shared<Built>();
    made->format = std::move(format);
    {
        std::lock_guard guard(cacheLock());
        if (cache().size() >= kCacheLimit) cache().clear();
        // Another thread may have stored the same key since the lookup. emplace then keeps the
        // earlier entry, and this formatter uses its own equal one.
        cache().emplace(k, made);
    }
    std::lock_guard own(builtLock_);
    return built_ = made;
}

std::string NumberFormatter::currencySymbol() const {
    if (c_.currencySymbol) return *c_.currencySymbol;
    auto b = built();
    if (!b) return "";
    // Taken only after built() has returned and released its own locks.
    std::lock_guard guard(b->lock);
    if (c_.style == Style::currency)
        return toUtf8(
            b->format->getDecimalFormatSymbols()->getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
    // Outside currency style ICU's symbols name the locale's currency; ask for the code's sign.
    icu::UnicodeString code = fromUtf8(currencyCode());
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar* name = ucurr_getName(code.getTerminatedBuffer(), c_.locale.identifier().c_str(),
                                      UCURR_SYMBOL_NAME, nullptr, &length, &status);
    // ICU hands back the code itself when it knows no sign, so the code is the natural answer on
    // failure too.
    if (U_FAILURE(status) || !name) return currencyCode();
    return toUtf8(icu::UnicodeString(name, length));
}

std::string NumberFormatter::decimalSeparator() const {
    if (c_.decimalSeparator) return *c_.decimalSeparator;
    return c_.locale.decimalSeparator();
}

std::string NumberFormatter::groupingSeparator() const {
    if (c_.groupingSeparator) return *c_.groupingSeparator;
    return c_.locale.groupingSeparator();
}

std::optional<std::string> NumberFormatter::string(double number) const {
    auto b = built();
    if (!b) return std::nullopt;
    icu::UnicodeString out;
    {
        std::lock_guard guard(b->lock);
        b->format->format(number, out);
    }
    if (out.isBogus()) return std::nullopt;
    return toUtf8(out);
}

std::optional<double> NumberFormatter::number(std::string_view text) const {
    auto b = built();
    if (!b) return std::nullopt;
    icu::UnicodeString input = fromUtf8(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    {
        std::lock_guard guard(b->lock);
        b->format->parse(input, result, position);
    }
    // The whole text has to be used up: "12abc" stops at position 2 of 5 and gives none. Both
    // counts are UTF-16 units of `input`, not bytes of `text`.
    if (position.getIndex() != input.length() || position.getErrorIndex() >= 0) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    double value = result.getDouble(status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}

} // namespace foundation
