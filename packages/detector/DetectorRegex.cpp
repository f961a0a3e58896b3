#include "packages/detector/DetectorRegex.hpp"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <unicode/utypes.h>

#include "packages/detector/DetectorText.hpp"
#include "platform/foundation/Console.hpp"

namespace {

// Backtracking memory one search may use.
constexpr int32_t kStackLimitBytes = 4 * 1024 * 1024;
// Step allowance: a floor for short texts, then one step per this many UTF-16 units (a linear
// pass over a page takes about one per thousand).
constexpr int32_t kMinimumSteps = 20;
constexpr int32_t kUnitsPerStep = 200;
// Searches between two looks at the clock when they are too short for the engine to call back.
constexpr int32_t kSearchesPerClockCheck = 512;
// Compiled patterns kept; the detector builds a handful per currency.
constexpr std::size_t kCacheLimit = 64;

struct Limits {
    RegexBudget::Clock::time_point deadline;
    int32_t stepLimit = 0;
    int32_t stepsUsed = 0;
};

// Called by the engine about every ten thousand operations of a search; counts them across the
// searches of one text and stops at the step limit or the deadline.
UBool U_CALLCONV keepMatching(const void* context, int32_t) {
    auto* limits = const_cast<Limits*>(static_cast<const Limits*>(context));
    if (++limits->stepsUsed > limits->stepLimit) return false;
    return RegexBudget::Clock::now() < limits->deadline;
}

std::mutex& cacheLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<icu::UnicodeString, std::shared_ptr<const icu::RegexPattern>>& cache() {
    static auto* c = new std::map<icu::UnicodeString, std::shared_ptr<const icu::RegexPattern>>;
    return *c;
}

std::string describe(UErrorCode status, const UParseError& where) {
    std::string text = u_errorName(status);
    if (where.offset >= 0) text += " at offset " + std::to_string(where.offset);
    return text;
}

std::unique_ptr<icu::RegexPattern> compiled(const icu::UnicodeString& pattern, UErrorCode& status,
                                            UParseError& where) {
    where = UParseError{};
    where.offset = -1;
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> result(icu::RegexPattern::compile(pattern, 0, where, status));
    if (U_FAILURE(status)) result.reset();
    return result;
}

// Optional groups that hold only a greedy starred piece: "(X*)?" tries the same positions as
// "X*" and then the empty case once more, so dropping the wrapper keeps every first match.
// Each with its replacement as the engine runs it.
const std::pair<std::u16string_view, std::u16string_view> kStarredOptionals[] = {
    {u"(\\s*)?", u"\\s*"},
    {u"((<[^>]*>)*)?", u"(?:<[^>]*>)*"},
    {u"(((?=<!--)([\\s\\S]*?-->))*)?", u"(?:(?=<!--)(?:[\\s\\S]*?-->))*"},
};

} // namespace

icu::UnicodeString DetectorRegex::withoutCaptures(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    int32_t classDepth = 0;
    const int32_t length = pattern.length();
    for (int32_t i = 0; i < length; ++i) {
        const UChar c = pattern.charAt(i);
        if (c == u'\\') {
            const UChar next = i + 1 < length ? pattern.charAt(i + 1) : 0;
            // Back references and quoted runs depend on the groups or hide them.
            if ((next >= u'0' && next <= u'9') || next == u'k' || next == u'Q') return pattern;
            out.append(c);
            if (i + 1 < length) out.append(pattern.charAt(++i));
            continue;
        }
        if (c == u'[') ++classDepth;
        if (c == u']' && classDepth > 0) --classDepth;
        if (c == u'(' && classDepth == 0) {
            bool reduced = false;
            for (const auto& [from, to] : kStarredOptionals) {
                const auto size = static_cast<int32_t>(from.size());
                if (pattern.compare(i, size, from.data(), 0, size) == 0) {
                    out.append(to.data(), static_cast<int32_t>(to.size()));
                    i += size - 1;
                    reduced = true;
                    break;
                }
            }
            if (reduced) continue;
            const UChar next = i + 1 < length ? pattern.charAt(i + 1) : 0;
            if (next != u'?') {
                out.append(u"(?:");
                continue;
            }
            // Look-arounds and non-capturing groups stay; flags and named groups end the rewrite.
            const UChar kind = i + 2 < length ? pattern.charAt(i + 2) : 0;
            const UChar after = i + 3 < length ? pattern.charAt(i + 3) : 0;
            const bool lookBehind = kind == u'<' && (after == u'=' || after == u'!');
            if (kind != u':' && kind != u'=' && kind != u'!' && !lookBehind) return pattern;
        }
        out.append(c);
    }
    return out;
}

std::optional<DetectorRegex> DetectorRegex::compile(std::string_view pattern) {
    return compile(detector_text::utf16(pattern));
}

std::optional<DetectorRegex> DetectorRegex::compile(const icu::UnicodeString& pattern) {
    {
        std::lock_guard guard(cacheLock());
        auto found = cache().find(pattern);
        if (found != cache().end()) return DetectorRegex(found->second);
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::shared_ptr<const icu::RegexPattern> result = compiled(withoutCaptures(pattern), status, where);
    if (!result) {
        // Report the error of the pattern as written.
        result = compiled(pattern, status, where);
        if (!result) {
            foundation::console::print("invalid regex: " + describe(status, where));
            return std::nullopt;
        }
    }
    std::lock_guard guard(cacheLock());
    if (cache().size() >= kCacheLimit) cache().clear();
    cache().emplace(pattern, result);
    return DetectorRegex(std::move(result));
}

std::int32_t DetectorRegex::stepLimit(std::int32_t length) {
    return kMinimumSteps + length / kUnitsPerStep;
}

std::vector<DetectorRegex::Match> DetectorRegex::findAll(const icu::UnicodeString& text,
                                                         const RegexBudget& budget,
                                                         const MatchStarts* starts) const {
    return search(text, budget, starts, false);
}

std::optional<DetectorRegex::Match> DetectorRegex::firstMatch(const icu::UnicodeString& text,
                                                              const RegexBudget& budget,
                                                              const MatchStarts* starts) const {
    auto found = search(text, budget, starts, true);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<DetectorRegex::Match> DetectorRegex::search(const icu::UnicodeString& text,
                                                        const RegexBudget& budget, const MatchStarts* starts,
                                                        bool firstOnly) const {
    if (budget.expired()) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(text, status));
    if (U_FAILURE(status) || !matcher) return {};
    Limits limits{budget.deadline(), stepLimit(text.length()), 0};
    matcher->setStackLimit(kStackLimitBytes, status);
    matcher->setTimeLimit(limits.stepLimit, status);
    matcher->setMatchCallback(keepMatching, &limits, status);
    // Positions tried one by one still see the text around them, and "^" and "$" keep meaning
    // the ends of the whole text.
    matcher->useTransparentBounds(true);
    matcher->useAnchoringBounds(false);
    if (U_FAILURE(status)) return {};

    std::vector<Match> matches;
    auto add = [&] {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_SUCCESS(status))
            matches.push_back(
                Match{DetectedTextRange{start, end}, icu::UnicodeString(text, start, end - start)});
        return end;
    };
    int32_t searches = 0;
    auto outOfTime = [&] { return ++searches % kSearchesPerClockCheck == 0 && budget.expired(); };
    if (!starts) {
        while (matcher->find(status) && U_SUCCESS(status)) {
            add();
            if (firstOnly) break;
            if (outOfTime()) return {};
        }
    } else {
        const int32_t length = text.length();
        for (int32_t at = starts->next(0); at < length && U_SUCCESS(status); at = starts->next(at)) {
            if (outOfTime()) return {};
            matcher->region(at, length, status);
            if (matcher->lookingAt(status) && U_SUCCESS(status)) {
                const int32_t end = add();
                if (firstOnly) break;
                at = end > at ? end : at + 1;
            } else {
                ++at;
            }
        }
    }
    // Out of steps, time or stack: what was found so far is not trusted.
    if (U_FAILURE(status)) return {};
    return matches;
}
