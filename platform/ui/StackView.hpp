/*
 * Keeps its own ordered list of arranged views beside the subviews of View, with the settings that
 * decide how they are placed. Setters store the value and call relayout; the frames themselves are
 * set in layoutSubviews. Hidden views stay in the list but get no room.
 */
#pragma once
// Lays its arranged subviews out in a row or a column.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/View.hpp"

namespace ui {

class StackView : public View {
  public:
    enum class Axis { horizontal, vertical };
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
    enum class Alignment {
        fill,
        leading,
        // The same value as leading, as bottom is for trailing, so one case in a switch handles
        // both names and listing both would not compile.
        top = leading,
        firstBaseline,
        center,
        trailing,
        bottom = trailing,
        lastBaseline
    };

    StackView() = default;
    explicit StackView(std::vector<std::shared_ptr<View>> arranged);

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(std::shared_ptr<View> v);
    void insertArrangedSubview(std::shared_ptr<View> v, std::size_t index);
    void removeArrangedSubview(const View* v);
    Axis axis() const { return axis_; }
    void setAxis(Axis a) {
        axis_ = a;
        relayout();
    }
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution d) {
        distribution_ = d;
        relayout();
    }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) {
        alignment_ = a;
        relayout();
    }
    double spacing() const { return spacing_; }
    void setSpacing(double s) {
        spacing_ = s;
        relayout();
    }
    void setCustomSpacing(double s, const View* after);
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool m) {
        marginsRelative_ = m;
        relayout();
    }

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;

  protected:
    bool placesSubviewsItself() const override { return true; }

  private:
    void relayout();
    Size itemSize(const View& v) const;
    // In display order. An entry may not be a subview yet; layoutSubviews adds those that are not.
    std::vector<std::shared_ptr<View>> arranged_;
    Axis axis_ = Axis::horizontal;
    Distribution distribution_ = Distribution::fill;
    Alignment alignment_ = Alignment::fill;
    double spacing_ = 0;
    // The gap after a given view, used instead of spacing_; the key is only compared, not
    // dereferenced.
    std::map<const View*, double> custom_;
    // When false, the layout margins are ignored and the whole bounds are used.
    bool marginsRelative_ = false;
};

} // namespace ui
