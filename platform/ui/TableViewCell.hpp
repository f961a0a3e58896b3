#pragma once
// A table row: a content view with text labels and an image by style, an accessory, selection
// and highlight, a separator and, while the table edits, a reorder grip.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace ui {

template <class V> class ReusableViews;

class TableViewCell : public View {
  public:
    enum class Style { defaultStyle, value1, value2, subtitle };
    enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };
    enum class SelectionStyle { none, blue, gray, defaultStyle };
    explicit TableViewCell(Style style = Style::defaultStyle, std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView() const { return content_; }
    // Made on first use.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    AccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(AccessoryType a) {
        accessory_ = a;
        setNeedsDisplay();
    }
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h, bool animated = false);
    // Its colour fills a selected or highlighted cell in place of the platform's grey.
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackground_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackground_ = std::move(v); }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; }
    // Called before the cell is handed out again by dequeue.
    virtual void prepareForReuse();
    int reuseCount() const { return reuseCount_; }
    // The grip at the trailing edge while the table edits and the row can move.
    bool showsReorderControl() const { return reorderControl_; }

    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    friend class TableView;
    template <class V> friend class ReusableViews;
    void willBeReused() {
        ++reuseCount_;
        prepareForReuse();
    }
    bool reorderControl_ = false;
    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> text_, detail_;
    std::shared_ptr<ImageView> image_;
    AccessoryType accessory_ = AccessoryType::none;
    std::shared_ptr<View> accessoryView_;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
    bool selected_ = false, highlighted_ = false;
    std::shared_ptr<View> selectedBackground_;
    EdgeInsets separatorInset_{0, 16, 0, 0};
    std::optional<Color> separator_; // set by the table: the line under the cell
    int reuseCount_ = 0;
};

} // namespace ui
