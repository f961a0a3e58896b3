#pragma once
// The rows the editors' interface files are made of, one under the other in the main container.
#include <memory>

#include "app/interface-kit/KT3DTouchButton.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

class QAEditorLayout {
  public:
    QAEditorLayout() = delete;

    // A caption, then (optionally) a flag and a currency code on one line, below `above` (the
    // container's top when none).
    static void currencyRow(ui::View& container, const std::shared_ptr<ui::Label>& caption,
                            const std::shared_ptr<KT3DTouchButton>& flag,
                            const std::shared_ptr<KT3DTouchButton>& code,
                            const std::shared_ptr<ui::View>& above);
    // A caption over a full-width text field with a hairline under it.
    static void fieldRow(ui::View& container, const std::shared_ptr<ui::Label>& caption,
                         const std::shared_ptr<ui::TextField>& field, const std::shared_ptr<ui::View>& above);
    // A full-width note 6 points below `above`, as tall as its text (nothing while empty).
    static void noteRow(ui::View& container, const std::shared_ptr<ui::Label>& note,
                        const std::shared_ptr<ui::View>& above);
    // The full-width Save/Update button, `spacing` below `above`.
    static void saveButton(ui::View& container, const std::shared_ptr<KT3DTouchButton>& save,
                           const std::shared_ptr<ui::View>& above, double spacing);
};
