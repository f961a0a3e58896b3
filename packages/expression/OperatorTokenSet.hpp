#pragma once
// What the tokenizer and the resolver need of an operator set, built once per change of the set:
// the spellings with their lower-cased forms and the characters in them, a trie for the longest
// spelling at a position, and per spelling the operators that carry it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "packages/expression/Operator.hpp"
#include "packages/expression/StringHash.hpp"

class OperatorTokenSet {
  public:
    using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

    // The operators spelled exactly one way, in the order of the set's list.
    struct Candidates {
        std::vector<Operator*> operators;
        Operator* firstPrefix = nullptr;
        Operator* firstPostfix = nullptr;
        Operator* firstBinary = nullptr;
    };

    // The operators in the set's order (kept alive with this snapshot) and the four the resolver inserts.
    OperatorTokenSet(const std::vector<std::shared_ptr<Operator>>& operators, Operator* addFraction,
                     Operator* multiply, Operator* implicitMultiply, Operator* power);

    // User-perceived characters occurring in any spelling or its lower-cased form.
    StringSet characters;
    // Every spelling and its lower-cased form.
    StringSet tokens;
    // Every non-empty leading run of whole characters of an entry of `tokens`.
    StringSet prefixes;

    bool anyTokenBeginsWith(std::string_view text) const { return prefixes.count(text) != 0; }

    // Whether a character (as typed) occurs in a spelling / begins one.
    bool isOperatorCharacter(std::string_view c) const {
        if (c.size() == 1) return (ascii_[static_cast<unsigned char>(c[0])] & operatorCharacter) != 0;
        return !c.empty() && characters.count(c) != 0;
    }
    bool beginsSpelling(std::string_view c) const {
        if (c.size() == 1) return (ascii_[static_cast<unsigned char>(c[0])] & spellingStart) != 0;
        return !c.empty() && prefixes.count(c) != 0;
    }

    // The trie over the bytes of `tokens`: the root is node 0; `step` answers -1 when no entry of
    // `prefixes` continues that way.
    int step(int node, std::string_view bytes) const;
    // The text up to `node` is an entry of `prefixes` / of `tokens`.
    bool isPrefix(int node) const { return nodes_[static_cast<std::size_t>(node)].prefix; }
    bool isToken(int node) const { return nodes_[static_cast<std::size_t>(node)].token; }

    // The operators spelled exactly `spelling` (case and all), null when none.
    const Candidates* candidates(std::string_view spelling) const {
        if (spelling.size() == 1) return asciiCandidates_[static_cast<unsigned char>(spelling[0])];
        const auto it = candidates_.find(spelling);
        return it == candidates_.end() ? nullptr : &it->second;
    }

    Operator* addFractionOperator() const { return addFraction_; }
    Operator* multiplyOperator() const { return multiply_; }
    Operator* implicitMultiplyOperator() const { return implicitMultiply_; }
    Operator* powerOperator() const { return power_; }

  private:
    enum : std::uint8_t { operatorCharacter = 1, spellingStart = 2 };
    struct Node {
        std::vector<std::pair<unsigned char, int>> children;
        bool prefix = false;
        bool token = false;
    };

    void addSpelling(const std::string& spelling);
    int child(int node, unsigned char byte, bool create);

    std::vector<std::shared_ptr<Operator>> operators_;
    Operator* addFraction_;
    Operator* multiply_;
    Operator* implicitMultiply_;
    Operator* power_;
    std::vector<Node> nodes_;
    std::array<int, 256> rootChildren_{};
    std::array<std::uint8_t, 256> ascii_{};
    std::unordered_map<std::string, Candidates, StringHash, std::equal_to<>> candidates_;
    std::array<const Candidates*, 256> asciiCandidates_{};
};
