#pragma once
// The operator table: every operator's spellings and precedence, and the modulo/percent mode of "%".
// The set holds no lock: change it only while no other thread tokenises or parses with it.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "packages/expression/Operator.hpp"
#include "packages/expression/OperatorTokenSet.hpp"

class OperatorSet {
  public:
    enum class Relation { lessThan = 0, equalTo = 1, greaterThan = 2 };

    explicit OperatorSet(bool interpretsPercentSignAsModulo = true);

    // The set every parse of the system uses, created on first use in modulo mode.
    static std::shared_ptr<OperatorSet> defaultSet();

    bool interpretsPercentSignAsModulo() const { return interpretsPercentSignAsModulo_; }
    // A different value swaps the "%" operator (mod <-> percent); the current value changes nothing.
    void setInterpretsPercentSignAsModulo(bool value);

    const std::vector<std::shared_ptr<Operator>>& operators() const { return operators_; }

    // Places `op` relative to the set's operator equal to `existing`; merges spellings when the set
    // already has an operator equal to `op`; refuses (with a console line) spellings already taken.
    void addOperator(std::shared_ptr<Operator> op, Relation relation, const Operator& existing);
    // Adds the lower-cased spellings that no operator carries yet to the set's operator equal to `op`.
    void addTokens(const std::vector<std::string>& tokens, const Operator& op);

    // The set's operators, in list order, spelled exactly `token`, optionally of one arity/associativity.
    std::vector<std::shared_ptr<Operator>>
    operatorForToken(std::string_view token, std::optional<Operator::Arity> arity = std::nullopt,
                     std::optional<Operator::Associativity> associativity = std::nullopt) const;

    const std::shared_ptr<Operator>& addFractionOperator() const { return addFractionOperator_; }
    const std::shared_ptr<Operator>& multiplyOperator() const { return multiplyOperator_; }
    const std::shared_ptr<Operator>& implicitMultiplyOperator() const { return implicitMultiplyOperator_; }
    const std::shared_ptr<Operator>& powerOperator() const { return powerOperator_; }
    const std::unordered_set<std::string>& knownTokens() const { return knownTokens_; }
    // Built on first use and kept until the operators or their spellings change. Safe to ask from
    // several threads while nothing changes the set.
    std::shared_ptr<const OperatorTokenSet> operatorTokenSet() const;

    OperatorSet(const OperatorSet&) = delete;
    OperatorSet& operator=(const OperatorSet&) = delete;

  private:
    void switchPercentOperator(bool modulo);
    void operatorsChanged();
    void removeFirstEqual(const Operator& op);

    bool interpretsPercentSignAsModulo_;
    mutable std::mutex operatorTokenSetMutex_;
    mutable std::shared_ptr<const OperatorTokenSet> operatorTokenSet_;
    std::vector<std::shared_ptr<Operator>> operators_;
    std::shared_ptr<Operator> addFractionOperator_;
    std::shared_ptr<Operator> multiplyOperator_;
    std::shared_ptr<Operator> implicitMultiplyOperator_;
    std::shared_ptr<Operator> powerOperator_;
    std::unordered_set<std::string> knownTokens_;
};
