/*
 * Stacks the editors' captions, fields, notes and buttons into rows with layout constraints. Each
 * row method hands its views to addConstrained before activating their constraints, and hangs its
 * top view from the row above. Nothing is remembered between calls, so a caller builds a screen
 * from the top down by passing a view of the previous row as `above`.
 */
#include "app/quick-actions/QAEditorLayout.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/LayoutConstraint.hpp"

namespace {

// Trailing constraints use it negated because the constant is added to the anchor: in a container
// 320 wide, a field runs from 20 to 300.
constexpr double margin = 20;

// Measures from the container's top edge when `above` is null, so a first row needs no code of its
// own.
std::shared_ptr<ui::LayoutConstraint> topBelow(ui::View& container, const std::shared_ptr<ui::View>& view,
                                               const std::shared_ptr<ui::View>& above, double spacing) {
    return above ? view->topAnchor().constraintEqualTo(above->bottomAnchor(), spacing)
                 : view->topAnchor().constraintEqualTo(container.topAnchor(), spacing);
}

} // namespace

// `flag` and `above` may be null, `caption` and `code` may not. The caption's fixed width keeps
// the columns aligned between rows: it ends at 20 + 70 = 90, so the flag spans 100 to 136 and the
// code starts at 148, or at 100 without a flag.
void QAEditorLayout::currencyRow(ui::View& container, const std::shared_ptr<ui::Label>& caption,
                                 const std::shared_ptr<KT3DTouchButton>& flag,
                                 const std::shared_ptr<KT3DTouchButton>& code,
                                 const std::shared_ptr<ui::View>& above) {
    addConstrained(container, {caption, code});
    ui::LayoutConstraint::activate({
        topBelow(container, caption, above, above ? 28 : 24),
        caption->leadingAnchor().constraintEqualTo(container.leadingAnchor(), margin),
        caption->widthAnchor().constraintEqualToConstant(70),
        code->centerYAnchor().constraintEqualTo(caption->centerYAnchor()),
        code->heightAnchor().constraintEqualToConstant(36),
    });
    // Returns before the flag is dereferenced; the code button takes the flag's place beside the
    // caption.
    if (!flag) {
        ui::LayoutConstraint::activate(
            {code->leadingAnchor().constraintEqualTo(caption->trailingAnchor(), 10)});
        return;
    }
    addConstrained(container, {flag});
    ui::LayoutConstraint::activate({
        flag->leadingAnchor().constraintEqualTo(caption->trailingAnchor(), 10),
        flag->centerYAnchor().constraintEqualTo(caption->centerYAnchor()),
        flag->widthAnchor().constraintEqualToConstant(36),
        flag->heightAnchor().constraintEqualToConstant(24),
        code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 12),
    });
}

void QAEditorLayout::fieldRow(ui::View& container, const std::shared_ptr<ui::Label>& caption,
                              const std::shared_ptr<ui::TextField>& field,
                              const std::shared_ptr<ui::View>& above) {
    // The hairline is made here and not returned, so the next row hangs from the field: a gap of
    // 24 leaves 23 under the one-point line.
    auto line = ui::make<ui::View>();
    line->setBackgroundColor(ThemeManager::dividerColor());
    addConstrained(container, {caption, field, line});
    ui::LayoutConstraint::activate({
        topBelow(container, caption, above, above ? 24 : 24),
        caption->leadingAnchor().constraintEqualTo(container.leadingAnchor(), margin),
        caption->trailingAnchor().constraintEqualTo(container.trailingAnchor(), -margin),
        field->topAnchor().constraintEqualTo(caption->bottomAnchor(), 6),
        field->leadingAnchor().constraintEqualTo(container.leadingAnchor(), margin),
        field->trailingAnchor().constraintEqualTo(container.trailingAnchor(), -margin),
        field->heightAnchor().constraintEqualToConstant(40),
        line->topAnchor().constraintEqualTo(field->bottomAnchor()),
        line->leadingAnchor().constraintEqualTo(field->leadingAnchor()),
        line->trailingAnchor().constraintEqualTo(field->trailingAnchor()),
        line->heightAnchor().constraintEqualToConstant(1),
    });
}

void QAEditorLayout::noteRow(ui::View& container, const std::shared_ptr<ui::Label>& note,
                             const std::shared_ptr<ui::View>& above) {
    addConstrained(container, {note});
    // No height is fixed, so a view hung below the note moves when its text changes height.
    ui::LayoutConstraint::activate({
        topBelow(container, note, above, 6),
        note->leadingAnchor().constraintEqualTo(container.leadingAnchor(), margin),
        note->trailingAnchor().constraintEqualTo(container.trailingAnchor(), -margin),
    });
}

void QAEditorLayout::saveButton(ui::View& container, const std::shared_ptr<KT3DTouchButton>& save,
                                const std::shared_ptr<ui::View>& above, double spacing) {
    addConstrained(container, {save});
    ui::LayoutConstraint::activate({
        topBelow(container, save, above, spacing),
        save->leadingAnchor().constraintEqualTo(container.leadingAnchor(), margin),
        save->trailingAnchor().constraintEqualTo(container.trailingAnchor(), -margin),
        save->heightAnchor().constraintEqualToConstant(50),
    });
}
