#pragma once
// The constraint system of one root view between its layout passes. Each solve turns the tree
// into solver rows (the views' fixed frames, content sizes and active constraints, in tree
// order); when the rows have the same shape as last time (same variables, relations and
// required-ness) only the changed constants and strengths go to the solver, which re-optimises in
// place. Anything else builds the system afresh.
//
// A required equality gets a marker (which lets its constant change in place) once its constant
// has changed; the first such change therefore builds afresh, the later ones do not.
//
// When nothing but views' intrinsic sizes and frames set by hand changed since the last solve
// (LayoutChanges), the solve does not walk the tree: it re-reads those views' rows and the rows of
// guides and baselines, and writes back the frames of the views whose places moved. Debug builds check
// each such solve against the whole walk.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/LinearSolver.hpp"

namespace ui {

class LayoutGuide;
class View;
struct LayoutItem;

class LayoutSystem {
  public:
    LayoutEngine::Report solve(View& root);
    // The next solve builds the system afresh.
    void forget();

  private:
    using Term = LinearSolver::Term;
    // A box's variables follow its base: left, top, width, height.
    enum Field { left = 0, top = 1, width = 2, height = 3 };
    struct Entry {
        std::uint32_t begin = 0, end = 0; // its terms
        LinearSolver::Relation relation = LinearSolver::Relation::equal;
        double constant = 0;
        double strength = 0;
        bool editable = false;
        LayoutConstraint* constraint = nullptr; // valid during one solve
        // A constraint between views only (no guide, no baseline): its terms follow from the
        // views' places alone, and its constant is the constraint's.
        std::uint64_t serial = 0;
        int firstBase = -1, secondBase = -1;
        bool betweenViews = false;
        // The terms were copied from this entry of the last solve.
        std::uint32_t copiedFrom = static_cast<std::uint32_t>(-1);
        bool required() const { return strength >= LinearSolver::requiredStrength; }
    };
    struct Plan {
        std::vector<Term> terms;
        std::vector<Entry> entries;
        std::size_t views = 0, guides = 0;
        // Each view's first content-size row, and the axes it has rows for (1 width, 2 height);
        // for a view pinned where it is, its first frame row.
        std::vector<std::uint32_t> rowsAt;
        std::vector<std::uint8_t> intrinsicAxes;
        // Rows whose terms or constants follow more than the views' places (guides, baselines).
        std::vector<std::uint32_t> derived;
        bool sameShape(const Plan& other) const;
    };

    void collect(View& root);
    void gather(View& view, View* parent);
    // The rows in tree order; with hoistSizes, each view's fixed width and height come with the
    // view instead of with the other constraints of their holder.
    void plan(View& root, bool hoistSizes);
    template <class Sink> bool walk(View& root, bool hoistSizes, Sink& sink);
    struct Planner;
    struct Refresher;
    // The last solve's rows with this tree's constants and strengths, changed in place in the
    // solver; false when the rows are not of the same shape (or the solver refused).
    bool refresh(View& root);
    // A constraint's terms (appended to the plan's) and constant; false when an item is not in the tree.
    bool constraintTerms(const LayoutConstraint& c, double& constant);
    void planConstraint(LayoutConstraint& c);
    // A constraint as it was last time (same constraint, same places): its terms are copied.
    bool replan(LayoutConstraint& c);
    static bool isFixedSize(const LayoutConstraint& c);
    void addEntry(std::size_t termsBegin, LinearSolver::Relation relation, double constant, double strength,
                  LayoutConstraint* constraint);
    // An attribute as a linear expression (terms appended to the plan, constant added); false
    // when the item is not in the tree.
    bool expression(const LayoutConstraint& c, bool second, double& constant);
    int viewBase(const View* view) const;
    int guideBase(const LayoutGuide* guide);
    // Applies the changed constants and strengths in place; false when the system must be built.
    bool update();
    // Only intrinsic sizes changed since the last solve: their rows (and the guides' and
    // baselines') change in place; false when the tree must be walked.
    bool refreshChanged(View& root);
    // The kept row has these terms.
    bool solvedTermsAre(const Entry& e, std::span<const Term> terms) const;
    // Notes the change of a kept row; false when it cannot change in place.
    bool noteChange(std::size_t entry, double constant, double strength);
    // The rows of a view whose content size or frame changed; false when the tree must be walked.
    bool rereadView(const LayoutChanges::Change& change);
    bool rereadContentSize(std::size_t view);
    // The view's place in the walk of the last solve.
    std::optional<std::size_t> placeOf(const View* view) const;
    // Applies changes_ to the solver and the kept rows; false when the system must be built.
    bool applyChanges();
    // What the whole walk finds that the short path missed, if anything (debug builds): a row
    // read otherwise, a frame not written back.
    std::optional<std::string> rowsDisagree(View& root);
    std::optional<std::string> framesDisagree() const;
    Rect solvedFrame(std::size_t view) const;
    void writeFrame(std::size_t view);
    // Frames of the views the last changes moved (and of their children, placed relative to them).
    bool writeBackChanged();
    void writeGuides();
    // Builds the system; answers the entry whose required constraint contradicts, if any.
    std::optional<std::size_t> build();
    void writeBack();
    // Keeps the plan as solved, sets the frames and reports.
    LayoutEngine::Report finish(std::vector<std::shared_ptr<LayoutConstraint>> broken);
    LayoutEngine::Report report() const;

    std::vector<View*> order_, parents_;
    std::vector<View*> solvedOrder_, solvedParents_; // the tree of the last solve
    std::vector<char> constrained_; // placed by constraints (not a bit vector: read on every pass)
    std::vector<const LayoutGuide*> guides_;
    Plan plan_, solved_;
    std::optional<LinearSolver> solver_;
    std::vector<LinearSolver::Constraint> handles_;
    std::vector<std::size_t> changed_; // scratch
    struct Change {
        std::size_t entry;
        double constant, strength;
    };
    std::vector<Change> changes_;                     // scratch
    std::vector<LayoutChanges::Change> changedViews_; // scratch
    std::vector<LinearSolver::Variable> moved_;       // scratch: variables the solver changed
    std::vector<std::size_t> written_;                // scratch
    bool brokeConstraints_ = false;
    bool reusable_ = false; // solved_ and the solver agree and may change in place
    // What LayoutChanges stood at when the last solve began.
    std::uint64_t seenEpoch_ = 0, seenChanges_ = 0;
};

} // namespace ui
