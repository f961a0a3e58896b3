/*
 * Lays the panel out as one column, from top to bottom. Each row call places its views at y_ and
 * moves y_ down by their height and a gap, so the order of calls is the order on screen. The
 * constructor first empties the content except for the views to keep, which place() then positions
 * again. finish() comes last, since it sizes the content from the final y_.
 */
#include "platform/widgets/host/PanelRows.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

namespace widgets {

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;
using ui::Rect;

namespace {

constexpr double kInset = 16;
constexpr double kTextWidth = PanelRows::width - 2 * kInset;

} // namespace

ui::UserInterfaceStyle styleOf(bool dark) {
    return dark ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
}

Color panelColor(bool dark) {
    return dark ? Color{0.11, 0.11, 0.12, 1} : Color{0.95, 0.95, 0.97, 1};
}

std::shared_ptr<ui::Label> makeLabel(const std::string& text, Font font, Color color, Rect frame, int lines) {
    auto l = ui::make<ui::Label>();
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setNumberOfLines(lines);
    l->setFrame(frame);
    return l;
}

void onTap(const std::shared_ptr<ui::View>& view, std::function<void()> action) {
    view->setUserInteractionEnabled(true);
    // The action is posted instead of run inside the recognizer, because it may rebuild the panel
    // and so remove the very view whose tap is being handled.
    view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [action = std::move(action)](ui::GestureRecognizer&) { foundation::RunLoop::main().post(action); }));
}

SearchField makeSearchField(const std::string& identifier, const std::string& placeholder, bool dark,
                            std::function<void(const std::string&)> changed) {
    const auto style = styleOf(dark);
    auto box = ui::make<ui::View>(Rect{0, 0, kTextWidth, PanelRows::searchFieldHeight});
    box->setBackgroundColor(dark ? Color{0.2, 0.2, 0.22, 1} : Color{1, 1, 1, 1});
    box->layer().setCornerRadius(8);
    box->layer().setBorderWidth(1);
    box->layer().setBorderColor(ui::systemColors::separator(style));
    auto field = ui::make<ui::TextField>(Rect{8, 0, kTextWidth - 16, PanelRows::searchFieldHeight});
    field->setFont(Font::systemFont(15));
    field->setTextColor(ui::systemColors::label(style));
    field->setPlaceholder(placeholder);
    field->setAccessibilityIdentifier(identifier);
    // Lets the field follow the box when place() gives the box a new frame.
    field->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    box->addSubview(field);
    // The field keeps this callback, so a shared pointer to itself in the capture would form a
    // cycle and never be freed.
    std::weak_ptr<ui::TextField> weak = field;
    field->addTarget(
        [weak, changed = std::move(changed)](ui::Control&) {
            if (auto f = weak.lock()) changed(f->text());
        },
        ui::editingChanged);
    return {box, field};
}

// Good only for comparing with an earlier signature of the same file: the number is a raw clock
// count. A file whose time cannot be read, such as a missing one, gives an empty text.
std::string fileSignature(const std::filesystem::path& file) {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(file, ec);
    return ec ? std::string() : std::to_string(time.time_since_epoch().count());
}

PanelRows::PanelRows(ui::View& content, bool dark, const std::vector<std::shared_ptr<ui::View>>& keep)
    : content_(content), dark_(dark) {
    // Loops over a copy, because removing a view changes the content's own list.
    for (auto& v : std::vector(content_.subviews()))
        if (std::find(keep.begin(), keep.end(), v) == keep.end()) v->removeFromSuperview();
}

Color PanelRows::labelColor() const {
    return ui::systemColors::label(styleOf(dark_));
}

Color PanelRows::secondaryColor() const {
    return ui::systemColors::secondaryLabel(styleOf(dark_));
}

void PanelRows::heading(std::string text) {
    // Works byte by byte; in the C locale only ASCII letters change, so the UTF-8 bytes of "…"
    // pass through intact. The cast is needed because toupper() is undefined for negative values
    // other than EOF.
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    content_.addSubview(makeLabel(text, Font::systemFont(13, FontWeight::semibold), secondaryColor(),
                                  Rect{kInset, y_, kTextWidth, 18}));
    y_ += 24;
}

void PanelRows::text(const std::string& text, Font font, Color color, int lines) {
    auto l = makeLabel(text, font, color, Rect{}, lines);
    // The text is measured at the column's width with ample height, and the result is rounded up
    // so that no fraction of a line is cut off. A measured 31.2 becomes 32 and moves y_ by 38.
    const double height = std::ceil(l->sizeThatFits(ui::Size{kTextWidth, 10000}).height);
    l->setFrame(Rect{kInset, y_, kTextWidth, height});
    content_.addSubview(l);
    y_ += height + 6;
}

void PanelRows::errorText(const std::string& text) {
    this->text(text, Font::systemFont(13), ui::systemColors::red());
}

void PanelRows::row(const std::string& title, const std::string& detail, bool selected,
                    const std::string& identifier, std::function<void()> action) {
    auto r = ui::make<ui::View>();
    r->setFrame(Rect{8, y_, width - 16, rowHeight});
    r->layer().setCornerRadius(8);
    if (selected) r->setBackgroundColor(ui::systemColors::blue());
    const Color text1 = selected ? Color{1, 1, 1, 1} : labelColor();
    const Color text2 = selected ? Color{1, 1, 1, 0.85} : secondaryColor();
    // The detail (a value, a family) keeps its whole text; the title takes the rest.
    auto d = makeLabel(detail, Font::systemFont(13), text2, Rect{});
    // A detail 60.3 wide is rounded up to 61. The cap of kTextWidth - 80 leaves the title at least
    // 64, since its own width subtracts 16 more.
    const double detailWidth = std::min(std::ceil(d->intrinsicContentSize().width), kTextWidth - 80);
    // These frames are relative to the row, which is kTextWidth + 16 wide, so the detail ends 14
    // before the right edge. The title ends at kTextWidth - detailWidth - 6, which leaves a gap of
    // 8 before the detail.
    d->setFrame(Rect{kTextWidth + 2 - detailWidth, 9, detailWidth, 18});
    d->setTextAlignment(graphics::TextAlignment::right);
    r->addSubview(
        makeLabel(title, Font::systemFont(15), text1, Rect{10, 8, kTextWidth - detailWidth - 16, 20}));
    r->addSubview(d);
    r->setAccessibilityIdentifier(identifier);
    onTap(r, std::move(action));
    content_.addSubview(r);
    y_ += rowHeight + 2;
}

void PanelRows::place(const std::shared_ptr<ui::View>& view, double height) {
    view->setFrame(Rect{kInset, y_, kTextWidth, height});
    // A kept view still in the content only gets its new frame; one that an earlier build removed
    // is added again.
    if (view->superview().get() != &content_) content_.addSubview(view);
    y_ += height + 8;
}

ui::Size PanelRows::finish() {
    // Leaves a margin of 24 below the last gap; anything placed after this call would not be
    // counted in the size.
    const ui::Size size{width, y_ + 24};
    content_.setFrame(Rect{0, 0, size.width, size.height});
    return size;
}

} // namespace widgets
