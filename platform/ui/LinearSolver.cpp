#include "platform/ui/LinearSolver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {
namespace {
bool nearZero(double v) {
    return std::abs(v) < 1e-8;
}
} // namespace

namespace {
using Cells = std::vector<std::pair<int, double>>;
Cells::iterator lower(Cells& cells, int s) {
    return std::lower_bound(cells.begin(), cells.end(), s,
                            [](const auto& cell, int key) { return cell.first < key; });
}
Cells::const_iterator lower(const Cells& cells, int s) {
    return std::lower_bound(cells.begin(), cells.end(), s,
                            [](const auto& cell, int key) { return cell.first < key; });
}
} // namespace

bool LinearSolver::Row::has(Symbol s) const {
    if (!mayHave(s)) return false;
    auto it = lower(cells, s);
    return it != cells.end() && it->first == s;
}

void LinearSolver::Row::remove(Symbol s) {
    auto it = lower(cells, s);
    if (it != cells.end() && it->first == s) cells.erase(it);
}

void LinearSolver::Row::add(Symbol s, double coefficient) {
    auto it = lower(cells, s);
    if (it != cells.end() && it->first == s) {
        it->second += coefficient;
        if (nearZero(it->second)) cells.erase(it);
    } else if (!nearZero(coefficient)) {
        cells.insert(it, {s, coefficient});
        mask |= bit(s);
    }
}

void LinearSolver::Row::add(const Row& other, double coefficient) {
    constant += other.constant * coefficient;
    if (other.cells.size() <= 8) {
        for (const auto& [s, c] : other.cells)
            add(s, c * coefficient);
        return;
    }
    // Merge of two sorted lists.
    Cells merged;
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.cbegin();
    auto b = other.cells.cbegin();
    while (a != cells.cend() || b != other.cells.cend()) {
        if (b == other.cells.cend() || (a != cells.cend() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells.cend() || b->first < a->first) {
            double c = b->second * coefficient;
            if (!nearZero(c)) merged.push_back({b->first, c});
            mask |= bit(b->first);
            ++b;
        } else {
            double c = a->second + b->second * coefficient;
            if (!nearZero(c)) merged.push_back({a->first, c});
            ++a, ++b;
        }
    }
    cells = std::move(merged);
}

void LinearSolver::Row::solveFor(Symbol s) {
    double k = -1.0 / coefficientFor(s);
    remove(s);
    constant *= k;
    for (auto& [_, c] : cells)
        c *= k;
}

void LinearSolver::Row::solveFor(Symbol lhs, Symbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

double LinearSolver::Row::coefficientFor(Symbol s) const {
    if (!mayHave(s)) return 0.0;
    auto it = lower(cells, s);
    return it != cells.end() && it->first == s ? it->second : 0.0;
}

void LinearSolver::Row::substitute(Symbol s, const Row& row) {
    if (!mayHave(s)) return;
    auto it = lower(cells, s);
    if (it == cells.end() || it->first != s) return;
    double c = it->second;
    cells.erase(it);
    add(row, c);
}

LinearSolver::Symbol LinearSolver::newSymbol(Kind kind) {
    kinds_.push_back(kind);
    return static_cast<Symbol>(kinds_.size() - 1);
}

LinearSolver::Variable LinearSolver::newVariable() {
    variableSymbols_.push_back(newSymbol(Kind::external));
    return static_cast<Variable>(variableSymbols_.size() - 1);
}

double LinearSolver::value(Variable v) const {
    if (v < 0 || static_cast<std::size_t>(v) >= variableSymbols_.size()) return 0;
    const Row* row = rows_.get(variableSymbols_[v]);
    return row ? row->constant : 0.0;
}

bool LinearSolver::allDummies(const Row& row) const {
    for (const auto& [s, _] : row.cells)
        if (kinds_[s] != Kind::dummy) return false;
    return true;
}

void LinearSolver::journal(Symbol s) {
    if (!journal_ || journal_->count(s)) return;
    auto it = rows_.find(s);
    (*journal_)[s] = it == rows_.end() ? std::nullopt : std::optional<Row>(it->second);
}

void LinearSolver::substitute(Symbol s, const Row& row) {
    for (auto& [basic, r] : rows_) {
        if (journal_ && r.has(s)) journal(basic);
        r.substitute(s, row);
    }
    objective_.substitute(s, row);
    if (artificial_) artificial_->substitute(s, row);
}

bool LinearSolver::optimize(Row& objective) {
    for (int guard = 0; guard < 100000; ++guard) {
        Symbol entering = -1;
        for (const auto& [s, c] : objective.cells) {
            if (kinds_[s] != Kind::dummy && c < 0) {
                entering = s;
                break;
            }
        }
        if (entering < 0) return true;
        double best = std::numeric_limits<double>::max();
        auto leaving = rows_.end();
        for (auto it = rows_.begin(); it != rows_.end(); ++it) {
            if (kinds_[it->first] == Kind::external) continue;
            double c = it->second.coefficientFor(entering);
            if (c < 0) {
                double ratio = -it->second.constant / c;
                if (ratio < best) best = ratio, leaving = it;
            }
        }
        if (leaving == rows_.end()) return false; // unbounded: cannot happen with error terms >= 0
        Symbol leavingSymbol = leaving->first;
        journal(leavingSymbol);
        journal(entering);
        Row row = std::move(rows_.find(leavingSymbol)->second);
        rows_.erase(leavingSymbol);
        row.solveFor(leavingSymbol, entering);
        substitute(entering, row);
        rows_[entering] = std::move(row);
    }
    return false;
}

bool LinearSolver::addWithArtificialVariable(const Row& row) {
    Symbol art = newSymbol(Kind::slack);
    journal(art);
    rows_[art] = row;
    Row artificial = row;
    artificial_ = &artificial;
    optimize(artificial);
    artificial_ = nullptr;
    bool success = nearZero(artificial.constant);
    auto it = rows_.find(art);
    if (it != rows_.end()) {
        Row r = std::move(it->second);
        rows_.erase(art);
        if (r.cells.empty()) return success;
        Symbol entering = -1;
        for (const auto& [s, _] : r.cells) {
            if (kinds_[s] == Kind::slack || kinds_[s] == Kind::error) {
                entering = s;
                break;
            }
        }
        if (entering < 0) return false;
        journal(entering);
        r.solveFor(art, entering);
        substitute(entering, r);
        rows_[entering] = std::move(r);
    }
    for (auto& [basic, r] : rows_) {
        if (journal_ && r.has(art)) journal(basic);
        r.remove(art);
    }
    objective_.remove(art);
    return success;
}

bool LinearSolver::add(const std::vector<Term>& terms, double constant, Relation relation, double strength) {
    bool required = strength >= requiredStrength;
    auto savedKinds = kinds_.size();

    Row row;
    row.constant = constant;
    for (const auto& t : terms) {
        if (nearZero(t.coefficient) || t.variable < 0 ||
            static_cast<std::size_t>(t.variable) >= variableSymbols_.size())
            continue;
        Symbol s = variableSymbols_[t.variable];
        auto it = rows_.find(s);
        if (it != rows_.end())
            row.add(it->second, t.coefficient);
        else
            row.add(s, t.coefficient);
    }
    Symbol marker = -1, other = -1;
    if (relation != Relation::equal) {
        double coefficient = relation == Relation::lessThanOrEqual ? 1.0 : -1.0;
        Symbol slack = newSymbol(Kind::slack);
        marker = slack;
        row.add(slack, coefficient);
        if (!required) {
            Symbol error = newSymbol(Kind::error);
            other = error;
            row.add(error, -coefficient);
            objective_.add(error, strength);
        }
    } else if (!required) {
        Symbol plus = newSymbol(Kind::error), minus = newSymbol(Kind::error);
        marker = plus, other = minus;
        row.add(plus, -1.0);
        row.add(minus, 1.0);
        objective_.add(plus, strength);
        objective_.add(minus, strength);
    }
    // Required equalities carry no marker: constraints are never removed one by one, and without
    // markers the rows stay short.
    if (row.constant < 0) {
        row.constant = -row.constant;
        for (auto& [_, c] : row.cells)
            c = -c;
    }

    // Choose the subject: an external variable, else a negative slack/error marker.
    Symbol subject = -1;
    for (const auto& [s, _] : row.cells) {
        if (kinds_[s] == Kind::external) {
            subject = s;
            break;
        }
    }
    auto pivotable = [&](Symbol s) {
        return s >= 0 && (kinds_[s] == Kind::slack || kinds_[s] == Kind::error);
    };
    if (subject < 0 && pivotable(marker) && row.coefficientFor(marker) < 0) subject = marker;
    if (subject < 0 && pivotable(other) && row.coefficientFor(other) < 0) subject = other;

    if (subject < 0 && allDummies(row)) {
        kinds_.resize(savedKinds);
        // Nothing left to solve for: redundant when it holds, a contradiction when not.
        if (!nearZero(row.constant)) return false;
        ++constraintCount_;
        return true;
    }
    if (subject < 0) {
        // Only a required constraint gets here; keep the system as it was should it contradict.
        std::map<Symbol, std::optional<Row>> saved;
        auto savedObjective = objective_;
        journal_ = &saved;
        bool ok = addWithArtificialVariable(row) && optimize(objective_);
        journal_ = nullptr;
        if (!ok) {
            for (auto& [s, r] : saved) {
                if (r)
                    rows_[s] = std::move(*r);
                else
                    rows_.erase(s);
            }
            objective_ = std::move(savedObjective);
            kinds_.resize(savedKinds);
            return false;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        rows_[subject] = std::move(row);
        optimize(objective_);
    }
    ++constraintCount_;
    return true;
}

} // namespace ui
