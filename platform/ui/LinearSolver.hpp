#pragma once
// A small incremental Cassowary solver: linear equalities and inequalities over real variables,
// each with a strength. Required constraints hold exactly; weaker ones are kept as close as
// possible in order of their weighted error. Layout constraints are solved with it.
//
// After a solve, a constraint's constant or an optional constraint's strength can change in
// place: the tableau is re-optimised from where it was (dual simplex for constants, primal for
// strengths) instead of being built again. Required equalities carry no marker unless added as
// editable (markers make every row that depends on them longer), so only those change in place.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace ui {

class LinearSolver {
  public:
    using Variable = int;
    // A constraint as added, for later changes.
    using Constraint = int;
    enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };
    struct Term {
        Variable variable;
        double coefficient;
    };
    // Strengths run 1...1000; 1000 (and above) is required.
    static constexpr double requiredStrength = 1000;

    Variable newVariable();
    // Forgets every variable and constraint; the memory stays for the next system.
    void clear();
    // Room for a system of about this size.
    void reserve(std::size_t variables, std::size_t constraints);
    // Adds `sum(terms) + constant <relation> 0`. Answers false, and leaves the system as it was,
    // when a required constraint contradicts the required ones already added.
    bool add(const std::vector<Term>& terms, double constant, Relation relation, double strength);
    // The same, answering a handle for setConstant/setStrength (none when refused). An editable
    // required equality keeps a marker so that its constant can change in place.
    std::optional<Constraint> addConstraint(const std::vector<Term>& terms, double constant,
                                            Relation relation, double strength, bool editable = false);
    // Changes the constant given to add and re-optimises. False when the change cannot be made in
    // place (a required equality added without `editable`, or one that was redundant) or when the
    // required constraints now contradict; the solver must then be built afresh.
    bool setConstant(Constraint c, double constant);
    // Changes an optional constraint's strength (it stays optional) and re-optimises; false for
    // required constraints.
    bool setStrength(Constraint c, double strength);

    double value(Variable v) const;
    // While set, the variables whose values may change are appended to the log (with repeats).
    void setChangeLog(std::vector<Variable>* log) { changeLog_ = log; }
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
        // Adds to the cells; symbols that were not there go to `inserted` when given.
        void add(Symbol s, double coefficient, std::vector<Symbol>* inserted = nullptr);
        void add(const Row& other, double coefficient, std::vector<Symbol>* inserted = nullptr);
        void solveFor(Symbol s);
        void solveFor(Symbol lhs, Symbol rhs);
        double coefficientFor(Symbol s) const;
    };

    // The basic rows by their symbol: a flat table with an index (positions order ties).
    class RowTable {
      public:
        using Entry = std::pair<Symbol, Row>;
        Entry* begin() { return entries_.data(); }
        Entry* end() { return entries_.data() + entries_.size(); }
        Row* get(Symbol s) {
            int at = position(s);
            return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].second;
        }
        const Row* get(Symbol s) const { return const_cast<RowTable*>(this)->get(s); }
        int position(Symbol s) const {
            return s < 0 || static_cast<std::size_t>(s) >= index_.size()
                       ? -1
                       : index_[static_cast<std::size_t>(s)];
        }
        Row& insert(Symbol s, Row row);
        void clear() {
            entries_.clear();
            index_.clear();
        }
        void reserve(std::size_t rows, std::size_t symbols) {
            entries_.reserve(rows);
            index_.reserve(symbols);
        }
        // Moves the row out of the table.
        Row take(Symbol s);
        void erase(Symbol s);

      private:
        std::vector<Entry> entries_;
        std::vector<int> index_;
    };

    // The objective: a coefficient per symbol, and which non-dummy symbols are negative (so the
    // entering symbol is found without walking the whole objective).
    class Objective {
      public:
        void resize(std::size_t symbols);
        void reserve(std::size_t symbols) {
            coefficients_.reserve(symbols);
            negative_.reserve(symbols / 64 + 1);
        }
        double coefficientFor(Symbol s) const {
            return static_cast<std::size_t>(s) < coefficients_.size()
                       ? coefficients_[static_cast<std::size_t>(s)]
                       : 0.0;
        }
        void add(Symbol s, double coefficient, bool dummy);
        // The lowest negative non-dummy symbol, or -1.
        Symbol firstNegative() const;
        // While journaling, changes are kept so that undo() puts them back.
        void beginJournal() { journaling_ = true; }
        void endJournal() {
            journaling_ = false;
            undo_.clear();
        }
        void undo();

      private:
        void set(Symbol s, double coefficient, bool dummy);
        std::vector<double> coefficients_;
        std::vector<std::uint64_t> negative_;
        std::size_t negatives_ = 0; // bits set in negative_: most of the time none
        bool journaling_ = false;
        std::vector<std::tuple<Symbol, double, bool>> undo_;
    };

    struct Record {
        Symbol marker = -1;           // none for required equalities that are not editable
        double markerCoefficient = 0; // the marker's coefficient in the row as added
        Symbol plus = -1, minus = -1; // error symbols of optional constraints
        double strength = 0;
        double constant = 0;
        bool required = false;
        bool redundant = false;
    };

    Symbol newSymbol(Kind kind);
    bool isDummy(Symbol s) const { return kinds_[static_cast<std::size_t>(s)] == Kind::dummy; }
    bool isRestricted(Symbol s) const { return kinds_[static_cast<std::size_t>(s)] != Kind::external; }
    bool allDummies(const Row& row) const;
    // Rows that hold `s` (the column is cleaned of rows that no longer do).
    const std::vector<Symbol>& column(Symbol s);
    void noteCells(Symbol basic, const Row& row);
    void noteInserted(Symbol basic);
    Row& store(Symbol basic, Row row);
    void substitute(Symbol s, const Row& row);
    void pivot(Symbol leaving, Symbol entering);
    // The row that leaves the basis when `entering` enters (primal simplex), or -1.
    Symbol leavingFor(Symbol entering);
    bool optimizeObjective();
    bool optimizeArtificial(Row& artificial);
    bool dualOptimize();
    bool addWithArtificialVariable(const Row& row);
    void objectiveAdd(const Row& row, double coefficient);
    void objectiveSubstitute(Symbol s, const Row& row);

    // While a contradicting constraint may still be found: the rows as they were before their
    // first change (none: the row did not exist), to put back on failure.
    void journal(Symbol s);
    std::map<Symbol, std::optional<Row>>* journal_ = nullptr;

    std::vector<Kind> kinds_;
    std::vector<Symbol> variableSymbols_;
    std::vector<Variable> symbolVariables_; // the variable of an external symbol, else -1
    std::vector<Variable>* changeLog_ = nullptr;
    void noteChanged(Symbol s) {
        if (changeLog_ && static_cast<std::size_t>(s) < symbolVariables_.size() &&
            symbolVariables_[static_cast<std::size_t>(s)] >= 0)
            changeLog_->push_back(symbolVariables_[static_cast<std::size_t>(s)]);
    }
    RowTable rows_;
    std::vector<std::vector<Symbol>> columns_;
    Objective objective_;
    Row* artificial_ = nullptr;
    std::vector<Symbol> infeasible_;
    std::vector<Record> records_;
    std::vector<Symbol> inserted_; // scratch
    std::size_t constraintCount_ = 0;
};

} // namespace ui
