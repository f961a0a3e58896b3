/*
 * Turns an operator list into lookup tables. The constructor passes each spelling and its
 * lower-cased form to addSpelling, which fills the string sets and grows the trie through child,
 * while candidates_ records the operators behind each spelling. The single-byte tables are derived
 * from those results, so they come last. Afterwards step only reads the trie.
 */
#include "packages/expression/OperatorTokenSet.hpp"

#include "packages/expression/Graphemes.hpp"

OperatorTokenSet::OperatorTokenSet(const std::vector<std::shared_ptr<Operator>>& operators,
                                   Operator* addFraction, Operator* multiply, Operator* implicitMultiply,
                                   Operator* power)
    : operators_(operators), addFraction_(addFraction), multiply_(multiply),
      implicitMultiply_(implicitMultiply), power_(power), nodes_(1) {
    // 0 is the root's index, so a missing child must be -1 before the first spelling is added.
    rootChildren_.fill(-1);
    for (const std::shared_ptr<Operator>& op : operators_) {
        for (const std::string& token : op->tokens()) {
            addSpelling(token);
            addSpelling(expression_text::lowercased(token));
            // Keyed by the spelling as written: a lower-cased form that no operator carries is in
            // the trie without candidates.
            Candidates& entry = candidates_[token];
            entry.operators.push_back(op.get());
            if (!entry.firstPrefix && op->isPrefix()) entry.firstPrefix = op.get();
            if (!entry.firstPostfix && op->isPostfix()) entry.firstPostfix = op.get();
            if (!entry.firstBinary && op->arity() == Operator::Arity::binary) entry.firstBinary = op.get();
        }
    }
    for (const auto& [spelling, entry] : candidates_)
        if (spelling.size() == 1) asciiCandidates_[static_cast<unsigned char>(spelling[0])] = &entry;
    for (int c = 0; c < 128; ++c) {
        const std::string character(1, static_cast<char>(c));
        if (characters.count(character) != 0) ascii_[c] |= operatorCharacter;
        if (prefixes.count(character) != 0) ascii_[c] |= spellingStart;
    }
}

void OperatorTokenSet::addSpelling(const std::string& spelling) {
    tokens.insert(spelling);
    std::string prefix;
    int node = 0;
    for (const std::string& character : expression_text::characters(spelling)) {
        characters.insert(character);
        prefix += character;
        prefixes.insert(prefix);
        for (char byte : character)
            node = child(node, static_cast<unsigned char>(byte), true);
        // Marked only after a character's last byte: of the three nodes for "≤", just the third is
        // a prefix.
        nodes_[static_cast<std::size_t>(node)].prefix = true;
    }
    if (!spelling.empty()) nodes_[static_cast<std::size_t>(node)].token = true;
}

int OperatorTokenSet::child(int node, unsigned char byte, bool create) {
    if (node == 0 && rootChildren_[byte] >= 0) return rootChildren_[byte];
    for (const auto& [b, next] : nodes_[static_cast<std::size_t>(node)].children)
        if (b == byte) return next;
    if (!create) return -1;
    const int made = static_cast<int>(nodes_.size());
    // Growing nodes_ can move its elements, so the parent is indexed afresh below, not held by
    // reference.
    nodes_.emplace_back();
    nodes_[static_cast<std::size_t>(node)].children.emplace_back(byte, made);
    if (node == 0) rootChildren_[byte] = made;
    return made;
}

// Start from 0 or a node returned earlier, which lets a walk continue character by character; -1
// must not be passed back in. Empty `bytes` return `node` itself.
int OperatorTokenSet::step(int node, std::string_view bytes) const {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        int next = -1;
        if (node == 0) {
            next = rootChildren_[byte];
        } else {
            for (const auto& [b, target] : nodes_[static_cast<std::size_t>(node)].children)
                if (b == byte) {
                    next = target;
                    break;
                }
        }
        if (next < 0) return -1;
        node = next;
    }
    return node;
}
