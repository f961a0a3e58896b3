/*
 * Builds the main settings screen and keeps it in step with the stored preferences. The
 * constructor registers a builder that creates the views, wires their actions to the controller's
 * methods and hands the views to its fields. After loading, viewDidLoad fills in the fixed texts
 * and updateDefaultUI applies colours, fonts, images and switch states, which it can do again at
 * any later call. Switch actions write preferences, and row actions push further screens that are
 * mostly created once and kept.
 */
#include "app/settings/SettingsVC.hpp"

#include <array>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/DeclarativeHostView.hpp"
#include "app/settings/SettingsArt.hpp"
#include "app/settings/SettingsRow.hpp"
#include "app/settings/TableVC.hpp"
#include "app/walkthrough/WalkthroughBundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/store/AppVersion.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PencilInteraction.hpp"
#include "platform/ui/Screen.hpp"

using graphics::FontWeight;

namespace {

std::string titleCapitalised(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

} // namespace

// The interface file "SettingsVC": a scroll view of rows, then the credits, the branding with the
// app icon, and the version line.
struct SettingsVCFile {
    static std::shared_ptr<ui::View> build(SettingsVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto [scroll, stack] = SettingsRow::scrollingStack(*container);
        // The handlers are stored in views that belong to the controller's own screen, so they
        // hold it weakly: a strong pointer would form a cycle and keep both alive. Once the
        // controller is gone, a handler does nothing.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        // Turns a pointer to a SettingsVC method into a control handler. The cast is needed
        // because the weak pointer is to the base controller type.
        const auto act = [weak](void (SettingsVC::*action)()) {
            return [weak, action](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<SettingsVC>(weak.lock())) ((*s).*action)();
            };
        };
        auto sound = ui::make<ui::Switch>();
        auto status = ui::make<ui::Switch>();
        sound->addTarget(act(&SettingsVC::soundValueChanged), ui::valueChanged);
        status->addTarget(act(&SettingsVC::statusBarValueChanged), ui::valueChanged);
        auto color = ui::make<ui::Button>(ui::Button::Type::custom);
        color->addTarget(act(&SettingsVC::colorBtnTapped), ui::touchUpInside);
        const auto chevron = [&](void (SettingsVC::*action)()) {
            auto b = ui::make<ui::Button>(ui::Button::Type::custom);
            b->addTarget(act(action), ui::touchUpInside);
            // The button is made blank here; being in chevrons_ is what gets it its symbol from
            // updateDefaultUI.
            owner.chevrons_.push_back(b);
            return b;
        };
        // The link rows show a chevron too: the whole row leads somewhere.
        const auto link = chevron;

        std::vector<SettingsRow> rows;
        // Identifiers are given outright for these rows, because one derived from a translated
        // title would change with the language.
        rows.push_back(SettingsRow::make(titleCapitalised("Sounds"), sound, {}, "SoundsRow"));
        rows.push_back(SettingsRow::make(foundation::T("Statusbar"), status, {}, "StatusbarRow"));
        // Kept in a variable of its own because the owner needs this row later to show or hide it.
        auto pencil =
            SettingsRow::make(titleCapitalised("Apple Pencil"), chevron(&SettingsVC::applePencilBtnTapped),
                              {24, 24}, "ApplePencilRow");
        rows.push_back(pencil);
        // The button is fixed at 26 points square; viewDidLayoutSubviews rounds it into a disc and
        // updateDefaultUI fills it with the tint.
        rows.push_back(SettingsRow::make(titleCapitalised("Theme"), color, {26, 26}, "ThemeRow"));
        rows.push_back(SettingsRow::make(titleCapitalised("More Options"),
                                         chevron(&SettingsVC::moreOptionBtnTapped), {24, 24},
                                         "MoreOptionsRow"));
        rows.push_back(SettingsRow::make(titleCapitalised("Keyboard Layout"),
                                         chevron(&SettingsVC::reorderBtnTapped), {24, 24},
                                         "KeyboardLayoutRow"));
        rows.push_back(SettingsRow::make(foundation::T("Write a Review"), link(&SettingsVC::likeBtnTapped),
                                         {24, 24}, "WriteAReviewRow"));
        rows.push_back(SettingsRow::make(titleCapitalised("Feedback"), link(&SettingsVC::composeFeedbackMail),
                                         {24, 24}, "FeedbackRow"));
        rows.push_back(SettingsRow::make(titleCapitalised("Share"), link(&SettingsVC::shareBtnTapped),
                                         {24, 24}, "ShareRow"));
        rows.push_back(SettingsRow::make(titleCapitalised("Gift"), link(&SettingsVC::giftBtnTapped), {24, 24},
                                         "GiftRow"));
        for (const auto& r : rows) {
            stack->addArrangedSubview(r.view);
            // Membership of this list, or of allSmallLabels_, decides the font size and text
            // colour that updateDefaultUI gives a label. A label in neither keeps its defaults.
            owner.allLargeLabels_.push_back(r.label);
        }

        // Credits: the line and its button.
        auto credit = ui::make<ui::Label>();
        // The joining pattern is looked up as well as the two words, so a translation can change
        // the order or the "&". Capitalising comes last, on the finished line. This label only
        // carries the text to the credits row below and isn't placed on the screen.
        credit->setText(foundation::localizedCapitalized(foundation::formatString(
            foundation::T("%@ & %@"), {foundation::T("Designer"), foundation::T("Developer")})));
        auto creditBtn = ui::make<ui::Button>(ui::Button::Type::custom);
        creditBtn->setTitle(foundation::T("Credits"), ui::stateNormal);
        creditBtn->addTarget(act(&SettingsVC::creditsBtnTapped), ui::touchUpInside);
        // The title is empty because the text is set on the row's label afterwards; the identifier
        // is given, so none is derived from the empty title. With no control size the button keeps
        // the width its title needs.
        auto credits = SettingsRow::make(std::string(), creditBtn, {}, "CreditsRow");
        credits.label->setText(credit->text());
        stack->addArrangedSubview(credits.view);
        owner.allSmallLabels_.push_back(credits.label);

        // The designer's group: their site, their rocking social icon, and the maker's contact sheet.
        auto designerWeb = ui::make<ui::Button>(ui::Button::Type::custom);
        designerWeb->setTitle(foundation::T("Designer"), ui::stateNormal);
        designerWeb->addTarget(act(&SettingsVC::designerWebBtnTapped), ui::touchUpInside);
        // The icon's state is shared by the host's closures below, which keep it alive for as long
        // as the host holds them.
        auto twitter = std::make_shared<TwitterIconView>(false, 50);
        // The content is a function of the current time, so each redraw shows the icon as it
        // stands at that moment. The appear callback reads the same clock, which keeps the two
        // times comparable.
        auto twitterHost = ui::make<DeclarativeHostView>(
            [twitter] { return twitter->body(foundation::Date::now().timeIntervalSinceReferenceDate); },
            ui::Size{50, 50});
        twitterHost->onAppear = [twitter] {
            twitter->appear(foundation::Date::now().timeIntervalSinceReferenceDate);
        };
        twitterHost->onTouchUp = [twitter](ui::Point, bool inside) {
            // A touch that starts on the icon but is released outside it counts as cancelled.
            if (inside) twitter->tap();
        };
        // Reports whether the icon is still rocking, so the host can tell when there is movement
        // to show.
        twitterHost->animating = [twitter] { return twitter->isRocking(); };
        auto contact = ui::make<ui::Button>(ui::Button::Type::custom);
        contact->addTarget(act(&SettingsVC::companyContactBtnTapped), ui::touchUpInside);
        // The designer's monogram over the group leads to their social profile.
        auto designerLogo = ui::make<ui::Button>(ui::Button::Type::custom);
        designerLogo->addTarget(act(&SettingsVC::designerTwtrBtnTapped), ui::touchUpInside);
        designerLogo->setAccessibilityIdentifier("DesignerLogoButton");
        designerLogo->setAccessibilityLabel(foundation::T("Designer"));
        auto designerImage = ui::make<ui::ImageView>();
        designerImage->setContentMode(ui::ContentMode::scaleAspectFit);
        // The image lies on top of its button, so it has to let touches through or it would take
        // the taps meant for the button.
        designerImage->setUserInteractionEnabled(false);
        addConstrained(*designerLogo, {designerImage});
        auto designerRow = ui::make<ui::View>();
        addConstrained(*designerRow, {designerLogo, designerWeb, twitterHost, contact});
        // The parts stack up to 6 + 36 + 8 + 50 = 100 points, which leaves 6 below to match the
        // gap at the top.
        auto designerHeight = designerRow->heightAnchor().constraintEqualToConstant(106);
        // Just below required, so that the stack can fold the row to nothing when it is hidden
        // without a conflict between constraints.
        designerHeight->setPriority(999);
        ui::LayoutConstraint::activate({
            designerHeight,
            designerLogo->topAnchor().constraintEqualTo(designerRow->topAnchor(), 6),
            designerLogo->centerXAnchor().constraintEqualTo(designerRow->centerXAnchor()),
            designerLogo->widthAnchor().constraintEqualToConstant(44),
            designerLogo->heightAnchor().constraintEqualToConstant(36),
            designerImage->centerXAnchor().constraintEqualTo(designerLogo->centerXAnchor()),
            designerImage->centerYAnchor().constraintEqualTo(designerLogo->centerYAnchor()),
            designerImage->widthAnchor().constraintEqualToConstant(28),
            designerImage->heightAnchor().constraintEqualToConstant(28),
            twitterHost->topAnchor().constraintEqualTo(designerLogo->bottomAnchor(), 8),
            twitterHost->centerXAnchor().constraintEqualTo(designerRow->centerXAnchor()),
            twitterHost->widthAnchor().constraintEqualToConstant(50),
            twitterHost->heightAnchor().constraintEqualToConstant(50),
            designerWeb->trailingAnchor().constraintEqualTo(twitterHost->leadingAnchor(), -24),
            designerWeb->centerYAnchor().constraintEqualTo(twitterHost->centerYAnchor()),
            contact->leadingAnchor().constraintEqualTo(twitterHost->trailingAnchor(), 24),
            contact->centerYAnchor().constraintEqualTo(twitterHost->centerYAnchor()),
            contact->widthAnchor().constraintEqualToConstant(30),
            contact->heightAnchor().constraintEqualToConstant(30),
        });
        stack->addArrangedSubview(designerRow);

        // Branding: the app icon (with its confetti) over the version, then the other apps.
        auto brand = ui::make<ui::View>();
        // The icon is built from the owner's own toIconView_, the object that viewDidLoad and
        // updateDefaultUI later set.
        auto icon = ui::make<ConfettiIconHostView>(ConfettiIconView::make(owner.toIconView_));
        auto other = ui::make<ui::Label>();
        other->setText(titleCapitalised("Other Apps"));
        auto version = ui::make<ui::Label>();
        version->setTextAlignment(graphics::TextAlignment::center);
        auto apps = std::make_shared<OtherAppsView>(60, 2, 14);
        // The held button, shared by the three closures: touch down sets it, touch up clears it
        // and the body draws it. Empty means that no button is held.
        auto pressed = std::make_shared<std::optional<int>>();
        // The colour scheme is pinned to light here, so these buttons don't follow the app's
        // theme.
        auto appsHost = ui::make<DeclarativeHostView>(
            [apps, pressed] { return apps->body(*pressed).colorScheme(declarative::ColorScheme::light); },
            ui::Size{ui::View::noIntrinsicMetric, 130});
        // The touch closures are stored in the host itself, so a strong pointer to it in them
        // would keep it alive for good.
        std::weak_ptr<DeclarativeHostView> weakApps = appsHost;
        appsHost->onTouchDown = [apps, pressed, weakApps](ui::Point p) {
            if (auto host = weakApps.lock()) *pressed = apps->buttonAt(p.x, host->bounds().width());
        };
        appsHost->onTouchUp = [apps, pressed, weakApps](ui::Point p, bool inside) {
            // The held button is copied and cleared before anything else, so the pressed look ends
            // even when the touch is released outside.
            const auto down = *pressed;
            pressed->reset();
            auto host = weakApps.lock();
            // The press and the release must fall on the same button. Pressing button 0 and
            // releasing on 1 opens nothing, and a press in the gap leaves `down` empty, so it
            // opens nothing either.
            if (host && inside && down && apps->buttonAt(p.x, host->bounds().width()) == down)
                apps->tap(*down);
        };
        // The app's icon beside its name.
        icon->setAccessibilityIdentifier("AppIconView");
        auto wordmark = ui::make<ui::ImageView>();
        wordmark->setContentMode(ui::ContentMode::scaleAspectFit);
        addConstrained(*brand, {icon, wordmark, other, version});
        // The icon and the wordmark are centred as a pair: 34 + 10 + 72 = 116 points wide, so the
        // pair starts 58 left of the centre and the icon's own centre lies 58 - 17 = 41 left of
        // it. Changing one of these widths means working out the 41 again.
        ui::LayoutConstraint::activate({
            icon->topAnchor().constraintEqualTo(brand->topAnchor(), 24),
            icon->centerXAnchor().constraintEqualTo(brand->centerXAnchor(), -41),
            icon->widthAnchor().constraintEqualToConstant(34),
            icon->heightAnchor().constraintEqualToConstant(34),
            wordmark->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 10),
            wordmark->centerYAnchor().constraintEqualTo(icon->centerYAnchor()),
            wordmark->widthAnchor().constraintEqualToConstant(72),
            wordmark->heightAnchor().constraintEqualToConstant(18),
            version->topAnchor().constraintEqualTo(icon->bottomAnchor(), 10),
            version->centerXAnchor().constraintEqualTo(brand->centerXAnchor()),
            other->topAnchor().constraintEqualTo(version->bottomAnchor(), 20),
            other->leadingAnchor().constraintEqualTo(brand->leadingAnchor(), 20),
        });
        // The icon, the version and the title: 24 + 34 + 10 + 16 + 20 + 22 + 4 points.
        auto brandHeight = brand->heightAnchor().constraintEqualToConstant(130);
        brandHeight->setPriority(999);
        brandHeight->setActive(true);
        stack->addArrangedSubview(brand);
        // The same 130 points as the host's own content height above; the two have to be changed
        // together.
        auto appsHeight = appsHost->heightAnchor().constraintEqualToConstant(130);
        appsHeight->setPriority(999);
        appsHeight->setActive(true);
        stack->addArrangedSubview(appsHost);
        owner.allSmallLabels_.push_back(version);
        owner.allLargeLabels_.push_back(other);
        owner.companyContactBtn_ = contact;
        owner.designerImageView_ = designerImage;
        owner.quondelWrdmarkImageView_ = wordmark;
        owner.designerWebBtn_ = designerWeb;
        owner.twitterIconView_ = twitter;
        owner.otherAppsView_ = apps;
        // The cast gives null if the controller doesn't implement the delegate interface, and
        // scrolling would then go unreported.
        scroll->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(owner.selfController()));

        // From here the finished views are handed to the owner. What is looked up later, such as
        // stackView_ and designerWebBtn_, is held weakly: the view tree owns the views, and users
        // of those fields must lock them and check for null.
        owner.soundSwitch_ = sound;
        owner.statusBarSwitch_ = status;
        owner.allUISwitch_ = {sound, status};
        owner.colorBtn_ = color;
        owner.creditBtn_ = creditBtn;
        owner.creditLabel_ = credits.label;
        owner.verLabel_ = version;
        owner.otherAppLabel_ = other;
        owner.scrollView_ = scroll;
        owner.stackView_ = stack;
        owner.applePencilRow_ = pencil.view;
        owner.iconView_ = icon;
        return root;
    }
};

SettingsVC::SettingsVC() : HKModalViewContoller("SettingsVC") {
    // Runs once, at the first construction. The name registered here has to match the one passed
    // to the base class above, since that is the link between the controller and its builder.
    static const bool registered = [] {
        ui::InterfaceFile::add<SettingsVC>("SettingsVC", &SettingsVCFile::build);
        return true;
    }();
    (void)registered;
}

// Created at the first call and kept from then on, so later visits reuse the same controller with
// the state it had. The two getters below work the same way.
const std::shared_ptr<ThemesVC>& SettingsVC::themeVC() {
    if (!themeVC_) themeVC_ = std::make_shared<ThemesVC>();
    return themeVC_;
}

const std::shared_ptr<MoreOptionVC>& SettingsVC::moreOptionVC() {
    if (!moreOptionVC_) moreOptionVC_ = std::make_shared<MoreOptionVC>();
    return moreOptionVC_;
}

const std::shared_ptr<KBReorderVC>& SettingsVC::kbReorderVC() {
    if (!kbReorderVC_) kbReorderVC_ = std::make_shared<KBReorderVC>();
    return kbReorderVC_;
}

void SettingsVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (topbarTitleLabel()) topbarTitleLabel()->setText(titleCapitalised("Settings"));
    const auto& app = store::AppVersion::shared();
    if (auto v = verLabel())
        v->setText(foundation::formatString(foundation::T("Version %@ (Build %@)"),
                                            {app.shortVersion(), app.buildVersion().value_or("")}));
    // Leaves 20 points free above the first row and 60 below the last, inside the scrolled area.
    if (auto s = scrollView()) s->setContentInset(ui::EdgeInsets{20, 0, 60, 0});
    updateDefaultUI();
    // Spoken names for accessibility. The help and close buttons show a symbol and have their
    // titles cleared by updateDefaultUI, so their labels are what describes them.
    if (topbarTitleLabel()) topbarTitleLabel()->setAccessibilityLabel(foundation::T("Settings"));
    if (auto s = soundSwitch()) s->setAccessibilityLabel(foundation::T("Enable Sound"));
    if (auto s = statusBarSwitch()) s->setAccessibilityLabel(foundation::T("Enable Statusbar"));
    if (auto help = topbarOtherBtn()) help->setAccessibilityLabel(foundation::T("Help"));
    if (auto close = topbarCloseBtn()) close->setAccessibilityLabel(foundation::T("Close"));
    // Hidden to start with; viewWillAppear decides whether the row is shown.
    if (auto row = applePencilOptionUIStackView()) row->setHidden(true);
    toIconView_->setCanonOnAppear(true);
}

void SettingsVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Read again at each appearance, because the theme can have been changed on a screen pushed
    // from this one.
    const auto tint = ThemeManager::tintColor();
    for (const auto& s : allUISwitch_) {
        s->setOnTintColor(tint);
        s->setTintColor(tint);
    }
    // Checked at each appearance as well, since the settings it depends on can change while the
    // screen is away.
    if (auto row = applePencilOptionUIStackView()) row->setHidden(!showsPencilRow());
}

void SettingsVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    // Half the height turns the square button into a circle: 26 points high gives a radius of 13.
    // It has to wait for layout, when the bounds are known.
    if (auto b = colorBtn()) b->layer().setCornerRadius(b->bounds().height() / 2);
    auto scroll = scrollView();
    auto stack = stackView_.lock();
    // The stack has no constraints to the scroll view, so its frame and the content size have to
    // be refreshed here whenever the layout changes.
    if (scroll && stack) SettingsRow::placeContent(*scroll, *stack);
}

// Applies whatever depends on the theme, the font scale or the stored switches. It can run many
// times on one screen, so each step has to replace the earlier result and not add to it.
void SettingsVC::updateDefaultUI() {
    auto& settings = UserDefaultsManager::shared();
    colourScrollIndicator(*scrollIndicator().made(), settings.themeModeSelected());
    const auto tint = ThemeManager::tintColor();
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    // A dark grey on the light theme and a light grey otherwise, used for the row titles and the
    // small labels alike.
    const auto text = light ? graphics::Color::white(0.33) : graphics::Color::white(0.67);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (auto help = topbarOtherBtn()) {
        help->setTitle(std::string(), ui::stateNormal);
        help->setImage(topBarSymbol("questionmark"), ui::stateNormal);
        help->setHidden(false);
        // The previous handler is removed first; otherwise each further call would add another,
        // and one tap would open help several times. A zero token means that none has been added
        // yet.
        if (helpToken_) help->removeTarget(helpToken_);
        std::weak_ptr<ui::ViewController> weak = selfController();
        helpToken_ = help->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<SettingsVC>(weak.lock())) s->helpBtnTapped();
            },
            ui::touchUpInside);
    }
    if (auto close = topbarCloseBtn()) {
        close->setTitle(std::string(), ui::stateNormal);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
    }
    HKModalViewContoller::updateDefaultUI();
    static const std::array<graphics::Color, 4> creditColours{
        graphics::Color::hsb(0.35, 0.54, 0.84), graphics::Color::hsb(0.6, 0.79, 0.96),
        graphics::Color::hsb(0.72, 0.69, 0.98), graphics::Color::hsb(0.96, 0.8, 0.96)};
    // One colour is drawn per call and shared by the credits button, the contact button and the
    // designer link, so they match but can change between calls. The result is used as an index
    // unchecked, so the 4 must stay equal to the array's size.
    const auto credits = creditColours[ConfettiRandom::shared().index(4)];
    if (auto b = creditBtn()) b->setTitleColor(credits, ui::stateNormal);
    if (auto b = companyContactBtn()) b->setImage(SettingsArt::moreRound(credits), ui::stateNormal);
    if (auto b = designerWebBtn_.lock()) {
        b->setTitleColor(credits, ui::stateNormal);
        b->setTitleFont(bodyFont(settings.fontScaleFactor() + 12, FontWeight::medium, FontWeight::semibold));
    }
    // The monogram and the wordmark in the colour that stands out from the screen's background
    // (the wordmark's light artwork is pale, made for the walkthrough's dark pages).
    const auto ink = contrastingTextColor(view()->backgroundColor().value_or(graphics::Color::black()));
    if (auto logo = designerImageView()) logo->setImage(tinted(SettingsArt::designerLogo(), ink));
    // If the bundle has no such image, the wordmark keeps what it showed before.
    if (auto mark = quondelWrdmarkImageView())
        if (auto art = WalkthroughBundle::image(settings.themeModeSelected() == 1 ? "quondel_wrdmrk_light"
                                                                                  : "quondel_wrdmrk_dark"))
            mark->setImage(tinted(*art, ink));
    toIconView_->setIsDarkInterface(settings.themeModeSelected() == 0);
    // The scale is added to the base sizes, not multiplied: a value of 2 gives 19 points for large
    // labels and 14 for small ones.
    const double scale = settings.fontScaleFactor();
    for (const auto& l : allLargeLabels_) {
        l->setFont(bodyFont(scale + 17, FontWeight::regular, FontWeight::medium));
        l->setTextColor(text);
    }
    for (const auto& l : allSmallLabels_) {
        l->setFont(bodyFont(scale + 12, FontWeight::regular, FontWeight::medium));
        l->setTextColor(text);
    }
    if (auto b = creditBtn()) b->setTitleFont(bodyFont(scale + 12, FontWeight::medium, FontWeight::semibold));
    if (auto b = colorBtn()) {
        b->setTitle(std::string(), ui::stateNormal);
        b->setBackgroundColor(tint);
    }
    for (const auto& b : chevrons_) {
        b->setTitle(std::string(), ui::stateNormal);
        b->setImage(topBarSymbol("chevron.forward"), ui::stateNormal);
    }
    // The preference stores "hidden" while the switch says "shown", hence the negation.
    if (auto s = statusBarSwitch()) s->setOn(!UserDefaultsManager::isStatusBarHidden());
    if (auto s = soundSwitch()) s->setOn(FeedbackManager::shared().soundEnabled());
}

void SettingsVC::soundValueChanged() {
    auto& feedback = FeedbackManager::shared();
    // Flips the stored state and doesn't read the switch, so the two agree as long as the switch
    // was set from that state, as updateDefaultUI does.
    feedback.setSoundEnabled(!feedback.soundEnabled());
    UserDefaultsManager::shared().appGroupDefaults().setBool(feedback.soundEnabled(), "Feedback.enabled");
    // Played after the change, so that it goes out under the new setting.
    feedback.play(16);
}

void SettingsVC::statusBarValueChanged() {
    FeedbackManager::shared().play(16);
    // Writes the opposite of the present state: if the bar is hidden now, false is stored and it
    // shows again. Like the sound switch, this relies on the switch having matched the preference
    // beforehand.
    UserDefaultsManager::shared().appGroupDefaults().setBool(!UserDefaultsManager::isStatusBarHidden(),
                                                             "isStatusBarHidden");
    updateTopBarLayout();
    std::weak_ptr<ui::ViewController> weak = selfController();
    ui::View::animate(0.3, [weak] {
        if (auto s = weak.lock()) {
            s->setNeedsStatusBarAppearanceUpdate();
            // Laying out inside the animation block makes pending layout changes move over the 0.3
            // seconds instead of jumping.
            s->view()->layoutIfNeeded();
        }
    });
}

void SettingsVC::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller nothing is pushed, though the feedback below still plays.
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
    FeedbackManager::shared().play(8);
}

void SettingsVC::colorBtnTapped() {
    push(themeVC());
}

void SettingsVC::moreOptionBtnTapped() {
    // This screen is kept between visits, so one already loaded is refreshed to pick up changes of
    // theme or font scale. One not yet loaded is left alone, as there are no views to update.
    // reorderBtnTapped follows the same rule.
    if (moreOptionVC()->isViewLoaded()) moreOptionVC()->updateDefaultUI();
    push(moreOptionVC());
}

void SettingsVC::reorderBtnTapped() {
    if (kbReorderVC()->isViewLoaded()) kbReorderVC()->updateDefaultUI();
    push(kbReorderVC());
}

void SettingsVC::applePencilBtnTapped() {
    // Unlike the screens above, this list is made anew for each visit. Its mode is set before the
    // data is loaded, so that the load finds the right mode in place.
    auto list = std::make_shared<TableVC>();
    list->setTableMode(TableMode::applePencilOption);
    list->loadTableData();
    push(list);
}

ScrollIndicatorDriver& SettingsVC::scrollIndicator() {
    // The driver is given the current scroll view and container at each call before it is
    // returned, so callers should come through here and not use driver_ directly. updateDefaultUI
    // relies on this when it dereferences made() straight afterwards.
    driver_.indicator(scrollView(), mainContainerView());
    return driver_;
}

bool SettingsVC::showsPencilRow() {
    // The three conditions must hold together: on a pad with pencil interaction enabled, the row
    // still stays hidden until the pencil has been customised.
    return ui::PencilInteraction().isEnabled && isPadIdiom() &&
           UserDefaultsManager::isApplePencilCustomised();
}
