#pragma once
// The section index at the right edge of the pickers' lists: the titles drawn centred in its height,
// or, when not all fit, a shortened index of sampled titles with dots between them. A touch or drag
// picks the title under the finger, spread over all titles, and sends value changed for each new
// one. Without titles it draws nothing, is 15 points wide and ignores touches.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Controls.hpp"
#include "platform/ui/Gesture.hpp"

class KTCollectionViewIndex : public ui::Control, public ui::GestureRecognizerDelegate {
  public:
    // One drawn row: a title, or a dot between sampled titles.
    struct Bullet {
        bool operator==(const Bullet&) const = default;
    };
    using IndexEntry = std::variant<std::string, Bullet>;

    KTCollectionViewIndex();
    explicit KTCollectionViewIndex(ui::Rect frame);

    const std::vector<std::string>& indexTitles() const { return indexTitles_; }
    void setIndexTitles(std::vector<std::string> titles);
    // The position last picked by touch; kept when the titles change.
    std::optional<int> selectedIndex() const { return selectedIndex_; }
    const graphics::Font& font() const { return font_; }
    double preferredMaxLayoutHeight() const { return preferredMaxLayoutHeight_; }
    void setPreferredMaxLayoutHeight(double h);

    // Rows of the font's line height (rounded up to whole device pixels) that fit `height`.
    int rowsThatFit(double height) const;
    // The rows drawn for `height`: every title, or title 0 then bullet and sampled title pairs.
    std::vector<IndexEntry> displayedEntries(double height) const;
    // The title position for a touch at `y`, spread over all titles.
    virtual int indexForTouch(double y) const;

    ui::Size intrinsicContentSize() const override;
    ui::Size sizeThatFits(ui::Size size) const override;
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;
    void tintColorDidChange() override { setNeedsDisplay(); }
    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesMoved(const std::vector<ui::Touch>& touches) override;

    // Simultaneous recognition is refused.
    bool respondsTo(Op op) const override { return op == Op::shouldRecognizeSimultaneously; }
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return false;
    }

  private:
    double lineHeight() const;
    double scale() const;
    graphics::AttributedString entryText(const std::string& title) const;
    void track(const std::vector<ui::Touch>& touches);

    std::vector<std::string> indexTitles_;
    std::optional<int> selectedIndex_;
    graphics::Font font_;
    double preferredMaxLayoutHeight_ = 0;
};
