#include "app/bookmarks/BookmarkDayFormatter.hpp"

#include <cmath>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/foundation/Shared.hpp"

namespace {

icu::TimeZone* makeZone(const std::string& identifier) {
    if (identifier.empty()) return icu::TimeZone::detectHostTimeZone();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier));
}

std::string zoneName(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    std::string name;
    id.toUTF8String(name);
    return name;
}

} // namespace

BookmarkDayFormatter::BookmarkDayFormatter(const std::string& timeZoneIdentifier)
    : zone_(makeZone(timeZoneIdentifier)) {
    if (*zone_ == icu::TimeZone::getUnknown()) zone_.reset(icu::TimeZone::getGMT()->clone());
    zoneIdentifier_ = zoneName(*zone_);
    UErrorCode status = U_ZERO_ERROR;
    format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("dd MMM yyyy Z"),
                                                      icu::Locale("en_US"), status);
    format_->setTimeZone(*zone_);
}

BookmarkDayFormatter::~BookmarkDayFormatter() = default;

BookmarkDayFormatter& BookmarkDayFormatter::shared() {
    return foundation::Shared<BookmarkDayFormatter>::ref();
}

const std::string& BookmarkDayFormatter::string(foundation::Date date) const {
    static const std::string none;
    const UDate millis = date.timeIntervalSince1970() * 1000.0;
    if (!std::isfinite(millis)) return none;
    std::lock_guard guard(mutex_);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0, dst = 0;
    zone_->getOffset(millis, false, raw, dst, status);
    const std::int64_t offsetMinutes = (raw + dst) / 60000;
    const auto day = static_cast<std::int64_t>(std::floor((millis + raw + dst) / 86400000.0));
    // Offsets lie within a day either way, so (day, offset) packs into one key.
    const std::int64_t key = day * 4096 + (offsetMinutes + 2048);
    if (auto it = keys_.find(key); it != keys_.end()) return it->second;
    icu::UnicodeString text;
    format_->format(millis, text);
    std::string out;
    text.toUTF8String(out);
    return keys_.emplace(key, std::move(out)).first->second;
}

std::optional<foundation::Date> BookmarkDayFormatter::date(std::string_view text) const {
    const auto input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::lock_guard guard(mutex_);
    icu::ParsePosition position(0);
    const UDate millis = format_->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return foundation::Date::fromUnix(millis / 1000.0);
}
