#pragma once
// The constraint system of one root view between its layout passes. Each solve turns the tree
// into solver rows (the views' fixed frames, content sizes and active constraints, in tree
// order); when the rows have the same shape as last time (same variables, relations and
// required-ness) only the changed constants and strengths go to the solver, which re-optimises in
// place. Anything else builds the system afresh.
//
// A required equality gets a marker (which lets its constant change in place) once its constant
// has changed; the first such change therefore builds afresh, the later ones do not.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/LinearSolver.hpp"

namespace ui {

class LayoutGuide;
class View;
struct LayoutItem;

class LayoutSystem {
  public:
    LayoutEngine::Report solve(View& root);

  private:
    using Term = LinearSolver::Term;
    struct Entry {
        std::uint32_t begin = 0, end = 0; // its terms
        LinearSolver::Relation relation = LinearSolver::Relation::equal;
        double constant = 0;
        double strength = 0;
        bool editable = false;
        LayoutConstraint* constraint = nullptr; // valid during one solve
        bool required() const { return strength >= LinearSolver::requiredStrength; }
    };
    struct Plan {
        std::vector<Term> terms;
        std::vector<Entry> entries;
        std::size_t views = 0, guides = 0;
        bool sameShape(const Plan& other) const;
    };

    void collect(View& root);
    void gather(View& view);
    void plan(View& root);
    void addEntry(std::size_t termsBegin, LinearSolver::Relation relation, double constant, double strength,
                  LayoutConstraint* constraint);
    // An attribute as a linear expression (terms appended to the plan, constant added); false
    // when the item is not in the tree.
    bool expression(const LayoutItem& item, LayoutAttribute attribute, double& constant);
    int viewBase(const View* view) const;
    int guideBase(const LayoutGuide* guide);
    // Applies the changed constants and strengths in place; false when the system must be built.
    bool update();
    // Builds the system; answers the entry whose required constraint contradicts, if any.
    std::optional<std::size_t> build();
    void writeBack();

    std::vector<View*> order_;
    std::vector<bool> constrained_;
    std::vector<const LayoutGuide*> guides_;
    Plan plan_, solved_;
    std::optional<LinearSolver> solver_;
    std::vector<LinearSolver::Constraint> handles_;
    bool brokeConstraints_ = false;
};

} // namespace ui
