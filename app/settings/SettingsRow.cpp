/*
 * Builds the rows of the settings screens and the scrolling stack that holds them. A row ties a
 * label and an optional control to a button with constraints, while the stack inside the scroll
 * view is sized by frame. A screen therefore has to call placeContent from its layout pass, or the
 * stack gets no size from here.
 */
#include "app/settings/SettingsRow.hpp"

#include <vector>

#include "app/pickers/ScreenParts.hpp"
#include "platform/ui/LayoutConstraint.hpp"

SettingsRow SettingsRow::make(const std::string& title, const std::shared_ptr<ui::View>& control,
                              ui::Size controlSize, std::string identifier) {
    SettingsRow r{ui::make<SettingsRowButton>(), ui::make<ui::Label>()};
    r.label->setText(title);
    // Without one given: the title's words run together, each starting upper-case, then "Row"
    // ("Write a Review" → "WriteAReviewRow").
    if (identifier.empty()) {
        // ASCII letters and digits are kept and anything else ends a word. A digit also uses up
        // the word start: "Top 10 apps" gives "Top10AppsRow", but "3d view" gives "3dViewRow".
        bool wordStart = true;
        for (char c : title) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letter && !(c >= '0' && c <= '9')) {
                wordStart = true;
                continue;
            }
            identifier += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            wordStart = false;
        }
        // A title without ASCII letters or digits, or an empty one, leaves the identifier empty
        // rather than a bare "Row".
        if (!identifier.empty()) identifier += "Row";
    }
    r.view->setAccessibilityIdentifier(identifier);
    // A view that isn't a ui::Control casts to null here: it is still laid out in the row, but a
    // tap on the row has nothing to work.
    r.view->setControl(std::dynamic_pointer_cast<ui::Control>(control));
    addConstrained(*r.view, {r.label});
    auto height = r.view->heightAnchor().constraintEqualToConstant(50);
    height->setPriority(999);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> c{
        height,
        r.label->leadingAnchor().constraintEqualTo(r.view->leadingAnchor(), 20),
        r.label->centerYAnchor().constraintEqualTo(r.view->centerYAnchor()),
    };
    if (control) {
        addConstrained(*r.view, {control});
        c.push_back(control->trailingAnchor().constraintEqualTo(r.view->trailingAnchor(), -20));
        c.push_back(control->centerYAnchor().constraintEqualTo(r.view->centerYAnchor()));
        // A zero width, the default, leaves the control at its own natural size; the height is
        // then ignored too.
        if (controlSize.width > 0) {
            c.push_back(control->widthAnchor().constraintEqualToConstant(controlSize.width));
            c.push_back(control->heightAnchor().constraintEqualToConstant(controlSize.height));
        }
    }
    ui::LayoutConstraint::activate(c);
    return r;
}

void SettingsRow::placeContent(ui::ScrollView& scroll, ui::View& content) {
    // The scroll view must have its final bounds by now, since the stack's fitting height is
    // worked out for that width.
    const double width = scroll.bounds().width();
    const double height = content.systemLayoutSizeFitting({width, 0}).height;
    const ui::Rect frame{0, 0, width, height};
    // Frame and content size are written on a difference only, so a repeated layout pass with the
    // same result changes nothing.
    if (content.frame() != frame) content.setFrame(frame);
    if (scroll.contentSize() != frame.size) scroll.setContentSize(frame.size);
}

std::pair<std::shared_ptr<ui::ScrollView>, std::shared_ptr<ui::StackView>>
SettingsRow::scrollingStack(ui::View& container) {
    auto scroll = ui::make<ui::ScrollView>();
    auto stack = ui::make<ui::StackView>();
    stack->setAxis(ui::StackView::Axis::vertical);
    addConstrained(container, {scroll});
    // Placed by frame so that the scroll offset moves it.
    scroll->addSubview(stack);
    ui::LayoutConstraint::activate({
        scroll->topAnchor().constraintEqualTo(container.topAnchor()),
        scroll->leadingAnchor().constraintEqualTo(container.leadingAnchor()),
        scroll->trailingAnchor().constraintEqualTo(container.trailingAnchor()),
        scroll->bottomAnchor().constraintEqualTo(container.bottomAnchor()),
    });
    return {scroll, stack};
}
