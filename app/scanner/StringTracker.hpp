#pragma once
// Counts how often texts were seen over frames. The scanner keeps one and empties it on every
// reset; it reads still photos only, so nothing else uses it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class StringTracker {
  public:
    struct Seen {
        std::int64_t lastSeen = 0;
        std::int64_t count = 0;
        std::string id;
    };

    std::int64_t frameIndex = 0;
    std::map<std::string, Seen> seenStrings;
    std::int64_t bestCount = 0;
    std::string bestString;
    std::optional<std::string> bestUUID;

    // Forgets every text; the frame index stays.
    void reset() {
        seenStrings.clear();
        bestCount = 0;
        bestString.clear();
        bestUUID.reset();
    }
};
