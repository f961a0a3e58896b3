// The popups of the four function keys, rebuilt from the settings on every call, their switches
// and their drawn images.
#include <variant>

#include "app/converter/KTKeyboardView.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "app/quick-actions/QuickActionCode.hpp"
#include "app/quick-actions/QuickActionDisplay.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/View.hpp"

using foundation::T;
using graphics::Color;
using graphics::Image;

namespace {

// These limits count stored codes, not items shown. The "More" item comes on top, so the custom
// actions and view popups hold at most five items and the equal key's popup at most four. A code
// that yields no item still uses up its position.
constexpr std::size_t quickActionPositions = 4;
constexpr std::size_t windowPositions = 4;
constexpr std::size_t bookmarkPositions = 3;

// Translates first and capitalises afterwards, so the lookup sees the key exactly as written, as
// with the lower-case "add bookmark".
std::string cap(std::string_view key) {
    return foundation::localizedCapitalized(T(key));
}

// "Open Cash Denominations": the phrase made of "Open %@" and the screen's name is looked up once
// more (a language may word the whole phrase otherwise), then capitalised.
std::string openHint(std::string_view screen) {
    // The screen name must be passed as an untranslated key: it is looked up by itself, put into
    // the translated "Open %@", and the finished phrase is then looked up as a key of its own.
    return foundation::localizedCapitalized(T(foundation::formatString(T("Open %@"), {T(screen)})));
}

// The size is a base value that is scaled with the body text metrics, so drawn symbols follow the
// user's text size. Bold text raises the weight from regular to medium.
graphics::Font itemFont(double size) {
    return graphics::Font::systemFont(graphics::FontMetrics::body().scaledValue(size),
                                      graphics::isBoldTextEnabled() ? graphics::FontWeight::medium
                                                                    : graphics::FontWeight::regular);
}

// The background of a drawn face, at twice the icon's size so that the symbols' fonts fit in it.
std::optional<Image> faceBackground(const char* name) {
    // Gives no image when the icon is missing, and the callers pass that on instead of drawing on
    // nothing. An icon of 40 by 40 would come back as 80 by 80.
    auto base = KeypadIcons::named(QuickActionDisplay::iconName(name, ThemeManager::fontMode()));
    if (!base) return std::nullopt;
    return KeypadImages::resized(*base, {base->width() * 2, base->height() * 2});
}

} // namespace

std::shared_ptr<KTQuickActionView> KTKeyboardView::item(const std::string& icon,
                                                        std::optional<std::string> hint,
                                                        KTQuickActionView::Action action) {
    // The icon is chosen for the font mode in force at this moment. An existing item keeps its
    // image when the mode changes, until the popups are built again.
    auto image = KeypadIcons::named(QuickActionDisplay::iconName(icon, ThemeManager::fontMode()));
    auto made = KTQuickActionView::initWithImage(std::move(image), std::move(action));
    made->setHintString(std::move(hint));
    return made;
}

// Needs the keys and the stack from buildInterface. The old items are removed before the four
// setup methods run, because those only add; without the removal a second call would show the
// items twice. Items are new objects after each call, so the toggle members set along the way
// point to the latest ones.
void KTKeyboardView::setupPopups() {
    for (const auto& key : {a_settingsBtn_, a_quickActionBtn_, a_functionBtn_, a_equaltoBtn_}) {
        key->setTargetForPopup(selfView());
        key->setDimmingView(contentStackView_);
        key->setIsPopupDisabled(false);
        key->removeAllAction();
    }
    setupSettingsPopup();
    setupCustomActionsPopup();
    setupViewPopup();
    setupEqualKeyPopup();
}

void KTKeyboardView::setupSettingsPopup() {
    // Actions hold the keypad weakly. The keypad owns the toggle items and the items own their
    // actions, so a strong pointer here would form a cycle and the keypad would never be
    // destroyed.
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    // Turns a member function without arguments into an item action. The keypad is locked for the
    // length of the call, and a tap after its destruction does nothing.
    auto run = [weak](void (KTKeyboardView::*method)()) {
        return [weak, method](KTQuickActionView&) {
            if (auto keypad = weak.lock()) (keypad.get()->*method)();
        };
    };
    auto open = item("k_more", openHint("Settings"), [weak](KTQuickActionView& sender) {
        auto keypad = weak.lock();
        if (!keypad) return;
        // The sender is the tapped item itself, not the settings key; the "More" items of the
        // other popups pass their key instead.
        auto senderView = std::static_pointer_cast<ui::View>(sender.selfView());
        keypad->send(Op::kbSettingsBtnTappedWithSender,
                     [&](auto& d) { d.kbSettingsBtnTappedWithSender(senderView); });
    });
    a_settingsBtn_->addAction(open);

    themeToggleAction_ = item("k_theme", cap("Toggle Dark/Light Mode"), run(&KTKeyboardView::toggleTheme));
    themeToggleAction_->setDisableHaptic(false);
    a_settingsBtn_->addAction(themeToggleAction_);

    const FontMode mode = ThemeManager::fontMode();
    // Both images are kept in members because toggleSound swaps them on the existing item without
    // rebuilding the popup.
    soundImage_ = KeypadIcons::named(QuickActionDisplay::iconName("k_sound", mode));
    soundDisableImage_ = KeypadIcons::named(QuickActionDisplay::iconName("k_sound_off", mode));
    const bool soundOn = FeedbackManager::shared().soundEnabled();
    // The item shows what a tap will lead to, not the current state: with sound on it carries the
    // "k_sound_off" image. toggleSound follows the same rule, and so do the haptic and rounding
    // items.
    soundToggleAction_ = KTQuickActionView::initWithImage(soundOn ? soundDisableImage_ : soundImage_,
                                                          run(&KTKeyboardView::toggleSound));
    soundToggleAction_->setHintString(cap("Toggle Sound/Mute Mode"));
    a_settingsBtn_->addAction(soundToggleAction_);

    hapticImage_ = KeypadIcons::named(QuickActionDisplay::iconName("k_haptic", mode));
    hapticDisableImage_ = KeypadIcons::named(QuickActionDisplay::iconName("k_haptic_off", mode));
    hapticToggleAction_ = KTQuickActionView::initWithImage(
        UserDefaultsManager::isHapticEnabled() ? hapticDisableImage_ : hapticImage_,
        run(&KTKeyboardView::toggleHaptic));
    hapticToggleAction_->setHintString(cap("Toggle Haptic"));
    a_settingsBtn_->addAction(hapticToggleAction_);
}

void KTKeyboardView::setupCustomActionsPopup() {
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    auto more = item("k_more", cap("More"), [weak](KTQuickActionView&) {
        // The inner lambda captures the locked keypad by reference, so it is valid only during
        // this call; send has to invoke it before returning and must not store it.
        if (auto keypad = weak.lock())
            keypad->send(Op::kbQuickActionBtnTappedWithSender,
                         [&](auto& d) { d.kbQuickActionBtnTappedWithSender(keypad->a_quickActionBtn_); });
    });
    more->setDisableHaptic(false);
    a_quickActionBtn_->addAction(more);
    // Items appear in the stored order. With five stored codes of which the second is not
    // recognised, the popup gets "More" and at most three others; the fifth code does not move up.
    const auto codes = UserDefaultsManager::shared().storedQuickActionOrder();
    for (std::size_t i = 0; i < codes.size() && i < quickActionPositions; ++i)
        addQuickActionItem(codes[i]);
}

// Adds one item for a stored code, or nothing when the code is not recognised or its fee text is
// not a number. The item is built from the settings as they are now, so a change of settings shows
// once the popups are set up again.
void KTKeyboardView::addQuickActionItem(const std::string& code) {
    const std::optional<QuickAction> action = QuickActionCode::recognise(code);
    if (!action) return;
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    // An item whose action sends one delegate message without arguments.
    auto message = [weak](Op op, void (KTKeyboardViewDelegate::*call)()) {
        return [weak, op, call](KTQuickActionView&) {
            // The call goes through a pointer to a virtual method, so it reaches the delegate's
            // override although the pointer names the base class.
            if (auto keypad = weak.lock()) keypad->send(op, [&](auto& d) { (d.*call)(); });
        };
    };
    // One branch per kind of action. The return type is spelled out because the branches return
    // different things, among them a null pointer, which means that no item is added.
    std::shared_ptr<KTQuickActionView> made = std::visit(
        [&](const auto& a) -> std::shared_ptr<KTQuickActionView> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, QuickActionTransactionFee>) {
                // A fee has three outcomes. Text that is not a number gives no item, a number that
                // is not applicable gives an item that only plays feedback, and an applicable fee
                // gives an item to include or remove it.
                if (!QuickActionCode::parseNumber(a.fee)) return nullptr;
                const auto fee = QuickActionCode::applicableFee(a.fee);
                if (!fee) {
                    // Kept as stored, shown as not applicable; it runs nothing.
                    auto refused = item(
                        "k_tax_add", QuickActionDisplay::of(code, QuickActionDisplayContext::current()).title,
                        [](KTQuickActionView&) { FeedbackManager::shared().play(3); });
                    return refused;
                }
                UserDefaultsManager& settings = UserDefaultsManager::shared();
                // Decided while the popup is built, from this item's fee, the tax switch and the
                // stored fee. The item stays an "Include" or a "Remove" until the next rebuild,
                // even if the settings change in between.
                const bool applied = QuickActionCode::isFeeApplied(
                    *fee, UserDefaultsManager::showTaxValue(),
                    settings.appGroupDefaults().doubleForKey(SettingsKey::taxValue));
                std::shared_ptr<KTQuickActionView> fees;
                if (applied) {
                    fees =
                        item("k_tax_sub", foundation::formatString(T("Remove %@ %@%"), {a.title, a.fee}),
                             message(Op::kbSubTransactionfee, &KTKeyboardViewDelegate::kbSubTransactionfee));
                } else {
                    // The fee switched on is this item's fee, not the one stored before.
                    const double value = *fee;
                    fees = item("k_tax_add", foundation::formatString(T("Include %@ %@%"), {a.title, a.fee}),
                                [weak, value](KTQuickActionView&) {
                                    auto keypad = weak.lock();
                                    if (!keypad) return;
                                    // Stored before the message goes out, so that a delegate which
                                    // reads the fee from the settings while handling it finds this
                                    // item's value.
                                    UserDefaultsManager::shared().appGroupDefaults().setDouble(
                                        value, SettingsKey::taxValue);
                                    keypad->send(Op::kbAddTransactionfee,
                                                 [](auto& d) { d.kbAddTransactionfee(); });
                                });
                    fees->setAccessibilityIdentifier("TaxButton");
                }
                fees->setDisableHaptic(false);
                return fees;
            } else if constexpr (std::is_same_v<A, QuickActionCustomRate>) {
                // Copied, because the parsed action is a local of this method and is gone by the
                // time the item is tapped.
                const std::string from = a.from, to = a.to, rate = a.rate;
                auto custom =
                    item("k_custom", QuickActionDisplay::customRateText(from, to, rate),
                         [weak, from, to, rate](KTQuickActionView&) {
                             auto keypad = weak.lock();
                             // The rate text is parsed on the tap, not when the item is built.
                             // Text that is not a number therefore still gives a visible item, but
                             // tapping it sends nothing.
                             const auto value = QuickActionCode::parseNumber(rate);
                             if (!keypad || !value) return;
                             // Upper-cased: the catalog and the rates know only upper-case codes.
                             const std::vector<std::string> pair = {QuickActionCode::upperCased(from),
                                                                    QuickActionCode::upperCased(to)};
                             keypad->send(Op::kbCustomRateWithCurrencyArray,
                                          [&](auto& d) { d.kbCustomRateWithCurrencyArray(pair, *value); });
                         });
                custom->setAccessibilityIdentifier("CustomRateButton");
                return custom;
            } else if constexpr (std::is_same_v<A, QuickActionCurrencyPair>) {
                // The codes are sent as stored; only the hint and the symbol lookup use upper-case
                // forms. A stored "usd" is sent as "usd" and reads "USD" in the hint.
                const std::vector<std::string> pair = {a.from, a.to};
                auto made = KTQuickActionView::initWithImage(
                    pairImage(a.from, a.to), [weak, pair](KTQuickActionView&) {
                        auto keypad = weak.lock();
                        if (!keypad) return;
                        keypad->send(Op::kbQuickCurrencyChangeWithCurrencyArray,
                                     [&](auto& d) { d.kbQuickCurrencyChangeWithCurrencyArray(pair); });
                        FeedbackManager::shared().play(0);
                    });
                made->setHintString(foundation::formatString(
                    T("%@ to %@"), {QuickActionCode::upperCased(a.from), QuickActionCode::upperCased(a.to)}));
                return made;
            } else if constexpr (std::is_same_v<A, QuickActionShare>) {
                return item("k_share", cap("Share"),
                            message(Op::kbShareBtnTapped, &KTKeyboardViewDelegate::kbShareBtnTapped));
            } else if constexpr (std::is_same_v<A, QuickActionCamera>) {
                auto camera = item("k_cam", cap("Camera"),
                                   message(Op::kbShowCamera, &KTKeyboardViewDelegate::kbShowCamera));
                camera->setAccessibilityIdentifier("CameraButton");
                return camera;
            } else if constexpr (std::is_same_v<A, QuickActionRoundingToggle>) {
                // Has to come first: it fills the two images between which the next statement
                // chooses, and which toggleCurrencyRounding uses later.
                makeRoundingFaces();
                roundToggleAction_ = KTQuickActionView::initWithImage(
                    UserDefaultsManager::isCurrencyRoundingEnabled() ? roundDisableImage_ : roundImage_,
                    [weak](KTQuickActionView&) {
                        if (auto keypad = weak.lock()) keypad->toggleCurrencyRounding();
                    });
                roundToggleAction_->setHintString(cap("Toggle Currency Rounding"));
                return roundToggleAction_;
            } else {
                // Reached by whatever kind is not named above. A new kind of action added to the
                // variant would land here without a compile error, so it needs its own branch.
                auto group = KTQuickActionView::initWithImage(
                    groupConversionImage(),
                    message(Op::kbConvertTogether, &KTKeyboardViewDelegate::kbConvertTogether));
                group->setAccessibilityIdentifier("sharePlayButton");
                return group;
            }
        },
        *action);
    if (made) a_quickActionBtn_->addAction(made);
}

void KTKeyboardView::setupViewPopup() {
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    using Call = void (KTKeyboardViewDelegate::*)(const KTKeyboardViewDelegate::Sender&);
    // Makes an action that sends the message with the view key as its sender, whichever item was
    // tapped. Op and method are passed separately and must name the same message, or respondsTo
    // would be asked about the wrong one.
    auto withViewKey = [weak](Op op, Call call) {
        return [weak, op, call](KTQuickActionView&) {
            if (auto keypad = weak.lock())
                keypad->send(op, [&](auto& d) { (d.*call)(keypad->a_functionBtn_); });
        };
    };
    auto more = item("k_more", cap("More"),
                     withViewKey(Op::kbMoreContentBtnTappedWithSender,
                                 &KTKeyboardViewDelegate::kbMoreContentBtnTappedWithSender));
    more->setDisableHaptic(false);
    a_functionBtn_->addAction(more);
    struct Entry {
        const char* code;
        const char* icon;
        std::string hint;
        Op op;
        Call call;
    };
    // Ties a stored code to its icon, hint and message. The order of the table has no effect on
    // the popup.
    const Entry entries[] = {
        {"his_chart", "k_graph", openHint("History Chart"), Op::kbGraphBtnTappedWithSender,
         &KTKeyboardViewDelegate::kbGraphBtnTappedWithSender},
        {"fav_currency", "k_fav", openHint("Currencies"), Op::kbOpenFavCurrencyBtnTappedWithSender,
         &KTKeyboardViewDelegate::kbOpenFavCurrencyBtnTappedWithSender},
        {"exchange_board", "k_cur_list", openHint("Exchange"), Op::kbExchangeBoardBtnTappedWithSender,
         &KTKeyboardViewDelegate::kbExchangeBoardBtnTappedWithSender},
        {"denominations", "k_denom", openHint("Cash denominations"),
         Op::kbOpenDenominationBtnTappedWithSender,
         &KTKeyboardViewDelegate::kbOpenDenominationBtnTappedWithSender},
        {"bookmarks_list", "k_bookmark_list", openHint("Bookmarks"), Op::kbOpenBookmarkBtnTappedWithSender,
         &KTKeyboardViewDelegate::kbOpenBookmarkBtnTappedWithSender}};
    const auto codes = UserDefaultsManager::shared().storedWindowOrder();
    // The outer loop runs over the stored codes, so they set the order: "exchange_board" before
    // "his_chart" puts the exchange item first. A code that matches no entry adds nothing, and a
    // code stored twice adds two items.
    for (std::size_t i = 0; i < codes.size() && i < windowPositions; ++i)
        for (const Entry& e : entries)
            if (codes[i] == e.code)
                a_functionBtn_->addAction(item(e.icon, e.hint, withViewKey(e.op, e.call)));
}

void KTKeyboardView::setupEqualKeyPopup() {
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    auto more = item("k_more", cap("More"), [weak](KTQuickActionView&) {
        if (auto keypad = weak.lock())
            keypad->send(Op::kbEqlToTappedWithSender,
                         [&](auto& d) { d.kbEqlToTappedWithSender(keypad->a_equaltoBtn_); });
    });
    more->setDisableHaptic(false);
    a_equaltoBtn_->addAction(more);
    // Same scheme as the other stored lists, with a limit of three; a code other than the three
    // compared below is skipped.
    const auto codes = UserDefaultsManager::shared().storedBookmarkFunctionOrder();
    for (std::size_t i = 0; i < codes.size() && i < bookmarkPositions; ++i) {
        const std::string& code = codes[i];
        if (code == "bookmarks_list") {
            a_equaltoBtn_->addAction(
                item("k_bookmark_list", cap("Open Bookmarks"), [weak](KTQuickActionView&) {
                    if (auto keypad = weak.lock())
                        keypad->send(Op::kbOpenBookmarkBtnTappedWithSender, [&](auto& d) {
                            // Passes the view key although the item sits on the equal key, so the
                            // delegate gets the same sender for this message from both popups.
                            d.kbOpenBookmarkBtnTappedWithSender(keypad->a_functionBtn_);
                        });
                }));
        } else if (code == "add_bookmark") {
            a_equaltoBtn_->addAction(item("k_bookmark_more", cap("add bookmark"), [weak](KTQuickActionView&) {
                if (auto keypad = weak.lock()) keypad->send(Op::kbBookmark, [](auto& d) { d.kbBookmark(); });
            }));
        } else if (code == "add_bookmark_title") {
            auto titled = item("k_add_bookmark", cap("Bookmark with title"), [weak](KTQuickActionView&) {
                if (auto keypad = weak.lock())
                    keypad->send(Op::kbBookmarkWithTitle, [](auto& d) { d.kbBookmarkWithTitle(); });
            });
            titled->setAccessibilityIdentifier("BookmarkWithTitleButton");
            a_equaltoBtn_->addAction(titled);
        }
    }
}

// Draws the two currency symbols on one background; without the background icon the item gets no
// image. The codes are upper-cased for the catalog lookup only.
std::optional<Image> KTKeyboardView::pairImage(const std::string& from, const std::string& to) const {
    auto base = faceBackground("k_bg_con");
    if (!base) return std::nullopt;
    const KTCurrencyManager& catalog = KTCurrencyManager::shared();
    const std::string first = catalog.getCurrencyObject(QuickActionCode::upperCased(from)).symbol;
    const std::string second = catalog.getCurrencyObject(QuickActionCode::upperCased(to)).symbol;
    const bool inputAtBottom = UserDefaultsManager::shared().isInputAtBottom();
    // The order of the symbols follows the screen layout. For a pair from USD to EUR the dollar
    // symbol is passed first when the input is at the bottom, and the euro symbol first otherwise.
    return imageWithText(inputAtBottom ? first : second, inputAtBottom ? second : first, *base,
                         ThemeManager::tintColor(), itemFont(28));
}

// Fills the on and off faces of the rounding item. Both show the symbol that the formatter gives
// for the output currency and differ only in the background. They are drawn once, so a new output
// currency shows only after the popups are rebuilt.
void KTKeyboardView::makeRoundingFaces() {
    foundation::NumberFormatter formatter;
    formatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
    formatter.setCurrencyCode(UserDefaultsManager::outputCurrencyCode());
    const std::string symbol = formatter.currencySymbol();
    auto face = [&](const char* background) -> std::optional<Image> {
        auto base = faceBackground(background);
        if (!base) return std::nullopt;
        return imageWithFittedText(symbol, *base, ThemeManager::tintColor(), itemFont(38));
    };
    roundImage_ = face("k_bg");
    roundDisableImage_ = face("k_bg_off");
}

std::optional<Image> KTKeyboardView::groupConversionImage() const {
    auto base = KeypadIcons::named(QuickActionDisplay::iconName("k_bg", ThemeManager::fontMode()));
    if (!base) return std::nullopt;
    // The canvas is 300 by 300 units at scale 1, and the icon is stretched over the whole of it.
    // The symbol takes half the side, 150 by 150, starting at x 75 and y 63.75. It is centred
    // across, while the vertical margins are 63.75 and 86.25, which puts it slightly off the
    // middle.
    const double side = 300;
    const Color tint = ThemeManager::tintColor();
    return graphics::ImageRenderer({side, side}, 1).image([&](graphics::GraphicsContext& ctx) {
        ctx.drawTinted(*base, {{0, 0}, {side, side}}, tint);
        ctx.drawSymbol("shareplay", {{side / 4, 0.85 * side / 4}, {side / 2, side / 2}}, tint);
    });
}

// MARK: switches

void KTKeyboardView::toggleTheme() {
    UserDefaultsManager& settings = UserDefaultsManager::shared();
    // Mode 1 becomes 0 and any other value becomes 1, so the result is one of these two whatever
    // was stored.
    settings.setThemeModeSelected(settings.themeModeSelected() == 1 ? 0 : 1);
    // A theme picked by hand ends following the system's dark mode. The flag is kept in two
    // stores, the app group's and the standard one, and both are cleared so that they agree.
    settings.appGroupDefaults().setBool(false, SettingsKey::followSystemDarkModeEnabled);
    settings.standardDefaults().setBool(false, SettingsKey::followSystemDarkModeEnabled);
    FeedbackManager::shared().play(11);
}

void KTKeyboardView::toggleHaptic() {
    // The new state is stored first and then used for the image, so the item and the setting
    // match. The item is missing until the popups have been set up, hence the check.
    const bool enabled = !UserDefaultsManager::isHapticEnabled();
    UserDefaultsManager::setIsHapticEnabled(enabled);
    if (hapticToggleAction_)
        hapticToggleAction_->setImage(enabled ? hapticDisableImage_ : hapticImage_, ui::stateNormal);
    FeedbackManager::shared().play(15);
}

void KTKeyboardView::toggleSound() {
    FeedbackManager& feedback = FeedbackManager::shared();
    const bool enabled = !feedback.soundEnabled();
    // The state lives in two places: the feedback manager for the running app and the app group
    // settings as the stored copy. Both get the same value, since changing just one would leave
    // them contradicting each other.
    feedback.setSoundEnabled(enabled);
    UserDefaultsManager::shared().appGroupDefaults().setBool(enabled, SettingsKey::feedbackEnabled);
    if (soundToggleAction_)
        soundToggleAction_->setImage(enabled ? soundDisableImage_ : soundImage_, ui::stateNormal);
    // Requested after the switch, so the manager already has the new sound state when this
    // feedback is played.
    feedback.play(15);
}

void KTKeyboardView::toggleCurrencyRounding() {
    const bool enabled = !UserDefaultsManager::isCurrencyRoundingEnabled();
    UserDefaultsManager::setIsCurrencyRoundingEnabled(enabled);
    UserDefaultsManager& settings = UserDefaultsManager::shared();
    // The theme mode is written back with the value it already has; whatever follows from this
    // line comes from the setter being called, not from a different mode.
    settings.setThemeModeSelected(settings.themeModeSelected());
    // The item exists only if the rounding action was among the stored codes when the popup was
    // built, so the pointer can be null here.
    if (roundToggleAction_)
        roundToggleAction_->setImage(enabled ? roundDisableImage_ : roundImage_, ui::stateNormal);
    FeedbackManager::shared().play(0);
}
