/*
 * Shows a blurred panel with a question and two buttons, and hands each tap to the delegate. A
 * view is created through make, which runs the setup that adds the blur, loads the content from an
 * interface registered here and pins both to the edges. The content builder stores its parts in
 * the owner, and each layout pass then rounds the corners and colours the button titles.
 */
#include "app/interface-kit/KTApplePencilView.hpp"

#include <algorithm>

#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"

std::shared_ptr<KTApplePencilView> KTApplePencilView::make(ui::Rect frame) {
    std::shared_ptr<KTApplePencilView> view(new KTApplePencilView(frame));
    // Runs only once a shared pointer owns the view, because buildInterface takes a weak pointer
    // to it through self.
    view->setup();
    return view;
}

void KTApplePencilView::setup() {
    effectView_ = ui::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::extraLight);
    layer().setShadowOpacity(0.25);
    layer().setShadowRadius(25);
    layer().setShadowColor(graphics::Color::black());
    layer().setShadowOffset(ui::Size{0, 10});
    layer().setBorderWidth(0.5);
    layer().setBorderColor(graphics::Color::white(2.0 / 3, 0.2));
    // Added before the content, so the blur lies behind it.
    addSubview(effectView_);
    pinEdges(*effectView_, *this);

    // A function's static is initialised once, so the first view registers the interface and later
    // ones reuse it. This has to precede the load below.
    static const bool registered = [] {
        ui::InterfaceFile::add<KTApplePencilView>("KTApplePencilView", &KTApplePencilView::buildInterface);
        return true;
    }();
    (void)registered;
    contentView_ = ui::InterfaceFile::load("KTApplePencilView", *this);
    if (contentView_) {
        addSubview(contentView_);
        pinEdges(*contentView_, *this);
        // The content covers the whole blur, so a filled background here would hide it.
        contentView_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    }
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
}

std::shared_ptr<ui::View> KTApplePencilView::buildInterface(KTApplePencilView& owner) {
    auto root = ui::make<ui::View>();
    auto title = ui::make<ui::Label>();
    title->setText(foundation::T("Double-tap action?"));
    title->setFont(graphics::Font::systemFont(14, graphics::FontWeight::semibold));
    title->setAdjustsFontSizeToFitWidth(true);
    // A long translation may shrink from 14 to 9.8 points before it no longer fits.
    title->setMinimumScaleFactor(0.7);
    auto button = [](const char* text, const char* identifier) {
        auto b = ui::make<ui::Button>(ui::Button::Type::system);
        b->setTitle(foundation::T(text), ui::stateNormal);
        b->setTitleFont(graphics::Font::systemFont(14, graphics::FontWeight::medium));
        b->setAccessibilityIdentifier(identifier);
        return b;
    };
    auto cancel = button("Later", "pencilCancelButton");
    auto enable = button("Choose", "pencilEnableButton");
    // The view holds the buttons and they hold their targets, so a strong pointer here would close
    // a cycle.
    std::weak_ptr<KTApplePencilView> weak = owner.self<KTApplePencilView>();
    cancel->addTarget(
        [weak](ui::Control&) {
            if (auto v = weak.lock()) v->cancelBtnTapped();
        },
        ui::touchUpInside);
    enable->addTarget(
        [weak](ui::Control&) {
            if (auto v = weak.lock()) v->enableBtnTapped();
        },
        ui::touchUpInside);
    auto buttons = ui::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{cancel, enable});
    buttons->setSpacing(4);
    buttons->setDistribution(ui::StackView::Distribution::fillEqually);
    auto container = ui::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{title, buttons});
    container->setSpacing(8);
    container->setAlignment(ui::StackView::Alignment::center);
    root->addSubview(container);
    pinEdges(*container, *root, graphics::EdgeInsets{4, 18, 4, 12});
    owner.titleLabel_ = title;
    owner.cancelButton_ = cancel;
    owner.enableButton_ = enable;
    owner.buttonStackView_ = buttons;
    owner.containerStackView_ = container;
    return root;
}

void KTApplePencilView::enableBtnTapped() {
    auto d = delegate();
    // A delegate may be absent or not take this operation; the tap then does nothing.
    if (d && d->respondsTo(KTApplePencilViewDelegate::Op::apDoubleTapEnable)) d->apDoubleTapEnable();
}

void KTApplePencilView::cancelBtnTapped() {
    auto d = delegate();
    if (d && d->respondsTo(KTApplePencilViewDelegate::Op::apCancel)) d->apCancel();
}

void KTApplePencilView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The ends are half circles up to a height of 52: a height of 40 gives 20, one of 80 stays at
    // 26.
    const double radius = std::min(bounds().height() / 2, 26.0);
    layer().setCornerRadius(radius);
    // The view's own layer carries the shadow, which clipping would cut off, so the blur is
    // rounded and clipped by itself.
    effectView_->layer().setCornerRadius(radius);
    effectView_->setClipsToBounds(true);
    // Read at each layout pass, so a changed tint shows after the next one.
    const graphics::Color title = darker(ThemeManager::tintColor());
    for (const auto& b : {enableButton(), cancelButton()})
        if (b) b->setTitleColor(title, ui::stateNormal);
}
