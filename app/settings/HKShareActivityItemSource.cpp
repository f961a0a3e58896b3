/*
 * Picks the localized share text for a destination, with a general text for the rest and one
 * subject for all.
 */
#include "app/settings/HKShareActivityItemSource.hpp"

#include "platform/foundation/StringTable.hpp"

// Looked up once and kept; the other texts are looked up at each call.
HKShareActivityItemSource::HKShareActivityItemSource() : title_(foundation::T("Facebook Share") + "\n") {}

std::string
HKShareActivityItemSource::itemForActivityType(const std::optional<std::string>& activityType) const {
    // An empty activityType equals neither constant and gets the general text.
    if (activityType == postToTwitter) return foundation::T("Twitter Share") + "\n";
    if (activityType == mail) return foundation::T("Email Share") + "\n";
    return title_;
}

std::string HKShareActivityItemSource::subjectForActivityType(const std::optional<std::string>&) const {
    return foundation::T("Email Subject");
}
