#pragma once
// The day key of saved conversions: a date as "dd MMM yyyy Z" in English (US) and the device's
// time zone ("05 Mar 2026 +0100"). The store groups records by it and the bookmark list parses it
// back to order its day sections. Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Date.hpp"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
class TimeZone;
U_NAMESPACE_END

class BookmarkDayFormatter {
  public:
    // `timeZoneIdentifier` is an IANA zone ("Europe/Berlin"); empty means the device's zone (TZ,
    // else the system's setting). An unknown zone is UTC.
    explicit BookmarkDayFormatter(const std::string& timeZoneIdentifier = {});
    ~BookmarkDayFormatter();
    BookmarkDayFormatter(const BookmarkDayFormatter&) = delete;
    BookmarkDayFormatter& operator=(const BookmarkDayFormatter&) = delete;

    // The one formatter of the process, in the device's zone, made on first use; tests pin a zone
    // with `foundation::Shared<BookmarkDayFormatter>::Override`.
    static BookmarkDayFormatter& shared();

    const std::string& timeZoneIdentifier() const { return zoneIdentifier_; }
    // The key of `date`; the text is kept, and stays valid, for the formatter's life.
    const std::string& string(foundation::Date date) const;
    // The key of `date` and the span of instants around it that share it (milliseconds since 1970,
    // end excluded), for callers that key many dates in order: a date in the span needs no call.
    struct Day {
        const std::string* key;
        double start, end;
        bool holds(double millis) const { return millis >= start && millis < end; }
    };
    Day day(foundation::Date date) const;
    std::optional<foundation::Date> date(std::string_view text) const;

  private:
    std::string zoneIdentifier_;
    std::unique_ptr<icu::TimeZone> zone_;
    std::unique_ptr<icu::SimpleDateFormat> format_;
    // The key of the (local day, offset) of `millis`, and the span of instants around it that
    // share both.
    const std::string& keyAndSpan(double millis) const;

    mutable std::mutex mutex_;
    // Keys already made, by local day and offset: grouping thousands of records formats each day once.
    mutable std::unordered_map<std::int64_t, std::string> keys_;
    // The span of the last key (milliseconds since 1970, end excluded): records come mostly in
    // date order, so most of them fall in it and need no look at the zone's rules.
    mutable double spanStart_ = 0, spanEnd_ = 0;
    mutable const std::string* spanKey_ = nullptr;
    // The zone's offset and the span between its transitions where it holds: days of one
    // offset need no look at the zone's rules.
    mutable double offset_ = 0, offsetStart_ = 0, offsetEnd_ = 0;
};
