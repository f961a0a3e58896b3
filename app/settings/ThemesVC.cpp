/*
 * Lets the user set the colour theme with five switches and a grid of preset colours, storing each
 * change as it is made. Four of the switch handlers write their setting and then call
 * updateSwitches, which reads the settings back and adjusts the switches that depend on them; the
 * watch handler just flips its flag and sends. A tapped swatch is stored first, then the old cell
 * is redrawn and the new one marked, with selectedThemeColor_ and selectedColorIndexpath_ linking
 * the grid's callbacks.
 */
#include "app/settings/ThemesVC.hpp"

#include <cmath>

#include "app/settings/HelpPage.hpp"
#include "app/settings/SettingsRowButton.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/preferences/WatchSettings.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Traits.hpp"

using graphics::FontWeight;

namespace {

// Colours match as the platform prints them: components to six places.
bool sameDescription(const graphics::Color& a, const graphics::Color& b) {
    // Rounds to whole millionths before comparing, so a colour that returns from storage slightly
    // off still matches its preset: 0.3333333 and 0.3333331 both become 333333. Comparing the
    // doubles directly could leave no swatch marked.
    const auto r6 = [](double v) { return std::round(v * 1e6); };
    return r6(a.red) == r6(b.red) && r6(a.green) == r6(b.green) && r6(a.blue) == r6(b.blue) &&
           r6(a.alpha) == r6(b.alpha);
}

// Carries a row's views from switchRow to build, which wires the switch and hands the views to the
// screen.
struct SwitchRow {
    std::shared_ptr<SettingsRowButton> row;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Switch> toggle;
};

// As in the other settings screens, a tap anywhere on the row (its caption too) flips its switch.
SwitchRow switchRow() {
    SwitchRow r{ui::make<SettingsRowButton>(), ui::make<ui::Label>(), ui::make<ui::Switch>()};
    r.row->setControl(r.toggle);
    // A long caption shrinks a little on a narrow screen rather than losing its end.
    r.label->setAdjustsFontSizeToFitWidth(true);
    // The text may go down to 70 percent of its size, so 17 points can become about 12.
    r.label->setMinimumScaleFactor(0.7);
    addConstrained(*r.row, {r.label, r.toggle});
    // The caption's limit of 8 points before the switch is what makes a long one shrink; without
    // it the label would take its natural width and run under the switch. The fixed height lets
    // build stack the rows by their edges alone.
    ui::LayoutConstraint::activate({
        r.row->heightAnchor().constraintEqualToConstant(48),
        r.label->leadingAnchor().constraintEqualTo(r.row->leadingAnchor(), 20),
        r.label->centerYAnchor().constraintEqualTo(r.row->centerYAnchor()),
        r.label->trailingAnchor().constraintLessThanOrEqualTo(r.toggle->leadingAnchor(), -8),
        r.toggle->trailingAnchor().constraintEqualTo(r.row->trailingAnchor(), -20),
        r.toggle->centerYAnchor().constraintEqualTo(r.row->centerYAnchor()),
    });
    return r;
}

} // namespace

// The interface file "ThemesVC": the four switch rows, then the grid of swatches.
struct ThemesVCFile {
    static std::shared_ptr<ui::View> build(ThemesVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto system = switchRow(), dark = switchRow(), black = switchRow(), green = switchRow(),
             watch = switchRow();
        auto grid = ui::make<ui::CollectionView>();
        addConstrained(*container, {system.row, dark.row, black.row, green.row, watch.row, grid});
        std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
        // Stays null for the first row, which is pinned 8 points below the container's top. Each
        // later row hangs from the one before, so five rows of 48 end at 248, where the grid
        // begins.
        std::shared_ptr<ui::View> above;
        for (const auto& r : {system.row, dark.row, black.row, green.row, watch.row}) {
            constraints.push_back(above ? r->topAnchor().constraintEqualTo(above->bottomAnchor())
                                        : r->topAnchor().constraintEqualTo(container->topAnchor(), 8));
            constraints.push_back(r->leadingAnchor().constraintEqualTo(container->leadingAnchor()));
            constraints.push_back(r->trailingAnchor().constraintEqualTo(container->trailingAnchor()));
            above = r;
        }
        constraints.push_back(grid->topAnchor().constraintEqualTo(watch.row->bottomAnchor()));
        constraints.push_back(grid->leadingAnchor().constraintEqualTo(
            container->leadingAnchor(), ThemesVC::collectionViewLeadingMarigin));
        constraints.push_back(grid->trailingAnchor().constraintEqualTo(
            container->trailingAnchor(), -ThemesVC::collectionViewTrailingMarigin));
        constraints.push_back(grid->bottomAnchor().constraintEqualTo(container->bottomAnchor()));
        ui::LayoutConstraint::activate(constraints);

        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        // Turns one of the screen's methods into a switch callback. The pointer is weak because
        // the screen's own views hold the switch, and a strong one would keep the screen alive
        // through them. If the screen is gone or the sender is no switch, nothing happens.
        const auto on = [weak](void (ThemesVC::*action)(ui::Switch&)) {
            return [weak, action](ui::Control& c) {
                if (auto s = std::dynamic_pointer_cast<ThemesVC>(weak.lock()))
                    if (auto* sw = dynamic_cast<ui::Switch*>(&c)) ((*s).*action)(*sw);
            };
        };
        system.toggle->addTarget(on(&ThemesVC::systemDarkModeValueChanged), ui::valueChanged);
        dark.toggle->addTarget(on(&ThemesVC::darkModeValueChanged), ui::valueChanged);
        dark.toggle->setAccessibilityIdentifier("DarkModeSwitch");
        black.toggle->addTarget(on(&ThemesVC::blackModeValueChanged), ui::valueChanged);
        green.toggle->addTarget(on(&ThemesVC::greenModeValueChanged), ui::valueChanged);
        green.toggle->setAccessibilityIdentifier("GreenTintSwitch");
        // This caption is set here; the other four get theirs in viewDidLoad.
        green.label->setText(foundation::T("Mystic Green"));
        // Wired by hand because its handler takes no switch: it works from the stored flag.
        watch.toggle->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<ThemesVC>(weak.lock())) s->watchSyncModeValueChanged();
            },
            ui::valueChanged);
        // The views are handed over before build returns, so that viewDidLoad finds the labels it
        // gives captions to.
        owner.systemDarkContainerView_ = system.row;
        owner.systemDarkLabel_ = system.label;
        owner.systemDarkSwitch_ = system.toggle;
        owner.darkLabel_ = dark.label;
        owner.darkSwitch_ = dark.toggle;
        owner.blackLabel_ = black.label;
        owner.blackSwitch_ = black.toggle;
        owner.greenLabel_ = green.label;
        owner.greenSwitch_ = green.toggle;
        owner.watchSyncLabel_ = watch.label;
        owner.watchSyncSwitch_ = watch.toggle;
        owner.setCollectionView(grid);
        return root;
    }
};

ThemesVC::ThemesVC() : HKModalViewContoller("ThemesVC") {
    // The static's initialiser runs once, so making the screen again does not register the
    // interface file a second time.
    static const bool registered = [] {
        ui::InterfaceFile::add<ThemesVC>("ThemesVC", &ThemesVCFile::build);
        return true;
    }();
    (void)registered;
}

void ThemesVC::setCollectionView(const std::shared_ptr<ui::CollectionView>& grid) {
    collectionView_ = grid;
    // A null grid replaces the old one above and needs no wiring.
    if (!grid) return;
    auto self = selfController();
    grid->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
    grid->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    grid->registerCell(ColorCell::reuseIdentifier, [] { return ColorCell::make(); });
    grid->setContentInset(ui::EdgeInsets{20, 0, 2 * collectionViewMinLineSpacing, 0});
    // This is a copy of the layout, so the spacings take effect when it is given back to the grid
    // below.
    auto layout = grid->collectionViewLayout();
    // sizeForItem subtracts three of these gaps to fit four swatches in a row, so both must use
    // the same constant.
    layout.minimumInteritemSpacing = collectionViewMinInteritemSpacing;
    layout.minimumLineSpacing = collectionViewMinLineSpacing;
    grid->setCollectionViewLayout(layout);
}

void ThemesVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (auto l = systemDarkLabel()) l->setText(foundation::T("Follow System Dark Mode"));
    if (auto l = darkLabel()) l->setText(foundation::T("Dark Mode"));
    if (auto l = blackLabel()) l->setText(foundation::T("Extra Dark"));
    if (auto l = watchSyncLabel()) l->setText(foundation::T("Sync Color With Watch App"));
    // Loaded before the grid asks for its cells, because cellForItem marks the swatch by comparing
    // with it.
    selectedThemeColor_ = UserDefaultsManager::shared().themeColorSelected();
    updateDefaultUI();
    if (auto v = systemDarkContainerView()) v->setHidden(false);
}

void ThemesVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Read again on each appearance, since the settings may have changed while the screen was out
    // of sight.
    updateSwitches();
}

void ThemesVC::updateDefaultUI() {
    // Darker grey on a light theme and lighter grey on a dark one, to keep the captions readable.
    // It goes by the effective mode rather than the stored one.
    const auto caption = ThemeManager::effectiveThemeMode() == ThemeMode::light
                             ? graphics::Color::white(0.33)
                             : graphics::Color::white(0.67);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) {
        topbarTitleLabel()->setText(foundation::T("Theme"));
        topbarTitleLabel()->setHidden(false);
    }
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();
    applyCloseOrBackButtons(*this, backToken_);
    // Back goes through the screen's own action (with its feedback).
    if (auto back = topbarOtherBtn(); back && !back->isHidden()) {
        // The old target goes before the new one is added. This method runs more than once, and
        // without the removal each refresh would leave another handler behind, so that one tap ran
        // several.
        back->removeTarget(backToken_);
        std::weak_ptr<ui::ViewController> weak = selfController();
        backToken_ = back->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<ThemesVC>(weak.lock())) s->backBtnTapped();
            },
            ui::touchUpInside);
    }
    if (auto grid = collectionView()) grid->setBackgroundColor(view()->backgroundColor());
    // Read again here, so a colour changed elsewhere is the one marked when the cells are next
    // drawn.
    selectedThemeColor_ = UserDefaultsManager::shared().themeColorSelected();
    const auto font = bodyFont(17, FontWeight::regular, FontWeight::medium);
    for (const auto& label :
         {systemDarkLabel(), darkLabel(), blackLabel(), greenLabel_.lock(), watchSyncLabel()}) {
        if (!label) continue;
        label->setFont(font);
        label->setTextColor(caption);
    }
    updateSwitches();
}

// Kept apart from updateSwitches so that didSelectItem can recolour the switches without touching
// their states. Both colours get the same tint, and a switch that is missing is skipped.
void ThemesVC::tintSwitches() {
    const auto tint = ThemeManager::tintColor();
    for (const auto& s :
         {systemDarkSwitch(), darkSwitch(), blackSwitch(), greenSwitch(), watchSyncSwitch()}) {
        if (!s) continue;
        s->setOnTintColor(tint);
        s->setTintColor(tint);
    }
}

// Brings the switches in line with the stored settings, so callers must store a change before they
// call this. In light mode it also writes: it clears the two settings that depend on dark mode.
void ThemesVC::updateSwitches() {
    tintSwitches();
    auto& settings = UserDefaultsManager::shared();
    const bool follow = UserDefaultsManager::followSystemDarkModeEnabled();
    // Mode 1 is light, and other values count as dark; darkModeValueChanged stores 0 for on and 1
    // for off.
    const bool dark = settings.themeModeSelected() != 1;
    if (auto s = systemDarkSwitch()) s->setOn(follow);
    if (auto s = darkSwitch()) s->setOn(dark);
    if (auto s = blackSwitch()) s->setOn(UserDefaultsManager::isBlackModeEnabled());
    if (auto s = watchSyncSwitch()) s->setOn(UserDefaultsManager::syncColorWithWatchEnabled());
    // The green tint's switch shows the stored tint, so that it never contradicts what the screens show.
    if (auto s = greenSwitch()) s->setOn(UserDefaultsManager::mysticGreenTintEnabled());
    // The two dependent switches become usable again in dark mode. Going to light clears their
    // stored values, so a return to dark finds both off.
    if (dark) {
        if (auto s = blackSwitch()) s->setEnabled(true);
        if (auto s = greenSwitch()) s->setEnabled(true);
    } else {
        // Extra dark and the green tint only exist in dark mode.
        UserDefaultsManager::setIsBlackModeEnabled(false);
        // Written to both stores, as greenModeValueChanged does, so that the two copies agree.
        settings.appGroupDefaults().setBool(false, "mysticGreenTintEnabled");
        settings.setStandardBool(false, "mysticGreenTintEnabled");
        // These switches were set from the stored flags before the flags were cleared, so they
        // have to be turned off here as well.
        for (const auto& s : {blackSwitch(), greenSwitch()}) {
            if (!s) continue;
            s->setOn(false);
            s->setEnabled(false);
        }
    }
    // While the system decides, the switch shows the mode but cannot be changed by hand.
    if (auto s = darkSwitch()) s->setEnabled(!follow);
}

void ThemesVC::systemDarkModeValueChanged(ui::Switch& sender) {
    auto& settings = UserDefaultsManager::shared();
    settings.appGroupDefaults().setBool(sender.isOn(), "followSystemDarkModeEnabled");
    settings.setStandardBool(sender.isOn(), "followSystemDarkModeEnabled");
    // Takes the mode from the screen's current traits whether the switch went on or off: a dark
    // appearance stores 0, a light one 1. Turning the option off therefore keeps the appearance of
    // that moment as the user's own mode.
    settings.setThemeModeSelected(traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark ? 0
                                                                                                       : 1);
    // Comes after both writes, because it locks or frees the dark mode switch by the stored flag.
    updateSwitches();
    FeedbackManager::shared().play(11);
}

void ThemesVC::darkModeValueChanged(ui::Switch& sender) {
    // Stored before updateSwitches reads it back. Turning dark mode off thus also turns off extra
    // dark and the green tint, in the settings as well as on screen.
    UserDefaultsManager::shared().setThemeModeSelected(sender.isOn() ? 0 : 1);
    updateSwitches();
    FeedbackManager::shared().play(11);
}

void ThemesVC::blackModeValueChanged(ui::Switch& sender) {
    auto& settings = UserDefaultsManager::shared();
    UserDefaultsManager::setIsBlackModeEnabled(sender.isOn());
    // Stores the mode again unchanged, after the new flag, so that whatever the setter sets off
    // already finds extra dark at its new value.
    settings.setThemeModeSelected(settings.themeModeSelected());
    updateSwitches();
    FeedbackManager::shared().play(11);
}

void ThemesVC::greenModeValueChanged(ui::Switch& sender) {
    auto& settings = UserDefaultsManager::shared();
    // The tint is kept in two stores, and both must change together; updateSwitches clears the
    // same pair in light mode.
    settings.appGroupDefaults().setBool(sender.isOn(), "mysticGreenTintEnabled");
    settings.setStandardBool(sender.isOn(), "mysticGreenTintEnabled");
    // As with extra dark, the unchanged mode is stored again once the tint is in place.
    settings.setThemeModeSelected(settings.themeModeSelected());
    updateSwitches();
    FeedbackManager::shared().play(11);
}

void ThemesVC::watchSyncModeValueChanged() {
    FeedbackManager::shared().play(16);
    // The stored flag flips whatever the switch shows.
    UserDefaultsManager::setSyncColorWithWatchEnabled(!UserDefaultsManager::syncColorWithWatchEnabled());
    // Sent after the flip, and in both directions, so turning the option off is followed by a send
    // too.
    WatchSettings::send();
}

void ThemesVC::helpBtnTapped() {
    HelpPage::show(*this,
                   foundation::localizedCapitalized(foundation::T("Dark") + " & " + foundation::T("Light")),
                   foundation::T("Theme Desc"), "lightmode");
}

void ThemesVC::backBtnTapped() {
    FeedbackManager::shared().play(9);
    // Does nothing beyond the feedback when the screen is not in a navigation controller.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

int ThemesVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(ThemeManager::presetColors().size());
}

std::shared_ptr<ui::CollectionViewCell> ThemesVC::cellForItem(ui::CollectionView& grid,
                                                              ui::IndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ColorCell>(grid.dequeueReusableCell(ColorCell::reuseIdentifier, indexPath));
    const auto& presets = ThemeManager::presetColors();
    // An item outside the presets returns the cell as dequeued rather than reading past the list.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= static_cast<int>(presets.size())) return cell;
    const auto& color = presets[static_cast<std::size_t>(indexPath.item())];
    // With no stored colour, or one that is not among the presets, no swatch is marked.
    const bool selected = selectedThemeColor_ && sameDescription(color, *selectedThemeColor_);
    // Set for unmarked swatches too, because a reused cell may still show the mark of the colour
    // it held before.
    cell->setThemeSelected(selected);
    cell->selectionImageView()->setHidden(!selected);
    // Remembers where the mark is, so didSelectItem can redraw that one cell. Until the marked
    // swatch has been drawn there is no path, and no old mark to remove.
    if (selected) selectedColorIndexpath_ = indexPath;
    cell->setSwatchColor(color);
    return cell;
}

void ThemesVC::didSelectItem(ui::CollectionView& grid, ui::IndexPath indexPath) {
    FeedbackManager::shared().play(0);
    const auto& presets = ThemeManager::presetColors();
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<int>(presets.size())) return;
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeColorSelected(presets[static_cast<std::size_t>(indexPath.item())]);
    // Read back from the settings rather than copied from the preset, so the comparison in
    // cellForItem uses the colour as it was stored.
    selectedThemeColor_ = settings.themeColorSelected();
    // Works because selectedThemeColor_ has already changed: cellForItem finds that the old swatch
    // no longer matches and draws it unmarked. It must run before the path is overwritten below.
    // Tapping the current swatch again redraws it still marked.
    if (selectedColorIndexpath_) grid.reloadItems({*selectedColorIndexpath_});
    selectedColorIndexpath_ = indexPath;
    // The colour is stored by now, so the switches pick up the new tint and the watch is sent
    // settings that include it.
    tintSwitches();
    WatchSettings::send();
    // The new cell is marked directly, without a reload. If the grid has no cell for it at the
    // moment, cellForItem marks it when it is next drawn.
    if (auto cell = std::dynamic_pointer_cast<ColorCell>(grid.cellForItem(indexPath))) {
        cell->setThemeSelected(true);
        cell->selectionImageView()->setHidden(false);
    }
}

ui::Size ThemesVC::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    const double w = mainContainerView() ? mainContainerView()->bounds().width() : 0;
    // Four swatches to a row: the container's width less three gaps and the two side margins,
    // divided by four. If gaps and margins came to 75 points, a 375-point container would give 75
    // each, about 42 high. Without a container the width counts as 0, and the minimum of 30 keeps
    // the size from going negative.
    const double width = std::max(30.0, (w - 3 * collectionViewMinInteritemSpacing -
                                         (collectionViewLeadingMarigin + collectionViewTrailingMarigin)) *
                                            0.25);
    return {width, width / 1.77};
}
