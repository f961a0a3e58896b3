#pragma once
// A small incremental Cassowary solver: linear equalities and inequalities over real variables,
// each with a strength. Required constraints hold exactly; weaker ones are kept as close as
// possible in order of their weighted error. Layout constraints are solved with it.
#include <cstddef>
#include <cstdint>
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
        // Sorted by symbol; rows are short, so a flat vector beats a tree.
        std::vector<std::pair<Symbol, double>> cells;
        // A bit per symbol modulo 64 (set on insert, kept on erase): most rows skip a lookup.
        std::uint64_t mask = 0;
        static std::uint64_t bit(Symbol s) { return std::uint64_t{1} << (static_cast<unsigned>(s) & 63u); }
        bool mayHave(Symbol s) const { return (mask & bit(s)) != 0; }
        bool has(Symbol s) const;
        void remove(Symbol s);
        void add(Symbol s, double coefficient);
        void add(const Row& other, double coefficient);
        void solveFor(Symbol s);
        void solveFor(Symbol lhs, Symbol rhs);
        double coefficientFor(Symbol s) const;
        void substitute(Symbol s, const Row& row);
    };

    // The basic rows by their symbol: a flat table (iterated on every pivot) with an index.
    class RowTable {
      public:
        using Entry = std::pair<Symbol, Row>;
        using iterator = Entry*;
        iterator begin() { return entries_.data(); }
        iterator end() { return entries_.data() + entries_.size(); }
        iterator find(Symbol s) {
            if (s < 0 || static_cast<std::size_t>(s) >= index_.size() || index_[s] < 0) return end();
            return entries_.data() + index_[s];
        }
        const Row* get(Symbol s) const {
            if (s < 0 || static_cast<std::size_t>(s) >= index_.size() || index_[s] < 0) return nullptr;
            return &entries_[index_[s]].second;
        }
        Row& operator[](Symbol s) {
            if (auto it = find(s); it != end()) return it->second;
            if (static_cast<std::size_t>(s) >= index_.size())
                index_.resize(static_cast<std::size_t>(s) + 1, -1);
            index_[s] = static_cast<int>(entries_.size());
            entries_.push_back({s, Row{}});
            return entries_.back().second;
        }
        void erase(iterator it) {
            std::size_t at = static_cast<std::size_t>(it - entries_.data());
            index_[it->first] = -1;
            if (at + 1 != entries_.size()) {
                entries_[at] = std::move(entries_.back());
                index_[entries_[at].first] = static_cast<int>(at);
            }
            entries_.pop_back();
        }
        void erase(Symbol s) {
            if (auto it = find(s); it != end()) erase(it);
        }

      private:
        std::vector<Entry> entries_;
        std::vector<int> index_;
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
    RowTable rows_;
    Row objective_;
    Row* artificial_ = nullptr;
    std::size_t constraintCount_ = 0;
};

} // namespace ui
