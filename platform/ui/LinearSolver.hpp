#pragma once
// A small incremental Cassowary solver: linear equalities and inequalities over real variables,
// each with a strength. Required constraints hold exactly; weaker ones are kept as close as
// possible in order of their weighted error. Layout constraints are solved with it.
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace ui {

class LinearSolver {
public:
    using Variable = int;
    enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };
    struct Term {
        Variable variable;
        double coefficient;
    };
    // Strengths run 1...1000; 1000 (and above) is required.
    static constexpr double requiredStrength = 1000;

    Variable newVariable();
    // Adds `sum(terms) + constant <relation> 0`. Answers false, and leaves the system as it was,
    // when a required constraint contradicts the required ones already added.
    bool add(const std::vector<Term>& terms, double constant, Relation relation, double strength);
    double value(Variable v) const;
    std::size_t constraintCount() const { return constraintCount_; }

private:
    enum class Kind { external, slack, error, dummy };
    using Symbol = int;
    struct Row {
        double constant = 0;
        std::map<Symbol, double> cells;
        void add(Symbol s, double coefficient);
        void add(const Row& other, double coefficient);
        void solveFor(Symbol s);
        void solveFor(Symbol lhs, Symbol rhs);
        double coefficientFor(Symbol s) const;
        void substitute(Symbol s, const Row& row);
    };

    Symbol newSymbol(Kind kind);
    bool allDummies(const Row& row) const;
    void substitute(Symbol s, const Row& row);
    bool optimize(Row& objective);
    bool addWithArtificialVariable(const Row& row);

    // While a contradicting constraint may still be found: the rows as they were before their
    // first change (none: the row did not exist), to put back on failure.
    void journal(Symbol s);
    std::map<Symbol, std::optional<Row>>* journal_ = nullptr;

    std::vector<Kind> kinds_;
    std::vector<Symbol> variableSymbols_;
    std::map<Symbol, Row> rows_;
    Row objective_;
    Row* artificial_ = nullptr;
    std::size_t constraintCount_ = 0;
};

} // namespace ui
