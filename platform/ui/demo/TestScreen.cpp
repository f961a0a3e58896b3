/*
 * Builds one demo screen in code, with text samples, a button that counts its taps, four styled
 * shapes and a small table. The controller creates the whole view tree when its view loads and
 * hangs each piece from the one above it with constraints, which are gathered in one list and
 * activated last, once the views they join share the root as ancestor. After that, two paths stay
 * live: a tap on the button rewrites the status label, and the table asks its data source, owned
 * by the controller, for rows.
 */
#include "platform/ui/demo/TestScreen.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/TableView.hpp"

namespace ui::demo {
namespace {

using graphics::FontWeight;

// Fixed sample data for the table. It keeps no state: a cell's content follows from its index path
// alone.
class Rows : public TableViewDataSource {
  public:
    // The supported operations come from answeredBy for this very type, so no separate list is
    // kept here.
    bool respondsTo(Op op) const override { return answeredBy<Rows>().contains(op); }
    // The section is ignored, so a second section would show the same four rows.
    int numberOfRows(TableView&, int) override { return 4; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
        // The identifier must match the one registered in viewDidLoad. A dequeued cell may have
        // shown another row before, so texts, font and accessory are set again on each call.
        auto cell = table.dequeueReusableCell("row", p);
        cell->textLabel()->setText("Row " + std::to_string(p.row + 1));
        cell->textLabel()->setFont(Font::systemFont(15));
        // Rows count from 0: row 0 reads "Row 1" with "25 EUR", row 3 reads "Row 4" with "100
        // EUR". A cell whose style has no detail label just goes without the amount.
        if (auto detail = cell->detailTextLabel()) detail->setText(std::to_string((p.row + 1) * 25) + " EUR");
        // Both cases assign an accessory, so a reused cell can't keep the checkmark of the first
        // row.
        cell->setAccessoryType(p.row == 0 ? TableViewCell::AccessoryType::checkmark
                                          : TableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    }
    std::optional<std::string> titleForHeader(TableView&, int) override { return std::string("RECENT"); }
};

class TestScreen : public ViewController {
  public:
    void viewDidLoad() override {
        auto root = view();
        root->setBackgroundColor(Color{0.96, 0.96, 0.98, 1});

        auto title = make<Label>();
        title->setText("Varnel");
        title->setFont(Font::systemFont(34, FontWeight::bold));
        // Position comes from the constraints below; constraints translated from the autoresizing
        // mask would compete with them. The other views placed directly in the root do the same.
        title->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(title);

        auto stack = make<StackView>();
        stack->setAxis(StackView::Axis::vertical);
        stack->setSpacing(4);
        stack->setAlignment(StackView::Alignment::leading);
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(stack);
        // One text sample; mono picks the system font with equally wide digits instead of the
        // plain one.
        struct Line {
            const char* text;
            double size;
            FontWeight weight;
            bool mono;
        };
        const Line lines[] = {{"Light 17 — quick brown fox", 17, FontWeight::light, false},
                              {"Regular 17 — 1,234.56", 17, FontWeight::regular, false},
                              {"Semibold 20 — Euro €", 20, FontWeight::semibold, false},
                              {"Bold 15 monospaced 0123456789", 15, FontWeight::bold, true}};
        for (const auto& l : lines) {
            auto label = make<Label>();
            label->setText(l.text);
            label->setFont(l.mono ? Font::monospacedDigitSystemFont(l.size, l.weight)
                                  : Font::systemFont(l.size, l.weight));
            label->setTextColor(Color{0.1, 0.1, 0.12, 1});
            stack->addArrangedSubview(label);
        }
        // A converted amount with a small raised currency sign.
        graphics::TextAttributes sign, digits;
        // Both runs share one label, so the 16 point sign is lifted by 10 to sit high beside the
        // 30 point digits.
        sign.font = Font::systemFont(16, FontWeight::medium);
        sign.baselineOffset = 10;
        sign.foregroundColor = Color{0.2, 0.5, 0.3, 1};
        digits.font = Font::monospacedDigitSystemFont(30, FontWeight::medium);
        digits.foregroundColor = Color{0.1, 0.1, 0.12, 1};
        AttributedString amount("$", sign);
        amount.append("1,250.00", digits);
        auto amountLabel = make<Label>();
        amountLabel->setAttributedText(amount);
        stack->addArrangedSubview(amountLabel);

        // The button: a template image tinted orange and a title.
        auto icon = graphics::ImageRenderer(Size{20, 20}, 3).image([](graphics::GraphicsContext& ctx) {
            // A template image contributes only its opacity, so this black never shows; the
            // button's tint replaces it.
            ctx.setFillColor(Color{0, 0, 0, 1});
            ctx.fillEllipse(Rect{1, 1, 18, 18});
            // Clear mode erases instead of painting: the two bars, each 12 by 2 and crossing at
            // (10, 10), cut a plus-shaped hole in the disc through which the background shows.
            ctx.setBlendMode(graphics::BlendMode::clear);
            ctx.fill(Rect{9, 4, 2, 12});
            ctx.fill(Rect{4, 9, 12, 2});
        });
        auto button = make<Button>(Button::Type::system);
        button->setImage(icon.withRenderingMode(graphics::RenderingMode::alwaysTemplate), stateNormal);
        button->setTitle(std::string("Convert"), stateNormal);
        button->setTitleFont(Font::systemFont(17, FontWeight::semibold));
        button->setTintColor(Color{1, 0.55, 0.1, 1});
        button->setImageTitlePadding(8);
        button->setContentEdgeInsets(EdgeInsets{8, 14, 8, 14});
        button->layer().setCornerRadius(10);
        button->layer().setBorderWidth(1.5);
        button->layer().setBorderColor(Color{1, 0.55, 0.1, 1});
        button->setAccessibilityIdentifier("convertButton");
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(button);

        auto status = make<Label>();
        status->setText("Not converted");
        status->setFont(Font::systemFont(15, FontWeight::medium));
        status->setTextColor(Color{0.35, 0.35, 0.4, 1});
        status->setAccessibilityIdentifier("status");
        status->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(status);
        // The handler lives in the button, so it holds the label weakly and doesn't prolong its
        // life. The counter is shared because a non-mutable lambda can't change its own copy, and
        // copies of the handler then go on with the same count.
        std::weak_ptr<Label> weakStatus = status;
        auto taps = std::make_shared<int>(0);
        button->addTarget(
            [weakStatus, taps](Control&) {
                // The increment runs before the text is built, so the first tap gives "Converted
                // 1×". Once the label is gone, taps are neither shown nor counted.
                if (auto s = weakStatus.lock()) s->setText("Converted " + std::to_string(++*taps) + "×");
            },
            touchUpInside);

        // Shapes: rounded and bordered, masked corners, a shadow.
        auto rounded = make<View>();
        rounded->setBackgroundColor(Color{0.2, 0.45, 0.9, 1});
        rounded->layer().setCornerRadius(16);
        auto bordered = make<View>();
        bordered->setBackgroundColor(Color{1, 1, 1, 1});
        bordered->layer().setCornerRadius(8);
        bordered->layer().setBorderWidth(3);
        bordered->layer().setBorderColor(Color{0.85, 0.2, 0.3, 1});
        auto masked = make<View>();
        masked->setBackgroundColor(Color{0.3, 0.75, 0.45, 1});
        masked->layer().setCornerRadius(20);
        // Only the top left and bottom right corners are rounded; the other two stay square.
        masked->layer().setMaskedCorners(graphics::minXMinYCorner | graphics::maxXMaxYCorner);
        auto shadowed = make<View>();
        shadowed->setBackgroundColor(Color{1, 1, 1, 1});
        shadowed->layer().setCornerRadius(12);
        shadowed->layer().setShadowOpacity(0.35);
        shadowed->layer().setShadowRadius(6);
        shadowed->layer().setShadowOffset(Size{0, 3});
        // The order here is the order from left to right, since each shape is later attached to
        // the one before it.
        std::vector<std::shared_ptr<View>> shapes{rounded, bordered, masked, shadowed};
        for (auto& s : shapes) {
            s->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(s);
        }

        auto table = make<TableView>(TableView::Style::plain);
        // The value1 style provides the detail label that the data source fills with the amount.
        table->registerCell(
            "row", [] { return std::make_shared<TableViewCell>(TableViewCell::Style::value1, "row"); });
        table->setDataSource(rows_);
        table->setRowHeight(40);
        table->layer().setCornerRadius(10);
        table->setAccessibilityIdentifier("table");
        table->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(table);

        // Top and bottom keep to the safe area, while the sides are measured from the root's own
        // edges. Negative constants move a trailing or bottom edge inwards.
        auto& safe = root->safeAreaLayoutGuide();
        std::vector<std::shared_ptr<LayoutConstraint>> c = {
            title->topAnchor().constraintEqualTo(safe.topAnchor(), 12),
            title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
            stack->topAnchor().constraintEqualTo(title->bottomAnchor(), 8),
            stack->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
            stack->trailingAnchor().constraintLessThanOrEqualTo(root->trailingAnchor(), -20),
            button->topAnchor().constraintEqualTo(stack->bottomAnchor(), 16),
            button->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
            status->centerYAnchor().constraintEqualTo(button->centerYAnchor()),
            status->leadingAnchor().constraintEqualTo(button->trailingAnchor(), 16),
        };
        // Four equal squares in a row under the button.
        std::shared_ptr<View> previous;
        // Nothing states a width: equal widths, gaps of 12 and the pinned outer edges determine
        // it. In a root 390 wide, 390 - 2 * 20 - 3 * 12 leaves 314, so each square is 78.5.
        for (auto& s : shapes) {
            c.push_back(s->topAnchor().constraintEqualTo(button->bottomAnchor(), 20));
            c.push_back(s->heightAnchor().constraintEqualTo(s->widthAnchor()));
            if (previous) {
                c.push_back(s->leadingAnchor().constraintEqualTo(previous->trailingAnchor(), 12));
                c.push_back(s->widthAnchor().constraintEqualTo(previous->widthAnchor()));
            } else {
                c.push_back(s->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20));
            }
            previous = s;
        }
        // Closes the chain at the right edge; without it the common width would be undetermined.
        // The list of shapes must not be empty, or previous would be null here.
        c.push_back(previous->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20));
        // Any of the squares would do, as they share top and height. The table takes whatever
        // height remains down to the safe area.
        c.push_back(table->topAnchor().constraintEqualTo(rounded->bottomAnchor(), 20));
        c.push_back(table->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20));
        c.push_back(table->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20));
        c.push_back(table->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -12));
        LayoutConstraint::activate(c);
    }

  private:
    // Held by the controller, so the data source lives at least as long as the screen does.
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
};

} // namespace

// Callers see only the base type, as the class is local to this file. Each call gives a separate
// screen with its own tap count.
std::shared_ptr<ViewController> makeTestScreen() {
    return std::make_shared<TestScreen>();
}

} // namespace ui::demo
