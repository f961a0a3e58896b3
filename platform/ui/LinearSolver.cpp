/*
 * Keeps linear equalities and inequalities solved by the simplex method and lets constants and
 * strengths change later without starting over. The tableau holds rows, each giving one basic
 * symbol as a constant plus multiples of non-basic symbols; these stand at zero, so a variable's
 * value is its row's constant. Adding a constraint rewrites it in non-basic symbols, chooses one
 * to solve for and pivots while the weighted errors can still fall. setConstant shifts row
 * constants and repairs negative rows with the dual simplex; setStrength changes the objective and
 * runs the primal one. columns_ lists the rows that may hold a symbol and can be stale.
 */
#include "platform/ui/LinearSolver.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace ui {
namespace {

// Terms that should cancel can leave a rounding residue. Treating it as zero keeps such cells out
// of the rows, where they could be chosen as pivots and divided by.
bool nearZero(double v) {
    return std::abs(v) < 1e-8;
}

using Cells = std::vector<std::pair<int, double>>;
// Needs the cells sorted by symbol, an order that both forms of Row::add keep. Answers the cell of
// s, or the place where it has to be inserted.
Cells::iterator lower(Cells& cells, int s) {
    return std::lower_bound(cells.begin(), cells.end(), s,
                            [](const auto& cell, int key) { return cell.first < key; });
}
Cells::const_iterator lower(const Cells& cells, int s) {
    return std::lower_bound(cells.begin(), cells.end(), s,
                            [](const auto& cell, int key) { return cell.first < key; });
}

} // namespace

// Rows ----------------------------------------------------------------------------------------------------

bool LinearSolver::Row::has(Symbol s) const {
    // The mask keeps the bit of a symbol that has since left the row, so it can rule a symbol out
    // but not confirm it; the search decides.
    if (!mayHave(s)) return false;
    auto it = lower(cells, s);
    return it != cells.end() && it->first == s;
}

void LinearSolver::Row::remove(Symbol s) {
    auto it = lower(cells, s);
    if (it != cells.end() && it->first == s) cells.erase(it);
}

// Adds to one cell and drops it when the sum cancels: 0.5 plus -0.5 leaves no cell. Symbols new to
// the row go to inserted, so that the caller can enter the row in their columns.
void LinearSolver::Row::add(Symbol s, double coefficient, std::vector<Symbol>* inserted) {
    auto it = lower(cells, s);
    if (it != cells.end() && it->first == s) {
        it->second += coefficient;
        if (nearZero(it->second)) cells.erase(it);
    } else if (!nearZero(coefficient)) {
        cells.insert(it, {s, coefficient});
        mask |= bit(s);
        if (inserted) inserted->push_back(s);
    }
}

void LinearSolver::Row::add(const Row& other, double coefficient, std::vector<Symbol>* inserted) {
    constant += other.constant * coefficient;
    // A short row costs a few binary searches and insertions; a longer one would shift the tail of
    // the vector again and again, so it is merged in one pass.
    if (other.cells.size() <= 8) {
        for (const auto& [s, c] : other.cells)
            add(s, c * coefficient, inserted);
        return;
    }
    // Merge of two sorted lists, into a buffer that is kept (long rows merge often while a chain
    // of constraints is added).
    thread_local Cells merged;
    merged.clear();
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.cbegin();
    auto b = other.cells.cbegin();
    while (a != cells.cend() || b != other.cells.cend()) {
        if (b == other.cells.cend() || (a != cells.cend() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells.cend() || b->first < a->first) {
            double c = b->second * coefficient;
            if (!nearZero(c)) {
                merged.push_back({b->first, c});
                if (inserted) inserted->push_back(b->first);
            }
            mask |= bit(b->first);
            ++b;
        } else {
            double c = a->second + b->second * coefficient;
            // A cell that cancels here is not reported: the column of that symbol still names this
            // row until column() or setConstant drops it.
            if (!nearZero(c)) merged.push_back({a->first, c});
            ++a, ++b;
        }
    }
    // The row takes the merged cells, and its former storage becomes the buffer of the next merge.
    cells.swap(merged);
}

// Reads the row as 0 = constant + cells and rewrites it as s = the rest. From 0 = -10 + 2s + 4t, k
// is -0.5 and the row becomes s = 5 - 2t. The row must hold s, or k divides by zero.
void LinearSolver::Row::solveFor(Symbol s) {
    double k = -1.0 / coefficientFor(s);
    remove(s);
    constant *= k;
    for (auto& [_, c] : cells)
        c *= k;
}

// Turns lhs = row into 0 = row - lhs and solves that for rhs: a = 6 - 2b becomes b = 3 - 0.5a.
void LinearSolver::Row::solveFor(Symbol lhs, Symbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

double LinearSolver::Row::coefficientFor(Symbol s) const {
    if (!mayHave(s)) return 0.0;
    auto it = lower(cells, s);
    return it != cells.end() && it->first == s ? it->second : 0.0;
}

// Tables ----------------------------------------------------------------------------------------------------

LinearSolver::Row& LinearSolver::RowTable::insert(Symbol s, Row row) {
    // A replaced row keeps its position in the table, which leavingFor uses to break ties.
    if (Row* existing = get(s)) return *existing = std::move(row);
    if (static_cast<std::size_t>(s) >= index_.size()) index_.resize(static_cast<std::size_t>(s) + 1, -1);
    index_[static_cast<std::size_t>(s)] = static_cast<int>(entries_.size());
    entries_.push_back({s, std::move(row)});
    return entries_.back().second;
}

// The symbol must have a row: the result of get is used unchecked.
LinearSolver::Row LinearSolver::RowTable::take(Symbol s) {
    Row row = std::move(*get(s));
    erase(s);
    return row;
}

void LinearSolver::RowTable::erase(Symbol s) {
    int at = position(s);
    if (at < 0) return;
    index_[static_cast<std::size_t>(s)] = -1;
    auto i = static_cast<std::size_t>(at);
    // The last entry fills the hole, so erasing needs no shifting but changes the order: with four
    // entries, erasing position 1 moves the entry at 3 there, and its index must follow.
    if (i + 1 != entries_.size()) {
        entries_[i] = std::move(entries_.back());
        index_[static_cast<std::size_t>(entries_[i].first)] = at;
    }
    entries_.pop_back();
}

void LinearSolver::Objective::resize(std::size_t symbols) {
    // Symbols past the end of a shrunk table go with their bits.
    for (std::size_t i = symbols; i < coefficients_.size(); ++i)
        if (negative_[i / 64] & (std::uint64_t{1} << (i & 63u))) --negatives_;
    coefficients_.resize(symbols, 0.0);
    negative_.resize((symbols + 63) / 64, 0);
    // With 70 symbols two words remain and the second keeps its low 6 bits; a bit left beyond them
    // would make firstNegative answer a symbol that is gone.
    if (symbols % 64 && !negative_.empty()) negative_.back() &= (std::uint64_t{1} << (symbols % 64)) - 1;
}

void LinearSolver::Objective::add(Symbol s, double coefficient, bool dummy) {
    double old = coefficients_[static_cast<std::size_t>(s)];
    // The old value is kept rather than the difference, so undo restores it exactly, without
    // rounding or the snap to zero.
    if (journaling_) undo_.emplace_back(s, old, dummy);
    double c = old + coefficient;
    set(s, nearZero(c) ? 0.0 : c, dummy);
}

void LinearSolver::Objective::undo() {
    // Newest first, so that a symbol changed several times ends at its oldest value. Symbols cut
    // off by a resize since then are skipped.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        if (static_cast<std::size_t>(std::get<0>(*it)) < coefficients_.size())
            set(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it));
    undo_.clear();
}

void LinearSolver::Objective::set(Symbol s, double c, bool dummy) {
    auto i = static_cast<std::size_t>(s);
    coefficients_[i] = c;
    std::uint64_t bit = std::uint64_t{1} << (i & 63u);
    // A dummy's coefficient is stored but not flagged when negative, which keeps dummies from
    // being chosen to enter the basis.
    bool was = negative_[i / 64] & bit, is = c < 0 && !dummy;
    if (was == is) return;
    negative_[i / 64] ^= bit;
    if (is)
        ++negatives_;
    else
        --negatives_;
}

LinearSolver::Symbol LinearSolver::Objective::firstNegative() const {
    if (negatives_ == 0) return -1;
    // Finds the lowest-numbered candidate a word at a time: bit 5 of word 2 is symbol 133.
    for (std::size_t w = 0; w < negative_.size(); ++w)
        if (negative_[w])
            return static_cast<Symbol>(w * 64 + static_cast<std::size_t>(std::countr_zero(negative_[w])));
    return -1;
}

// Symbols and columns
// -----------------------------------------------------------------------------------------

LinearSolver::Symbol LinearSolver::newSymbol(Kind kind) {
    // A symbol is an index into kinds_, columns_ and the objective alike, so the three grow
    // together here and are cut together when addConstraint refuses a constraint.
    kinds_.push_back(kind);
    columns_.emplace_back();
    objective_.resize(kinds_.size());
    return static_cast<Symbol>(kinds_.size() - 1);
}

LinearSolver::Variable LinearSolver::newVariable() {
    Symbol s = newSymbol(Kind::external);
    variableSymbols_.push_back(s);
    // Symbols made for constraints since the last variable are filled with -1. Variable and symbol
    // numbers drift apart as soon as a constraint brings symbols of its own.
    symbolVariables_.resize(kinds_.size(), -1);
    symbolVariables_[static_cast<std::size_t>(s)] = static_cast<Variable>(variableSymbols_.size() - 1);
    return static_cast<Variable>(variableSymbols_.size() - 1);
}

void LinearSolver::clear() {
    // Variables, symbols and constraint handles are numbered from 0 again, so those handed out
    // before must not be used afterwards.
    kinds_.clear();
    variableSymbols_.clear();
    symbolVariables_.clear();
    rows_.clear();
    columns_.clear();
    objective_.resize(0);
    infeasible_.clear();
    records_.clear();
    constraintCount_ = 0;
}

void LinearSolver::reserve(std::size_t variables, std::size_t constraints) {
    // A constraint brings up to two symbols of its own and a row.
    std::size_t symbols = variables + 2 * constraints;
    kinds_.reserve(symbols);
    variableSymbols_.reserve(variables);
    rows_.reserve(variables + constraints, symbols);
    columns_.reserve(symbols);
    objective_.reserve(symbols);
    records_.reserve(constraints);
}

double LinearSolver::value(Variable v) const {
    // An unknown variable reads as 0, as does one without a row: it is non-basic, or no constraint
    // has mentioned it.
    if (v < 0 || static_cast<std::size_t>(v) >= variableSymbols_.size()) return 0;
    const Row* row = rows_.get(variableSymbols_[static_cast<std::size_t>(v)]);
    return row ? row->constant : 0.0;
}

// Also true for a row without cells, which is what remains when a constraint repeats what the
// system already fixes.
bool LinearSolver::allDummies(const Row& row) const {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [&](const auto& cell) { return isDummy(cell.first); });
}

const std::vector<LinearSolver::Symbol>& LinearSolver::column(Symbol s) {
    // Entries are added whenever a row gains the symbol and never taken out on the spot: drop the
    // rows that lost it, and repeats.
    auto& list = columns_[static_cast<std::size_t>(s)];
    if (list.size() < 2) {
        if (!list.empty()) {
            const Row* row = rows_.get(list.front());
            if (!row || !row->has(s)) list.clear();
        }
        return list;
    }
    if (!std::is_sorted(list.begin(), list.end())) std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Symbol basic) {
                                  const Row* row = rows_.get(basic);
                                  return !row || !row->has(s);
                              }),
               list.end());
    return list;
}

void LinearSolver::noteCells(Symbol basic, const Row& row) {
    for (const auto& [s, _] : row.cells)
        columns_[static_cast<std::size_t>(s)].push_back(basic);
}

void LinearSolver::noteInserted(Symbol basic) {
    for (Symbol s : inserted_)
        columns_[static_cast<std::size_t>(s)].push_back(basic);
    inserted_.clear();
}

LinearSolver::Row& LinearSolver::store(Symbol basic, Row row) {
    Row& stored = rows_.insert(basic, std::move(row));
    noteCells(basic, stored);
    return stored;
}

void LinearSolver::journal(Symbol s) {
    // Only the first change of a row since the journal began is recorded. An empty optional means
    // that the symbol had no row then, so going back erases it.
    if (!journal_ || journal_->count(s)) return;
    const Row* row = rows_.get(s);
    (*journal_)[s] = row ? std::optional<Row>(*row) : std::nullopt;
}

void LinearSolver::objectiveAdd(const Row& row, double coefficient) {
    // The row's constant is left out: pivots are chosen by the coefficients alone, and the total
    // is not tracked.
    for (const auto& [s, c] : row.cells)
        objective_.add(s, c * coefficient, isDummy(s));
}

void LinearSolver::objectiveSubstitute(Symbol s, const Row& row) {
    double c = objective_.coefficientFor(s);
    if (c == 0) return;
    objective_.add(s, -c, isDummy(s));
    objectiveAdd(row, c);
}

void LinearSolver::substitute(Symbol s, const Row& row) {
    // Substituting adds none of s to other rows (the row does not hold it), so the column stays put.
    const std::vector<Symbol>& holders = column(s);
    for (std::size_t h = 0; h < holders.size(); ++h) {
        Symbol basic = holders[h];
        if (journal_) journal(basic);
        Row& r = *rows_.get(basic);
        noteChanged(basic);
        double c = r.coefficientFor(s);
        r.remove(s);
        r.add(row, c, &inserted_);
        noteInserted(basic);
        // Queued for dualOptimize, since slack and error symbols must not be negative. Entries may
        // be repeated or outdated by the time they are read.
        if (isRestricted(basic) && r.constant < 0) infeasible_.push_back(basic);
    }
    columns_[static_cast<std::size_t>(s)].clear();
    objectiveSubstitute(s, row);
    // The artificial objective is not in the table, so it has to be rewritten here for
    // optimizeArtificial to see the effect of its pivots.
    if (artificial_ && artificial_->has(s)) {
        double c = artificial_->coefficientFor(s);
        artificial_->remove(s);
        artificial_->add(row, c);
    }
}

void LinearSolver::pivot(Symbol leaving, Symbol entering) {
    journal(leaving);
    journal(entering);
    // The row leaves the table before the substitution, which would otherwise rewrite it in terms
    // of itself, and returns under its new basic symbol once the other rows are done.
    Row row = rows_.take(leaving);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    noteChanged(leaving);
    noteChanged(entering);
    store(entering, std::move(row));
}

// Optimisation ----------------------------------------------------------------------------------------------

LinearSolver::Symbol LinearSolver::leavingFor(Symbol entering) {
    // The least ratio; ties go to the row first in the table.
    Symbol leaving = -1;
    double best = std::numeric_limits<double>::max();
    int bestAt = std::numeric_limits<int>::max();
    for (Symbol basic : column(entering)) {
        // External variables may take negative values, so they set no limit. The others do: with a
        // = 6 - 2e and b = 4 - e, e can grow to 3 before a reaches zero and to 4 before b does, so
        // a leaves.
        if (!isRestricted(basic)) continue;
        const Row& r = *rows_.get(basic);
        double c = r.coefficientFor(entering);
        if (c >= 0) continue;
        double ratio = -r.constant / c;
        int at = rows_.position(basic);
        if (ratio < best || (ratio == best && at < bestAt)) leaving = basic, best = ratio, bestAt = at;
    }
    return leaving;
}

bool LinearSolver::optimizeObjective() {
    for (int guard = 0; guard < 100000; ++guard) {
        Symbol entering = objective_.firstNegative();
        if (entering < 0) return true;
        Symbol leaving = leavingFor(entering);
        if (leaving < 0) return false; // unbounded: cannot happen with error terms >= 0
        pivot(leaving, entering);
    }
    return false;
}

bool LinearSolver::optimizeArtificial(Row& artificial) {
    for (int guard = 0; guard < 100000; ++guard) {
        // The cells are searched afresh each round, because the pivot rewrites this same row
        // through artificial_. No negative coefficient left means that the minimum is reached; the
        // caller judges it by the constant.
        auto cell = std::find_if(artificial.cells.begin(), artificial.cells.end(),
                                 [&](const auto& c) { return !isDummy(c.first) && c.second < 0; });
        if (cell == artificial.cells.end()) return true;
        Symbol entering = cell->first;
        Symbol leaving = leavingFor(entering);
        if (leaving < 0) return false;
        pivot(leaving, entering);
    }
    return false;
}

// Brings rows with a negative restricted basic back to zero or above, keeping the objective optimal.
bool LinearSolver::dualOptimize() {
    while (!infeasible_.empty()) {
        Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        const Row* row = rows_.get(leaving);
        if (!row || !isRestricted(leaving) || row->constant >= 0 || nearZero(row->constant)) continue;
        Symbol entering = -1;
        double best = std::numeric_limits<double>::max();
        for (const auto& [s, c] : row->cells) {
            // Raising a symbol with a positive coefficient lifts the row towards zero. The least
            // ratio keeps the objective free of negative coefficients: for -4 + 2a + b with
            // objective 6a + 5b the ratios are 3 and 5, so a enters and b is left with 2.
            if (c <= 0 || isDummy(s)) continue;
            double ratio = objective_.coefficientFor(s) / c;
            if (ratio < best) best = ratio, entering = s;
        }
        // Nothing can lift the row, so the constraints contradict. The constants stay changed, and
        // the caller has to build the system again.
        if (entering < 0) {
            infeasible_.clear();
            return false;
        }
        pivot(leaving, entering);
    }
    return true;
}

// Gives the row a temporary symbol that equals it and drives that symbol towards zero. If it gets
// there the constraint can hold along with the rest; if not, the caller restores the rows and the
// objective from the journals.
bool LinearSolver::addWithArtificialVariable(const Row& row) {
    Symbol art = newSymbol(Kind::slack);
    journal(art);
    store(art, row);
    Row artificial = row;
    artificial_ = &artificial;
    optimizeArtificial(artificial);
    artificial_ = nullptr;
    bool success = nearZero(artificial.constant);
    // The temporary symbol can still be basic although it is zero. It is exchanged for a slack or
    // error symbol of its row, which moves no value when the constant is zero.
    if (rows_.get(art)) {
        Row r = rows_.take(art);
        if (r.cells.empty()) return success;
        Symbol entering = -1;
        for (const auto& [s, _] : r.cells) {
            auto kind = kinds_[static_cast<std::size_t>(s)];
            if (kind == Kind::slack || kind == Kind::error) {
                entering = s;
                break;
            }
        }
        if (entering < 0) return false;
        journal(entering);
        r.solveFor(art, entering);
        substitute(entering, r);
        store(entering, std::move(r));
    }
    // The temporary symbol is now non-basic and must stay at zero, so its cells can go without
    // changing a value. Its objective coefficient goes too, or it could enter the basis later.
    for (Symbol basic : std::vector<Symbol>(column(art))) {
        if (journal_) journal(basic);
        rows_.get(basic)->remove(art);
    }
    columns_[static_cast<std::size_t>(art)].clear();
    objective_.add(art, -objective_.coefficientFor(art), false);
    return success;
}

// Adding constraints
// ------------------------------------------------------------------------------------------

bool LinearSolver::add(const std::vector<Term>& terms, double constant, Relation relation, double strength) {
    return addConstraint(terms, constant, relation, strength).has_value();
}

// A constraint reads terms + constant, related to zero: a width of at most 100 is the term w with
// constant -100. Answers the handle for later changes, or nothing when a required constraint
// contradicts, and then the system is as before.
std::optional<LinearSolver::Constraint> LinearSolver::addConstraint(const std::vector<Term>& terms,
                                                                    double constant, Relation relation,
                                                                    double strength, bool editable) {
    bool required = strength >= requiredStrength;
    auto savedKinds = kinds_.size();
    Record record;
    record.required = required;
    record.strength = strength;
    record.constant = constant;

    Row row;
    row.constant = constant;
    row.cells.reserve(terms.size() + 3);
    for (const auto& t : terms) {
        if (nearZero(t.coefficient) || t.variable < 0 ||
            static_cast<std::size_t>(t.variable) >= variableSymbols_.size())
            continue;
        Symbol s = variableSymbols_[static_cast<std::size_t>(t.variable)];
        // A basic variable is replaced by its row, because rows may hold non-basic symbols only.
        if (const Row* basic = rows_.get(s))
            row.add(*basic, t.coefficient);
        else
            row.add(s, t.coefficient);
    }
    Symbol marker = -1, other = -1;
    if (relation != Relation::equal) {
        // The slack turns the inequality into an equality: w - 100 + slack = 0 with slack >= 0
        // means w <= 100. For the opposite relation its sign is reversed.
        double coefficient = relation == Relation::lessThanOrEqual ? 1.0 : -1.0;
        Symbol slack = newSymbol(Kind::slack);
        marker = slack;
        record.marker = slack, record.markerCoefficient = coefficient;
        row.add(slack, coefficient);
        if (!required) {
            // The error pays for breaking the constraint: at w = 120 the slack is 0 and the error
            // 20, which costs 20 times the strength.
            Symbol error = newSymbol(Kind::error);
            other = error;
            record.plus = error;
            row.add(error, -coefficient);
            objective_.add(error, strength, false);
        }
    } else if (!required) {
        // One error for each direction: w - 100 - plus + minus = 0. Their signs differ, so one of
        // them is negative whichever way the row is turned, and an optional constraint finds its
        // subject without an artificial variable.
        Symbol plus = newSymbol(Kind::error), minus = newSymbol(Kind::error);
        marker = plus, other = minus;
        record.marker = plus, record.markerCoefficient = -1.0;
        record.plus = plus, record.minus = minus;
        row.add(plus, -1.0);
        row.add(minus, 1.0);
        objective_.add(plus, strength, false);
        objective_.add(minus, strength, false);
    } else if (editable) {
        // A dummy stands at zero and does not enter the basis. Its cells record how each row
        // depends on this constraint's constant, which is what setConstant needs.
        Symbol dummy = newSymbol(Kind::dummy);
        marker = dummy;
        record.marker = dummy, record.markerCoefficient = 1.0;
        row.add(dummy, 1.0);
    }
    // Other required equalities carry no marker: constraints are never removed one by one, and
    // without markers the rows stay short.
    if (row.constant < 0) {
        // The row equals zero, so it may be negated. With a constant of at least zero, solving for
        // a symbol with a negative coefficient gives that symbol a valid starting value.
        row.constant = -row.constant;
        for (auto& [_, c] : row.cells)
            c = -c;
    }

    // Choose the subject: an external variable, else a negative slack/error marker.
    Symbol subject = -1;
    // External variables come first because their value has no lower limit. Restricted symbols
    // thus become basic only in rows without external ones, and substituting an external variable
    // does not push them below zero.
    for (const auto& [s, _] : row.cells) {
        if (!isRestricted(s)) {
            subject = s;
            break;
        }
    }
    auto pivotable = [&](Symbol s) {
        return s >= 0 && (kinds_[static_cast<std::size_t>(s)] == Kind::slack ||
                          kinds_[static_cast<std::size_t>(s)] == Kind::error);
    };
    if (subject < 0 && pivotable(marker) && row.coefficientFor(marker) < 0) subject = marker;
    if (subject < 0 && pivotable(other) && row.coefficientFor(other) < 0) subject = other;

    if (subject < 0 && allDummies(row)) {
        // Nothing left to solve for: redundant when it holds, a contradiction when not.
        if (!nearZero(row.constant)) {
            // After w = 100, a required w = 120 leaves the constant 20 and is refused, while a
            // second w = 100 leaves 0 and is redundant. No row has been touched yet, so cutting
            // off the new symbols is enough.
            kinds_.resize(savedKinds);
            columns_.resize(savedKinds);
            objective_.resize(savedKinds);
            return std::nullopt;
        }
        // No row is stored, so the marker, if there is one, stands in no row and setConstant has
        // to refuse this constraint.
        record.redundant = true;
    } else if (subject < 0) {
        // Only a required constraint gets here; keep the system as it was should it contradict.
        std::map<Symbol, std::optional<Row>> saved;
        objective_.beginJournal();
        journal_ = &saved;
        bool ok = addWithArtificialVariable(row) && optimizeObjective();
        journal_ = nullptr;
        if (!ok) objective_.undo();
        objective_.endJournal();
        if (!ok) {
            // Rows go back through store so that their columns list them again. The columns
            // themselves are not journaled: outdated entries are dropped when a column is read.
            for (auto& [s, r] : saved) {
                if (r)
                    store(s, std::move(*r));
                else
                    rows_.erase(s);
            }
            kinds_.resize(savedKinds);
            columns_.resize(savedKinds);
            objective_.resize(savedKinds);
            infeasible_.clear();
            return std::nullopt;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        store(subject, std::move(row));
        optimizeObjective();
    }
    infeasible_.clear();
    ++constraintCount_;
    records_.push_back(record);
    return static_cast<Constraint>(records_.size() - 1);
}

// Changes in place
// --------------------------------------------------------------------------------------------

bool LinearSolver::setConstant(Constraint c, double constant) {
    if (c < 0 || static_cast<std::size_t>(c) >= records_.size()) return false;
    Record& record = records_[static_cast<std::size_t>(c)];
    double delta = constant - record.constant;
    if (delta == 0) return true;
    // Without a marker in the rows the effect of the constant cannot be traced. Nothing has
    // changed at this point; the new constant needs a fresh build.
    if (record.marker < 0 || record.redundant) return false;
    record.constant = constant;
    // The new constant is the old system with the marker moved by delta / coefficient.
    double shift = delta / record.markerCoefficient;
    // A basic marker appears in no other row, so its own constant takes the whole shift. If w =
    // 100 becomes w = 120 for an optional equality, the delta is -20, the marker coefficient -1
    // and the shift 20.
    if (Row* row = rows_.get(record.marker)) {
        row->constant -= shift;
        if (row->constant < 0) infeasible_.push_back(record.marker);
    } else {
        // One lookup a row; rows that no longer hold the marker leave its column on the way.
        auto& list = columns_[static_cast<std::size_t>(record.marker)];
        // Repeats must go before the loop, or a row listed twice would be shifted twice.
        if (!std::is_sorted(list.begin(), list.end())) std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        std::size_t kept = 0;
        for (Symbol basic : list) {
            Row* r = rows_.get(basic);
            double k = r ? r->coefficientFor(record.marker) : 0.0;
            if (k == 0) continue;
            list[kept++] = basic;
            noteChanged(basic);
            r->constant += k * shift;
            if (isRestricted(basic) && r->constant < 0) infeasible_.push_back(basic);
        }
        list.resize(kept);
    }
    return dualOptimize();
}

bool LinearSolver::setStrength(Constraint c, double strength) {
    if (c < 0 || static_cast<std::size_t>(c) >= records_.size()) return false;
    Record& record = records_[static_cast<std::size_t>(c)];
    // A required constraint has no error symbols to weigh, so a constraint cannot become required,
    // or stop being so, in place.
    if (record.required || strength >= requiredStrength) return false;
    double delta = strength - record.strength;
    if (delta == 0) return true;
    record.strength = strength;
    for (Symbol error : {record.plus, record.minus}) {
        if (error < 0) continue;
        // The objective is written in non-basic symbols, so the change for a basic error is spread
        // over its row: with error = 3 - 2a, 10 more strength adds -20 to a. That can make a worth
        // raising, hence the primal pivots at the end; the row constants were not touched and
        // remain valid for them.
        if (const Row* row = rows_.get(error))
            objectiveAdd(*row, delta);
        else
            objective_.add(error, delta, false);
    }
    return optimizeObjective();
}

} // namespace ui
