/*
 * Lets the user change two stored settings, the currency decimal mode and smart rounding. The
 * builder struct makes the view tree and leaves the screen weak references to its controls;
 * viewDidLoad fills in the texts, updateDefaultUI applies theme and fonts, and updateUI copies the
 * stored values onto the controls. Taps go the other way: a handler writes to UserDefaultsManager
 * and then calls updateUI, so the controls are always redrawn from the store and not from the tap.
 */
#include "app/quick-actions/QAEditCurrencyRounding.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

using foundation::T;
using graphics::FontWeight;

namespace {

// The auto_ mode gets a wording of its own; any other mode shows its raw value as it stands. Both
// the option button and the sheet take their titles from here, so they stay in step.
std::string optionTitle(KTCurrencyDecimal mode) {
    return mode == KTCurrencyDecimal::auto_ ? T("Auto") : currency_decimal::rawValue(mode);
}

} // namespace

// The interface file "QAEditCurrencyRounding": the precision row with its option button, the
// smart-rounding row with its switch, and the note under them.
struct QAEditCurrencyRoundingFile {
    // The owner receives weak references only, so the labels and controls live as long as the view
    // tree returned here. Once that tree is gone the getters return null, which is why callers
    // test each one before use.
    static std::shared_ptr<ui::View> build(QAEditCurrencyRounding& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto title = ui::make<ui::Label>();
        auto option = ui::make<ui::Button>(ui::Button::Type::custom);
        option->setAccessibilityIdentifier("decimalOptionBtn");
        auto smartCaption = ui::make<ui::Label>();
        smartCaption->setText(T("Smart Rounding"));
        auto smart = ui::make<ui::Switch>();
        auto note = ui::make<ui::Label>();
        note->setNumberOfLines(0);
        addConstrained(*container, {title, option, smartCaption, smart, note});
        // Trailing constants are negative because they count inwards from the container's right
        // edge. The option button hangs on the title's centre, not on its bottom: with a title 20
        // high, the 40-high button ends 10 below the title, which leaves 24 of the 34 before the
        // smart-rounding caption. The note is pinned on both sides, so it has a width to wrap its
        // unlimited lines in.
        ui::LayoutConstraint::activate({
            title->topAnchor().constraintEqualTo(container->topAnchor(), 30),
            title->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            option->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            option->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
            option->widthAnchor().constraintEqualToConstant(76),
            option->heightAnchor().constraintEqualToConstant(40),
            smartCaption->topAnchor().constraintEqualTo(title->bottomAnchor(), 34),
            smartCaption->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            smart->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            smart->centerYAnchor().constraintEqualTo(smartCaption->centerYAnchor()),
            note->topAnchor().constraintEqualTo(smartCaption->bottomAnchor(), 30),
            note->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            note->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
        });
        // The handlers belong to controls inside the screen's own view tree, so they hold the
        // screen weakly; a strong pointer would let the screen keep itself alive. The pointer is
        // of the base type, hence the cast back in each handler.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        option->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<QAEditCurrencyRounding>(weak.lock()))
                    s->roundingOptionBtnTapped();
            },
            ui::touchUpInside);
        smart->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<QAEditCurrencyRounding>(weak.lock()))
                    s->smartRoundingValueChanged();
            },
            ui::valueChanged);
        // These two share the larger caption font in updateDefaultUI. The note is left out because
        // it gets a smaller size and half opacity there.
        owner.allLargeLabels_ = {title, smartCaption};
        owner.titleLabel_ = title;
        owner.decimalOptionBtn_ = option;
        owner.smartRoundingSwitch_ = smart;
        owner.noteLabel_ = note;
        return root;
    }
};

QAEditCurrencyRounding::QAEditCurrencyRounding()
    : HKModalViewContoller("QAEditCurrencyRounding"),
      currencyDecimalMode_(UserDefaultsManager::currencyDecimalMode()) {
    // A function-local static runs its initialiser once, so the builder is registered by the first
    // instance and later ones skip the step. The name must stay equal to the one handed to the
    // base constructor, since that is how the screen and its builder are matched.
    static const bool registered = [] {
        ui::InterfaceFile::add<QAEditCurrencyRounding>("QAEditCurrencyRounding",
                                                       &QAEditCurrencyRoundingFile::build);
        return true;
    }();
    (void)registered;
}

std::vector<std::shared_ptr<ui::Label>> QAEditCurrencyRounding::allLargeLabels() const {
    std::vector<std::shared_ptr<ui::Label>> labels;
    // References whose label is gone are skipped, so the result holds no null and may be shorter
    // than the stored list.
    for (const auto& weak : allLargeLabels_)
        if (auto label = weak.lock()) labels.push_back(label);
    return labels;
}

void QAEditCurrencyRounding::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    setForceShowCloseBtn(true);
    if (const auto& title = topbarTitleLabel())
        title->setText(foundation::localizedCapitalized(T("Decimal Precision")));
    if (auto title = titleLabel()) title->setText(foundation::localizedCapitalized(T("Auto")));
    if (auto note = noteLabel()) note->setText(T("Auto Decimal Note"));
    // Runs last, so the first styling pass also puts the stored values on the controls through
    // updateUI.
    updateDefaultUI();
}

void QAEditCurrencyRounding::updateDefaultUI() {
    // A dark grey (one third white) reads on the light theme and a lighter grey (two thirds) on
    // any other.
    const auto caption = ThemeManager::effectiveThemeMode() == ThemeMode::light
                             ? graphics::Color::white(1.0 / 3)
                             : graphics::Color::white(2.0 / 3);
    if (const auto& image = topbarTitleImage()) {
        // The image view is emptied but stays visible, so the bar shows the text title in place of
        // a picture.
        image->setImage(std::nullopt);
        image->setHidden(false);
    }
    if (const auto& title = topbarTitleLabel()) title->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    applyCloseOrBackButtons(*this, backToken_);
    // When other screens are present, the close button loses its tap handlers. This has to come
    // after the base class and the helper above have run, so that handlers they may have added go
    // as well.
    if (const auto& close = topbarCloseBtn(); close && !isOnlyScreen(*this))
        close->removeTargets(ui::touchUpInside);
    if (const auto& expand = expandBtn()) expand->setHidden(true);
    // Despite its name the factor is added to the point size, not multiplied: a value of 2 gives
    // captions of 19 and a note of 14.
    const double scale = UserDefaultsManager::shared().fontScaleFactor();
    for (const auto& label : allLargeLabels()) {
        label->setFont(bodyFont(scale + 17, FontWeight::regular, FontWeight::medium));
        label->setTextColor(caption);
    }
    if (auto note = noteLabel()) {
        note->setFont(bodyFont(scale + 12, FontWeight::regular, FontWeight::medium));
        note->setTextColor(caption);
        note->setAlpha(0.5);
    }
    if (auto option = decimalOptionBtn()) {
        option->setTitleFont(bodyFont(22, FontWeight::medium, FontWeight::semibold));
        option->setTintColor(ThemeManager::accentColor());
        option->setBackgroundColor(ThemeManager::accentColor());
        option->layer().setCornerRadius(8);
        // The title takes the screen's background colour, so the text looks cut out of the
        // accent-filled button. White stands in when the view has no background colour.
        option->setTitleColor(view()->backgroundColor().value_or(graphics::Color::white(1)), ui::stateNormal);
    }
    if (auto smart = smartRoundingSwitch()) smart->setOnTintColor(ThemeManager::tintColor());
    updateUI();
}

void QAEditCurrencyRounding::updateUI() {
    // The member is a copy of the stored mode as of the last refresh; refreshing it here keeps the
    // getter and the button title in agreement.
    currencyDecimalMode_ = UserDefaultsManager::currencyDecimalMode();
    if (auto option = decimalOptionBtn())
        option->setTitle(optionTitle(currencyDecimalMode_), ui::stateNormal);
    if (auto smart = smartRoundingSwitch())
        smart->setOn(UserDefaultsManager::shared().isCurrencySmartRoundingEnabled());
}

void QAEditCurrencyRounding::roundingOptionBtnTapped() {
    auto sheet = std::make_shared<ui::AlertController>(T("Select"), std::string(),
                                                       ui::AlertController::Style::actionSheet);
    // In the theme's look and tint.
    sheet->setOverrideUserInterfaceStyle(ThemeManager::effectiveThemeMode() == ThemeMode::light
                                             ? ui::UserInterfaceStyle::light
                                             : ui::UserInterfaceStyle::dark);
    // Every action goes through this helper, so each one, Cancel included, has its tint set before
    // it is moved into the sheet.
    const auto add = [&](ui::AlertAction action) {
        action.setTitleTextColor(ThemeManager::tintColor());
        sheet->addAction(std::move(action));
    };
    add(ui::AlertAction(foundation::localizedCapitalized(T("Cancel")), ui::AlertAction::Style::cancel));
    std::weak_ptr<ui::ViewController> weak = selfController();
    // One action per mode, in the order the list gives. Each handler captures its own copy of the
    // mode, because the loop variable is gone by the time the user picks.
    for (KTCurrencyDecimal mode : currency_decimal::decimalModeOptions())
        add(ui::AlertAction(foundation::localizedCapitalized(optionTitle(mode)),
                            ui::AlertAction::Style::defaultStyle, [weak, mode](const ui::AlertAction&) {
                                if (auto s = std::dynamic_pointer_cast<QAEditCurrencyRounding>(weak.lock()))
                                    s->pickDecimalMode(mode);
                            }));
    FeedbackManager::shared().play(10);
    // On a pad the sheet points at the option button.
    if (auto popover = sheet->popoverPresentationController())
        if (auto option = decimalOptionBtn()) popover->setSourceView(option);
    // Presented last, once the actions and the popover's source view are in place.
    present(sheet, true);
}

void QAEditCurrencyRounding::pickDecimalMode(KTCurrencyDecimal mode) {
    UserDefaultsManager::setCurrencyDecimalMode(mode);
    FeedbackManager::shared().play(16);
    auto& settings = UserDefaultsManager::shared();
    // Stores the theme mode just read, so the value stays the same; the call is made for its
    // effect on theme observers, and dropping it as a no-op would leave them without the new
    // precision.
    settings.setThemeModeSelected(settings.themeModeSelected());
    updateUI();
}

void QAEditCurrencyRounding::smartRoundingValueChanged() {
    auto& settings = UserDefaultsManager::shared();
    // With smart rounding stored as off, one change stores on, and updateUI then sets the switch
    // to on. The store decides, so a switch that disagreed with it is brought back in line.
    settings.setIsCurrencySmartRoundingEnabled(!settings.isCurrencySmartRoundingEnabled());
    FeedbackManager::shared().play(16);
    updateUI();
}

void QAEditCurrencyRounding::backBtnTapped() {
    // Without a navigation controller there is nothing to pop and the tap has no effect.
    if (auto* nav = navigationController()) nav->popViewController(true);
}
