/*
 * Carries what the action editors share: top bar, Save button, text fields, storing and deleting.
 * A subclass's builder connects the controls first; viewDidLoad then sets titles, calls loadEditor
 * to fill the fields and updateDefaultUI to style them. The subclass's composedCode is the single
 * test of valid input: it switches the Save button on and off and supplies the text that save()
 * writes to the stored action list. The mode and the original code decide whether saving adds or
 * replaces and whether deleting is offered.
 */
#include "app/quick-actions/QAEditorFrame.hpp"

#include <algorithm>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionList.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"

using foundation::T;
using graphics::FontWeight;

namespace {

std::string capitalised(const std::string& key) {
    return foundation::localizedCapitalized(T(key));
}

// The trash image at `side`, red.
std::optional<graphics::Image> trashImage(double side) {
    const auto red = graphics::Color::rgb(1, 0.22, 0.22);
    // Drawn at the screen's scale so that the symbol stays sharp. A quarter of the side is left
    // free all round: at side 44 the inset is 11 and the symbol fills 22 by 22 in the middle.
    auto drawn = graphics::ImageRenderer(graphics::Size{side, side}, ui::Screen::main().scale)
                     .image([&](graphics::GraphicsContext& ctx) {
                         const double inset = side * 0.25;
                         ctx.drawSymbol(
                             "trash", graphics::Rect{inset, inset, side - 2 * inset, side - 2 * inset}, red);
                     });
    return tinted(drawn, red);
}

void popEditor(ui::ViewController& editor) {
    // An editor outside a navigation stack stays where it is.
    if (auto* nav = editor.navigationController()) nav->popViewController(true);
}

} // namespace

// The titles are kept as keys; viewDidLoad picks one of them by mode, so the mode has to be set
// before the view loads.
QAEditorFrame::QAEditorFrame(std::string interfaceFile, std::string addTitleKey, std::string editTitleKey)
    : HKModalViewContoller(std::move(interfaceFile)), addTitleKey_(std::move(addTitleKey)),
      editTitleKey_(std::move(editTitleKey)) {}

void QAEditorFrame::setSaveBtn(const std::shared_ptr<KT3DTouchButton>& button) {
    // Takes the handler off the previous button, which would otherwise still save this editor when
    // tapped. A token of 0 means that no handler is attached.
    if (auto old = saveBtn(); old && saveToken_) old->removeTarget(saveToken_);
    saveBtn_ = button;
    saveToken_ = 0;
    if (!button) return;
    std::weak_ptr<ui::ViewController> weak = selfController();
    saveToken_ = button->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock())) s->saveButtonTapped();
        },
        ui::touchUpInside);
}

std::vector<std::shared_ptr<ui::Label>> QAEditorFrame::allLargeLabels() const {
    std::vector<std::shared_ptr<ui::Label>> labels;
    for (const auto& weak : allLargeLabels_)
        if (auto label = weak.lock()) labels.push_back(label);
    return labels;
}

void QAEditorFrame::setAllLargeLabels(const std::vector<std::shared_ptr<ui::Label>>& labels) {
    // Replaces the whole list and keeps weak references, so the labels stay owned by the view
    // tree.
    allLargeLabels_.assign(labels.begin(), labels.end());
}

graphics::Color QAEditorFrame::labelColour() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light ? graphics::Color::white(1.0 / 3)
                                                                  : graphics::Color::white(2.0 / 3);
}

void QAEditorFrame::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    setForceShowCloseBtn(true);
    // A mode that was never set counts as not adding, and so gets the edit title.
    const bool adding = currentMode_ == QAEditorMode::add;
    if (const auto& title = topbarTitleLabel())
        title->setText(capitalised(adding ? addTitleKey_ : editTitleKey_));
    if (auto save = saveBtn()) {
        save->setTitle(T(adding ? "Save" : "Update"), ui::stateNormal);
        // While editing, Save stays hidden until revealSaveButton runs, for instance when a field
        // gains focus. A new action shows it from the start.
        save->setHidden(!adding);
    }
    // The decimal pad has no return key, so number fields get a bar that can dismiss the keyboard.
    // Only fields connected by this point receive it.
    if (!numberFields_.empty()) {
        std::weak_ptr<ui::ViewController> weak = selfController();
        kbToolbar_ = QAKeyboardBar::make([weak] {
            if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock()))
                s->dismissKBBtnTappedWithSender();
        });
        for (const auto& weakField : numberFields_)
            if (auto field = weakField.lock()) field->setInputAccessoryView(kbToolbar_);
    }
    // The fields must be filled before updateDefaultUI, which ends by judging their contents for
    // the Save button.
    loadEditor();
    updateDefaultUI();
}

void QAEditorFrame::updateDefaultUI() {
    if (const auto& image = topbarTitleImage()) {
        image->setImage(std::nullopt);
        image->setHidden(false);
    }
    if (const auto& title = topbarTitleLabel()) title->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    // Follows the base class's pass, so the buttons set here have the last word in the top bar.
    applyTopBarButtons();
    if (const auto& expand = expandBtn()) expand->setHidden(true);
    const auto font = bodyFont(17 + UserDefaultsManager::shared().fontScaleFactor(), FontWeight::regular,
                               FontWeight::medium);
    for (const auto& label : allLargeLabels()) {
        label->setFont(font);
        label->setTextColor(labelColour());
    }
    if (auto save = saveBtn()) {
        const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
        save->layer().setCornerRadius(8);
        save->setClipsToBounds(true);
        // The title must stand out from the tinted background: white on the light theme, the dark
        // base colour otherwise.
        save->setTitleColor(light ? graphics::Color::white(1) : ThemeManager::darkBaseColor(),
                            ui::stateNormal);
        save->setBackgroundImage(solidImage(ThemeManager::tintColor()), ui::stateNormal);
    }
    // The keyboard's look follows the stored theme itself, not the extension's.
    if (kbToolbar_) kbToolbar_->applyTheme(UserDefaultsManager::shared().themeModeSelected() == 1);
    for (const auto& weakField : fields_)
        if (auto field = weakField.lock()) QAKeyboardBar::styleField(*field, view()->backgroundColor());
    // Subclasses refresh before the Save button is judged, so the button reflects the state they
    // leave behind.
    refreshEditor();
    updateSaveEnabled();
}

// Call this once per field: a repeated call adds a second handler and a second list entry. A null
// field is ignored.
void QAEditorFrame::connectField(const std::shared_ptr<ui::TextField>& field, bool numberPad) {
    if (!field) return;
    fields_.push_back(field);
    // The screen itself is the delegate, which routes focus, typing and the return key to the
    // textField methods below.
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(selfController()));
    std::weak_ptr<ui::ViewController> weak = selfController();
    field->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock())) s->updateSaveEnabled();
        },
        ui::editingChanged);
    if (numberPad) {
        field->setKeyboardType(ui::KeyboardType::decimalPad);
        numberFields_.push_back(field);
    } else {
        field->setReturnKeyType(ui::ReturnKeyType::done);
    }
}

void QAEditorFrame::dismissKBBtnTappedWithSender() {
    // Only the field that has the focus gives it up; the others are left untouched.
    for (const auto& weakField : fields_)
        if (auto field = weakField.lock(); field && field->isFirstResponder()) field->resignFirstResponder();
}

bool QAEditorFrame::textFieldShouldBeginEditing(ui::TextField&) {
    // Touching a field in an existing action is what brings its hidden Save button into view.
    revealSaveButton();
    return true;
}

void QAEditorFrame::textFieldDidBeginEditing(ui::TextField&) {
    // The keyboard comes up.
    FeedbackManager::shared().play(0);
}

bool QAEditorFrame::shouldChangeCharacters(ui::TextField& field, graphics::TextRange range,
                                           const std::string& with) {
    // The subclass decides: refusing here leaves the field's text as it was.
    return fieldChangeAccepted(field, range, with);
}

bool QAEditorFrame::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void QAEditorFrame::applyTopBarButtons() {
    const auto& other = topbarOtherBtn();
    const auto& close = topbarCloseBtn();
    if (!other || !close) return;
    other->setTitle(std::string(), ui::stateNormal);
    close->setTitle(std::string(), ui::stateNormal);
    auto* nav = navigationController();
    // As the first screen of its stack the editor offers only a close button, whose handlers are
    // left alone. Without a navigation controller the code goes on to the back-button layout.
    if (nav && nav->viewControllers().size() <= 1) {
        other->setHidden(true);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
        return;
    }
    std::weak_ptr<ui::ViewController> weak = selfController();
    other->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
    // This method runs on every restyle, so old handlers go first; otherwise they would pile up
    // and one tap would go back several times.
    other->removeTargets(ui::touchUpInside);
    backToken_ = other->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock())) s->backBtnTapped();
        },
        ui::touchUpInside);
    other->setHidden(false);
    // The close button is about to serve as the trash button, or be hidden, so its earlier
    // handlers must not fire any more.
    close->removeTargets(ui::touchUpInside);
    if (currentMode_ == QAEditorMode::add) {
        // A new action has nothing to delete.
        close->setHidden(true);
        return;
    }
    // The side grows with the user's text size, starting from 44.
    close->setImage(trashImage(graphics::FontMetrics::body().scaledValue(44)), ui::stateNormal);
    trashToken_ = close->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock())) s->trashBtnTapped();
        },
        ui::touchUpInside);
    close->setHidden(false);
}

void QAEditorFrame::saveButtonTapped() {
    save();
}

void QAEditorFrame::backBtnTapped() {
    popEditor(*this);
}

void QAEditorFrame::trashBtnTapped() {
    confirmDelete();
}

bool QAEditorFrame::save() {
    // False means that nothing was stored and the editor stays open: no mode, an edit without its
    // original code, or input that gives no code.
    if (!currentMode_) return false;
    if (*currentMode_ == QAEditorMode::edit && !stringCodeToSave_) return false;
    const std::optional<std::string> code = composedCode();
    if (!code) return false;
    auto& settings = UserDefaultsManager::shared();
    auto list = settings.storedQuickActionOrder();
    // An edit replaces its original only if that is still in the list. Changing "cc_EUR_USD" to
    // "cc_EUR_GBP" swaps the entry; if the original has gone meanwhile, the new code is added
    // instead. This is worked out before the list is moved from below.
    const bool replacing = *currentMode_ == QAEditorMode::edit &&
                           std::find(list.begin(), list.end(), *stringCodeToSave_) != list.end();
    settings.setStoredQuickActionOrder(
        replacing ? QuickActionList::replace(std::move(list), *stringCodeToSave_, *code)
                  : QuickActionList::add(std::move(list), *code));
    // Leaves the screen only after the list has been written.
    popEditor(*this);
    return true;
}

void QAEditorFrame::confirmDelete() {
    auto alert = std::make_shared<ui::AlertController>(
        T("Are you sure ?"), T("You can\u2019t undo this action."), ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(capitalised("Cancel"), ui::AlertAction::Style::cancel));
    // The alert can outlast the editor, so its handler holds the screen weakly and does nothing
    // once it is gone.
    std::weak_ptr<ui::ViewController> weak = selfController();
    alert->addAction(ui::AlertAction(capitalised("Remove"), ui::AlertAction::Style::destructive,
                                     [weak](const ui::AlertAction&) {
                                         if (auto s = std::dynamic_pointer_cast<QAEditorFrame>(weak.lock()))
                                             s->deleteAction();
                                     }));
    FeedbackManager::shared().play(10);
    present(alert, true);
}

void QAEditorFrame::deleteAction() {
    // An unset mode also differs from edit, so deletion goes ahead only for an existing action
    // whose original code is known.
    if (currentMode_ != QAEditorMode::edit || !stringCodeToSave_) return;
    // Removes the code the editor was opened with, not the one its fields would now give.
    QuickActionList::removeStored(UserDefaultsManager::shared(), *stringCodeToSave_);
    popEditor(*this);
    FeedbackManager::shared().play(5);
}

void QAEditorFrame::revealSaveButton() {
    if (auto save = saveBtn()) save->setHidden(false);
    // The button may appear before the input is complete, so its enabled state is set at the same
    // moment.
    updateSaveEnabled();
}

void QAEditorFrame::updateSaveEnabled() {
    if (auto save = saveBtn()) {
        // Uses the same test as save(), so an enabled button means that the current input yields a
        // code. The faded look goes with the disabled state.
        const bool enabled = composedCode().has_value();
        save->setEnabled(enabled);
        save->setAlpha(enabled ? 1 : 0.4);
    }
}
