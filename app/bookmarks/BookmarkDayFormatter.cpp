/*
 * Turns instants into day keys and back with ICU, and remembers enough to ask ICU rarely. A date
 * inside the span of the last key is answered at once; otherwise keyAndSpan finds the zone's
 * offset, works out the local day and looks its key up, formatting it on first use. The mutex
 * guards these caches and the ICU format, which is not made for concurrent use, so keyAndSpan
 * expects its caller to hold the lock.
 */
#include "app/bookmarks/BookmarkDayFormatter.hpp"

#include <algorithm>
#include <cmath>

#include <unicode/basictz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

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
    // ICU answers an identifier it does not know with its unknown zone, not with null.
    if (*zone_ == icu::TimeZone::getUnknown()) zone_.reset(icu::TimeZone::getGMT()->clone());
    zoneIdentifier_ = zoneName(*zone_);
    UErrorCode status = U_ZERO_ERROR;
    format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("dd MMM yyyy Z"),
                                                      icu::Locale("en_US"), status);
    // Without this the format would use ICU's default zone, and its text could disagree with the
    // days computed from zone_.
    format_->setTimeZone(*zone_);
}

BookmarkDayFormatter::~BookmarkDayFormatter() = default;

BookmarkDayFormatter& BookmarkDayFormatter::shared() {
    return foundation::Shared<BookmarkDayFormatter>::ref();
}

const std::string& BookmarkDayFormatter::string(foundation::Date date) const {
    return *day(date).key;
}

BookmarkDayFormatter::Day BookmarkDayFormatter::day(foundation::Date date) const {
    const UDate millis = date.timeIntervalSince1970() * 1000.0;
    static const std::string none;
    // Not finite: no span holds it, so every such date asks again.
    if (!std::isfinite(millis)) return {&none, 0, 0};
    std::lock_guard guard(mutex_);
    const std::string* key =
        spanKey_ && millis >= spanStart_ && millis < spanEnd_ ? spanKey_ : &keyAndSpan(millis);
    return {key, spanStart_, spanEnd_};
}

const std::string& BookmarkDayFormatter::keyAndSpan(double millis) const {
    constexpr double kDay = 86400000.0;
    // The offset holds from the zone's last transition up to its next.
    if (!(millis >= offsetStart_ && millis < offsetEnd_)) {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t raw = 0, dst = 0;
        zone_->getOffset(millis, false, raw, dst, status);
        offset_ = raw + dst;
        // A zone with no earlier or no later transition keeps its offset without end on that side.
        offsetStart_ = -HUGE_VAL;
        offsetEnd_ = HUGE_VAL;
        if (const auto* rules = dynamic_cast<const icu::BasicTimeZone*>(zone_.get())) {
            icu::TimeZoneTransition transition;
            // A transition at exactly `millis` belongs to the span it opens, so the search back
            // includes it and the search forward does not.
            if (rules->getPreviousTransition(millis, true, transition)) offsetStart_ = transition.getTime();
            if (rules->getNextTransition(millis, false, transition)) offsetEnd_ = transition.getTime();
        } else {
            // Rules that cannot be asked: this instant only.
            offsetStart_ = offsetEnd_ = millis;
        }
    }
    const double offset = offset_;
    // Floor, not truncation, keeps days before 1970 right. At +0100, 23:30 UTC on 1 January 1970
    // is 84600000 + 3600000 = 88200000, which is day 1; that day starts at 86400000 - 3600000 =
    // 82800000, or 23:00 UTC.
    const double day = std::floor((millis + offset) / kDay);
    // The local day, at that offset, lasts from its midnight to the next. Where both hold, so
    // does the key.
    spanStart_ = std::max(day * kDay - offset, offsetStart_);
    spanEnd_ = std::min(day * kDay - offset + kDay, offsetEnd_);
    if (offsetStart_ == offsetEnd_) spanStart_ = spanEnd_ = millis;
    // Offsets lie within a day either way, so (day, offset) packs into one key.
    const auto offsetMinutes = static_cast<std::int64_t>(offset / 60000);
    // Day 1 at +0100 gives 4096 + 60 + 2048 = 6204. Adding 2048 keeps the offset part positive and
    // below 4096, so neighboring days cannot collide.
    const std::int64_t key = static_cast<std::int64_t>(day) * 4096 + (offsetMinutes + 2048);
    auto it = keys_.find(key);
    if (it == keys_.end()) {
        icu::UnicodeString text;
        format_->format(millis, text);
        std::string out;
        text.toUTF8String(out);
        it = keys_.emplace(key, std::move(out)).first;
    }
    // Map entries do not move when the table grows and none is erased, so this pointer stays good.
    spanKey_ = &it->second;
    return it->second;
}

std::optional<foundation::Date> BookmarkDayFormatter::date(std::string_view text) const {
    const auto input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::lock_guard guard(mutex_);
    icu::ParsePosition position(0);
    // The offset written in the text decides the instant: "05 Mar 2026 +0100" gives 4 March, 23:00
    // UTC.
    const UDate millis = format_->parse(input, position);
    // The whole text must be used up, so a valid key followed by other characters is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return foundation::Date::fromUnix(millis / 1000.0);
}
