/*
 * Keeps the operators with their precedence levels, lets callers add operators and tokens, and
 * finds the operators that a token can mean. Construction loads a fixed list and then adds the "%"
 * operator for the chosen mode. Changes to the membership or the tokens end in operatorsChanged(),
 * which rebuilds the known tokens and drops the cached token set; the next lookup builds a new
 * one. The operators are shared objects, so a changed level or token shows through every pointer
 * to them.
 */
#include "packages/expression/OperatorSet.hpp"

#include <algorithm>

#include "packages/expression/Graphemes.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Fatal.hpp"

namespace {

using Arity = Operator::Arity;
using Associativity = Operator::Associativity;

// One operator to create and its starting level; a higher number means a higher precedence. Row
// positions matter too, because the constructor picks four operators by index.
struct ConstructionRow {
    BuiltInOperator op;
    int precedence;
};

// Levels 4 and 5 are unused; "%" joins afterwards by the percent mode.
constexpr ConstructionRow kConstruction[] = {
    {BuiltInOperator::logicalOr, 1},
    {BuiltInOperator::logicalAnd, 2},
    {BuiltInOperator::logicalEqual, 3},
    {BuiltInOperator::logicalNotEqual, 3},
    {BuiltInOperator::logicalLessThan, 3},
    {BuiltInOperator::logicalGreaterThan, 3},
    {BuiltInOperator::logicalLessThanOrEqual, 3},
    {BuiltInOperator::logicalGreaterThanOrEqual, 3},
    {BuiltInOperator::add, 6},
    {BuiltInOperator::minus, 6},
    {BuiltInOperator::bitwiseOr, 6},
    {BuiltInOperator::bitwiseXor, 6},
    {BuiltInOperator::multiply, 7},
    {BuiltInOperator::divide, 7},
    {BuiltInOperator::bitwiseAnd, 7},
    {BuiltInOperator::implicitMultiply, 8},
    {BuiltInOperator::leftShift, 9},
    {BuiltInOperator::rightShift, 9},
    {BuiltInOperator::bitwiseNot, 10},
    {BuiltInOperator::unaryMinus, 10},
    {BuiltInOperator::unaryPlus, 10},
    {BuiltInOperator::squareRoot, 10},
    {BuiltInOperator::cubeRoot, 10},
    {BuiltInOperator::logicalNot, 10},
    {BuiltInOperator::doubleFactorial, 11},
    {BuiltInOperator::factorial, 11},
    {BuiltInOperator::degree, 11},
    {BuiltInOperator::power, 12},
    {BuiltInOperator::add, 13},
    {BuiltInOperator::parenthesisOpen, 14},
    {BuiltInOperator::parenthesisClose, 14},
    {BuiltInOperator::comma, 15},
};

// A bracketed list of quoted strings, as the platform prints a set of strings.
std::string describeSet(const std::set<std::string>& strings) {
    // The set is sorted, so the conflicts "%" and "!" print as ["!", "%"]; an empty set prints as
    // [].
    std::string out = "[";
    bool first = true;
    for (const std::string& s : strings) {
        if (!first) out += ", ";
        out += "\"" + s + "\"";
        first = false;
    }
    return out + "]";
}

} // namespace

OperatorSet::OperatorSet(bool interpretsPercentSignAsModulo)
    : interpretsPercentSignAsModulo_(interpretsPercentSignAsModulo) {
    // Members go in directly, not through addOperator(), which would refuse the shared "-" of
    // minus and unaryMinus and would merge the second add into the first.
    for (const ConstructionRow& row : kConstruction) {
        auto op = Operator::make(row.op);
        op->precedence_ = row.precedence;
        operators_.push_back(op);
    }
    // These indexes are positions in kConstruction: 12 is multiply, 15 implicitMultiply, 27 power,
    // and 28 the second add, at level 13. Inserting a row before any of them means adjusting the
    // numbers.
    multiplyOperator_ = operators_[12];
    implicitMultiplyOperator_ = operators_[15];
    powerOperator_ = operators_[27];
    addFractionOperator_ = operators_[28];
    operatorsChanged();
    switchPercentOperator(interpretsPercentSignAsModulo);
}

// Starts in modulo mode. All callers get the same object, so a mode or token changed through one
// pointer is seen by all.
std::shared_ptr<OperatorSet> OperatorSet::defaultSet() {
    // Made once (thread-safe static) and never destroyed.
    static const auto* const shared = new std::shared_ptr<OperatorSet>(std::make_shared<OperatorSet>(true));
    return *shared;
}

void OperatorSet::setInterpretsPercentSignAsModulo(bool value) {
    if (value == interpretsPercentSignAsModulo_) return;
    interpretsPercentSignAsModulo_ = value;
    switchPercentOperator(value);
}

// The old "%" operator is removed first because both carry the same token, and addOperator() would
// refuse the new one as a conflict.
void OperatorSet::switchPercentOperator(bool modulo) {
    auto percent = Operator::make("percent", Arity::unary, Associativity::left, {"%"});
    auto mod = Operator::make("mod", Arity::binary, Associativity::left, {"%"});
    if (modulo) {
        removeFirstEqual(*percent);
        // On a new set implicitMultiply is at 8, so mod takes 9 and everything from 9 up moves by
        // one: the shifts to 10, power to 13. Removing mod later does not move them back; only the
        // relative order counts.
        addOperator(mod, Relation::greaterThan,
                    Operator("implicitMultiply", Arity::binary, Associativity::left, {"*", "\u00D7"}));
    } else {
        removeFirstEqual(*mod);
        addOperator(percent, Relation::equalTo,
                    Operator("factorial", Arity::unary, Associativity::left, {"!"}));
    }
}

// Equality ignores tokens and precedence. With two equal members, such as the two adds, only the
// earlier one goes.
void OperatorSet::removeFirstEqual(const Operator& op) {
    auto it =
        std::find_if(operators_.begin(), operators_.end(), [&](const auto& member) { return *member == op; });
    if (it == operators_.end()) return;
    operators_.erase(it);
    operatorsChanged();
}

void OperatorSet::operatorsChanged() {
    knownTokens_.clear();
    for (const auto& op : operators_)
        knownTokens_.insert(op->tokens_.begin(), op->tokens_.end());
    // The lock covers the cached token set. Resetting the pointer leaves a set that a lookup still
    // holds alive until that lookup lets go of it.
    const std::lock_guard lock(operatorTokenSetMutex_);
    operatorTokenSet_.reset();
}

// Places an operator relative to the first member equal to `existing`, and does nothing if there
// is none. An operator equal to a member only contributes its tokens; a new one must not share a
// token with any member.
void OperatorSet::addOperator(std::shared_ptr<Operator> op, Relation relation, const Operator& existing) {
    auto found = std::find_if(operators_.begin(), operators_.end(),
                              [&](const auto& member) { return *member == existing; });
    if (found == operators_.end()) return;
    const std::shared_ptr<Operator> anchor = *found;
    if (!anchor->precedence_)
        foundation::fatalError("Existing operator missing precedence " + anchor->description());
    const int p = *anchor->precedence_;

    // A member passed as the new operator keeps its place: writing its precedence would reorder the set.
    const bool isMember =
        std::any_of(operators_.begin(), operators_.end(), [&](const auto& member) { return member == op; });
    // With an anchor at 6, lessThan gives the new operator 6 and moves the anchor to 7;
    // greaterThan gives it 7 and leaves the anchor alone; equalTo gives it 6 and moves nothing.
    int movesFrom = 0; // operators at this level or above move up by one
    bool moves = false;
    std::optional<int> precedence;
    switch (relation) {
    case Relation::lessThan:
        precedence = p;
        movesFrom = p;
        moves = true;
        break;
    case Relation::equalTo:
        precedence = p;
        break;
    case Relation::greaterThan:
        precedence = p + 1;
        movesFrom = p + 1;
        moves = true;
        break;
    }
    if (!isMember) op->precedence_ = precedence;

    // Checked before the conflicts, because an equal operator usually repeats tokens that are
    // already known. Merging leaves the member's level as it was.
    auto same = std::find_if(operators_.begin(), operators_.end(),
                             [&](const auto& member) { return *member == *op; });
    if (same != operators_.end()) {
        (*same)->tokens_.insert(op->tokens_.begin(), op->tokens_.end());
        operatorsChanged();
        return;
    }

    std::set<std::string> conflicts;
    for (const std::string& token : op->tokens_)
        if (knownTokens_.count(token) != 0) conflicts.insert(token);
    if (!conflicts.empty()) {
        foundation::console::print("cannot add operator with conflicting tokens: " + describeSet(conflicts));
        return;
    }

    // Levels move only once the operator is sure to be added, so a refused or merged one leaves
    // the others unchanged.
    if (moves) {
        for (const auto& member : operators_) {
            if (!member->precedence_)
                foundation::fatalError("Operator missing precedence: " + member->description());
            if (*member->precedence_ >= movesFrom) ++*member->precedence_;
        }
    }
    // Appended after the loop, which would otherwise raise the new operator's own level as well.
    operators_.push_back(std::move(op));
    operatorsChanged();
}

// Gives an existing operator more tokens, in lower case. A token that any member already carries
// is skipped silently, while the others are still added; an unknown operator changes nothing.
void OperatorSet::addTokens(const std::vector<std::string>& tokens, const Operator& op) {
    std::set<std::string> remaining;
    for (const std::string& token : tokens) {
        std::string lower = expression_text::lowercased(token);
        const bool carried = std::any_of(operators_.begin(), operators_.end(), [&](const auto& member) {
            return member->tokens_.count(lower) != 0;
        });
        if (!carried) remaining.insert(std::move(lower));
    }
    auto found =
        std::find_if(operators_.begin(), operators_.end(), [&](const auto& member) { return *member == op; });
    if (found == operators_.end()) return;
    (*found)->tokens_.insert(remaining.begin(), remaining.end());
    operatorsChanged();
}

std::vector<std::shared_ptr<Operator>>
OperatorSet::operatorForToken(std::string_view token, std::optional<Operator::Arity> arity,
                              std::optional<Operator::Associativity> associativity) const {
    std::vector<std::shared_ptr<Operator>> out;
    // Holding the shared pointer keeps this token set alive through the loop, even if the cache is
    // reset meanwhile.
    const std::shared_ptr<const OperatorTokenSet> tokenSet = operatorTokenSet();
    const OperatorTokenSet::Candidates* candidates = tokenSet->candidates(token);
    if (candidates == nullptr) return out;
    for (Operator* op : candidates->operators) {
        // An absent filter accepts everything: "-" with no filters can give both minus and
        // unaryMinus, and with unary arity only the latter.
        if (arity && op->arity_ != *arity) continue;
        if (associativity && op->associativity_ != *associativity) continue;
        // The candidates are raw pointers; shared_from_this() turns each into an owner, which
        // requires that members are created through shared_ptr, as Operator::make() does.
        out.push_back(op->shared_from_this());
    }
    return out;
}

std::shared_ptr<const OperatorTokenSet> OperatorSet::operatorTokenSet() const {
    // Check and build happen under one lock, so simultaneous first lookups build the set once and
    // share it.
    const std::lock_guard lock(operatorTokenSetMutex_);
    if (!operatorTokenSet_)
        operatorTokenSet_ = std::make_shared<const OperatorTokenSet>(
            operators_, addFractionOperator_.get(), multiplyOperator_.get(), implicitMultiplyOperator_.get(),
            powerOperator_.get());
    return operatorTokenSet_;
}
