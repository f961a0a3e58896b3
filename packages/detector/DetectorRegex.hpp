#pragma once
// A compiled ICU regular expression (no options) whose searches are bounded: a step limit that
// grows with the searched text, the budget's deadline, and a backtracking stack limit. Patterns
// are compiled once per process and shared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "packages/detector/DetectedTextRange.hpp"
#include "packages/detector/MatchStarts.hpp"
#include "packages/detector/RegexBudget.hpp"

class DetectorRegex {
  public:
    struct Match {
        DetectedTextRange range;
        icu::UnicodeString text;
    };

    // None when the pattern does not compile; the console then shows "invalid regex: " and the
    // engine's description of the error.
    static std::optional<DetectorRegex> compile(const icu::UnicodeString& pattern);
    static std::optional<DetectorRegex> compile(std::string_view pattern);

    // Every match over the whole text, in text order, not overlapping. With `starts`, only the
    // positions it allows are tried (it must allow every position where a match can begin).
    // Empty when the search ran out of steps, time or stack: a search cut short finds nothing.
    std::vector<Match> findAll(const icu::UnicodeString& text, const RegexBudget& budget,
                               const MatchStarts* starts = nullptr) const;
    // The first match, none when there is none or the search was cut short.
    std::optional<Match> firstMatch(const icu::UnicodeString& text, const RegexBudget& budget,
                                    const MatchStarts* starts = nullptr) const;

    // The engine's steps (units of about ten thousand operations) a search of `length` UTF-16
    // units may take: enough for any linear pass, far too few for runaway backtracking.
    static std::int32_t stepLimit(std::int32_t length);

    // The same pattern as the engine runs it: capturing groups made non-capturing (nothing reads
    // them, and without them the engine sets up far less state at every position it tries), and
    // optional groups around a starred piece ("(\s*)?") reduced to the piece, which finds the
    // same first match without trying the empty case twice. The pattern itself when it uses
    // syntax the rewrite does not follow (back references, quoting, flags).
    static icu::UnicodeString withoutCaptures(const icu::UnicodeString& pattern);

  private:
    explicit DetectorRegex(std::shared_ptr<const icu::RegexPattern> pattern) : pattern_(std::move(pattern)) {}
    std::vector<Match> search(const icu::UnicodeString& text, const RegexBudget& budget,
                              const MatchStarts* starts, bool firstOnly) const;

    std::shared_ptr<const icu::RegexPattern> pattern_;
};
