/*
 * Builds the gallery's sample screens and the table that finds them by name. A column page
 * inherits its scaffold from Page, which sets up the column, calls the subclass's build and then
 * paints the background; build fills the column through add, mostly with items wrapped to a fixed
 * size. The banner page does its own layout instead, with child controllers. The lookup at the end
 * joins these pages with the presented ones, and a factory makes a new controller when it is
 * called.
 */
#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/HKGlowingLabel.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "app/interface-kit/HKViewController.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/InterfaceKitBundle.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/interface-kit/KTApplePencilView.hpp"
#include "app/interface-kit/KTBorderView.hpp"
#include "app/interface-kit/KTGradientView.hpp"
#include "app/interface-kit/KTLoadingView.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/interface-kit/gallery/Gallery.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"

namespace gallery {
namespace {

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;
using graphics::Rect;
using graphics::Size;

// A fixed-size item of a page's column (stacks size their items by their intrinsic size).
class Box : public ui::View {
  public:
    // The size is given twice: as the starting frame and as the intrinsic size that a stack reads
    // later.
    explicit Box(Size size) : ui::View(Rect{{0, 0}, size}), size_(size) {}
    Size intrinsicContentSize() const override { return size_; }

  private:
    Size size_;
};

// Wraps a view in a box of fixed size, so that a view without a useful intrinsic size can stand in
// a stack. The view first gets exactly the box's size and then a flexible width and height; with
// no margins between them, it goes on filling the box if the stack resizes it.
std::shared_ptr<ui::View> sized(std::shared_ptr<ui::View> view, double width, double height) {
    auto box = ui::make<Box>(Size{width, height});
    view->setFrame(Rect{0, 0, width, height});
    view->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    box->addSubview(std::move(view));
    return box;
}

std::shared_ptr<ui::Label> heading(const std::string& text) {
    auto label = ui::make<ui::Label>();
    label->setText(text);
    label->setFont(ThemeManager::semiboldFont(13));
    label->setTextColor(ThemeManager::secondaryTextColor());
    return label;
}

// Puts items side by side, centred on a common middle line, so a 30-point item next to a 56-point
// one sits 13 points below its top.
std::shared_ptr<ui::StackView> row(std::vector<std::shared_ptr<ui::View>> items, double spacing = 10) {
    auto stack = ui::make<ui::StackView>(std::move(items));
    stack->setSpacing(spacing);
    stack->setAlignment(ui::StackView::Alignment::center);
    return stack;
}

// A page: a column of items at the top of the safe area, in the theme's base colour.
class Page : public ui::ViewController, public ThemeRefreshing {
  public:
    // The column must exist and be in the view before build runs, because add puts items straight
    // into it.
    void viewDidLoad() override {
        column_ = ui::make<ui::StackView>();
        column_->setAxis(ui::StackView::Axis::vertical);
        column_->setSpacing(12);
        column_->setAlignment(ui::StackView::Alignment::leading);
        view()->addSubview(column_);
        column_->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutGuide& safe = view()->safeAreaLayoutGuide();
        // Only the leading and top edges are pinned; the items decide how wide and high the column
        // becomes.
        ui::LayoutConstraint::activate({column_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 10),
                                        column_->topAnchor().constraintEqualTo(safe.topAnchor(), 10)});
        build();
        updateDefaultUI();
    }
    // Calls the default body by name: sending the message with the free updateDefaultUI would find
    // this override again and never return.
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }
    void add(std::shared_ptr<ui::View> item) { column_->addArrangedSubview(std::move(item)); }

  protected:
    virtual void build() = 0;

  private:
    std::shared_ptr<ui::StackView> column_;
};

// Draws into a square canvas of the given side. The closure is used during this call only, so
// callers may capture their locals by reference.
graphics::Image shapeImage(double side, const std::function<void(graphics::GraphicsContext&)>& draw) {
    return graphics::ImageRenderer(Size{side, side}, 3).image(draw);
}

// Samples of labels, bars, gradients, icons, a button and the scroll indicator. The colours are
// read from the theme while build runs, and the inherited refresh repaints the page's background
// alone.
class LabelsPage : public Page {
    void build() override {
        const Color ink = ThemeManager::contrastTextColor();
        add(heading("HKLabelWithShrinkingText"));
        auto amount = ui::make<HKLabelWithShrinkingText>();
        amount->setResultAsDouble(1234.56);
        add(sized(amount, 290, 46));

        add(heading("HKLabelWithTextInsets · HKGlowingLabel"));
        auto inset = ui::make<HKLabelWithTextInsets>();
        inset->setText("Private");
        inset->setTextColor(ink);
        inset->setFont(ThemeManager::semiboldFont(15));
        inset->setTextInsets({4, 12, 4, 12});
        inset->setBackgroundColor(ThemeManager::tintColor().withAlphaComponent(0.25));
        inset->layer().setCornerRadius(8);
        inset->setClipsToBounds(true);
        auto glow = ui::make<HKGlowingLabel>();
        glow->setText("42");
        glow->setFont(Font::systemFont(30, FontWeight::bold));
        glow->setTextColor(ink);
        glow->setGlowSize(10);
        glow->setTextAlignment(graphics::TextAlignment::center);
        // The width is asked for only now, because text, font and insets all had to be set for it
        // to count them.
        add(row({sized(inset, inset->intrinsicContentSize().width, 30), sized(glow, 90, 56)}));

        add(heading("KTBorderView · KTGradientView"));
        // The title is a plain subview placed by its frame, 12 points from the left and as high as
        // the bar, so it needs no constraints.
        auto border = ui::make<KTBorderView>(Rect{0, 0, 290, 44});
        border->updateColors(ThemeManager::elevatedBackgroundColor());
        auto borderTitle = ui::make<ui::Label>(Rect{12, 0, 200, 44});
        borderTitle->setText("Top bar");
        borderTitle->setTextColor(ink);
        borderTitle->setFont(ThemeManager::semiboldFont(16));
        border->addSubview(borderTitle);
        add(sized(border, 290, 44));
        auto gradient = ui::make<KTGradientView>();
        gradient->setGradientColors(
            {ThemeManager::tintColor(), ThemeManager::accentColor().withAlphaComponent(0.2)});
        gradient->updateGradientColors();
        // Start and end lie at half height on the left and right edges, in units of the layer's
        // size, so the colours run horizontally.
        gradient->gradientBGLayer()->setStartPoint({0, 0.5});
        gradient->gradientBGLayer()->setEndPoint({1, 0.5});
        add(sized(gradient, 290, 28));

        add(heading("Drawn icons and kit images"));
        const Color tint = ThemeManager::tintColor(), other = ThemeManager::accentColor();
        std::vector<std::shared_ptr<ui::View>> icons;
        // Collects the images in icons, each in a square box; the row is made from the list only
        // after the last one has been added.
        auto icon = [&](graphics::Image image, double side) {
            auto v = ui::make<ui::ImageView>(image);
            icons.push_back(sized(v, side, side));
        };
        icon(shapeImage(24, [&](auto& ctx) { drawCheckmark(ctx, tint, Rect{0, 0, 24, 24}); }), 24);
        icon(shapeImage(24, [&](auto& ctx) { drawPlus(ctx, tint, Rect{0, 0, 24, 24}); }), 24);
        icon(shapeImage(24, [&](auto& ctx) { drawLeftChevron(ctx, tint, Rect{0, 0, 24, 24}); }), 24);
        icon(shapeImage(24, [&](auto& ctx) { drawRightChevron(ctx, tint, Rect{0, 0, 24, 24}); }), 24);
        icon(shapeImage(44, [&](auto& ctx) { drawSwapArcs(ctx, tint, other, 44, 44, 1.5); }), 44);
        // A name without an image, or an image that cannot be tinted, is left out of the row, and
        // the others still show. The box takes its size from the tinted image.
        for (const char* name : {"drag_indicator", "beta", "expand"})
            if (auto image = InterfaceKitBundle::image(name))
                if (auto t = tinted(*image, ink))
                    icons.push_back(sized(ui::make<ui::ImageView>(*t), t->width(), t->height()));
        add(row(icons));

        add(heading("KT3DTouchButton · KTWatchScrollIndicator"));
        auto button = ui::make<KT3DTouchButton>();
        button->setTitle("Convert", ui::stateNormal);
        button->setTitleColor(Color{1, 1, 1, 1}, ui::stateNormal);
        button->setBackgroundColor(tint);
        button->layer().setCornerRadius(10);
        // The indicator needs a container that does not scroll, so a plain view holds both it and
        // the scroll view; inside the scroll view it would move away with the content.
        auto list = ui::make<ui::View>();
        auto scroll = ui::make<ui::ScrollView>(Rect{0, 0, 160, 120});
        scroll->setContentSize({160, 480});
        scroll->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
        list->addSubview(scroll);
        auto indicator = KTWatchScrollIndicator::make();
        // With an offset of 8 and no top inset, the 100-point track covers 8 to 108 of the
        // 120-point view.
        indicator->attach(scroll, *list, 8, 6);
        // The offset has to be set before the indicator reads it. With no insets the progress is
        // 120 / (480 − 120) = 1/3, the thumb is 20 high and its top lies at 80 / 3, about 26.7.
        scroll->setContentOffset({0, 120});
        // No scroll-view delegate is set on this page, so the update is called by hand.
        indicator->scrollViewDidScroll();
        // The indicator is created with alpha 0 and would stay invisible without this.
        indicator->setAlpha(1);
        indicator_ = indicator;
        add(row({sized(button, 110, 44), sized(list, 160, 120)}));
    }
    std::shared_ptr<KTWatchScrollIndicator> indicator_;
};

// Shows four loading styles side by side, each animating on a tile of its own.
class LoadingPage : public Page {
    void build() override {
        std::vector<std::shared_ptr<ui::View>> items;
        for (LoadingStyle style :
             {LoadingStyle::submit, LoadingStyle::walk, LoadingStyle::bouncy, LoadingStyle::zhihu}) {
            auto tile = ui::make<ui::View>(Rect{0, 0, 64, 64});
            tile->setBackgroundColor(ThemeManager::tintColor());
            tile->layer().setCornerRadius(12);
            // A margin of 12 on both sides centres the 40-point loader in the 64-point tile (12 +
            // 40 + 12), which agrees with the centre constraints below.
            auto loading = ui::make<KTLoadingView>(Rect{12, 12, 40, 40});
            // The style is chosen before setupLoading and the animation started after it, so setup
            // already knows what to build.
            loading->setLoadingStyle(style);
            // The loader joins the tile before the centre constraints become active, since those
            // connect the two views.
            tile->addSubview(loading);
            loading->setupLoading();
            loading->centerXAnchor().constraintEqualTo(tile->centerXAnchor())->setActive(true);
            loading->centerYAnchor().constraintEqualTo(tile->centerYAnchor())->setActive(true);
            loading->startLoading();
            items.push_back(sized(tile, 64, 64));
            loaders_.push_back(loading);
        }
        add(heading("KTLoadingView: submit · walk · bouncy · zhihu"));
        add(row(items, 14));
    }
    std::vector<std::shared_ptr<KTLoadingView>> loaders_;
};

// Three banners, one of each kind, each in a screen of its own.
class BannerPage : public ui::ViewController, public ThemeRefreshing {
  public:
    void viewDidLoad() override {
        // The optional flag gives three kinds of banner: false, true and no value.
        const std::pair<const char*, std::optional<bool>> kinds[] = {
            {"Bookmark added", false}, {"Error", true}, {"Totals by Output", std::nullopt}};
        for (const auto& [text, kind] : kinds) {
            auto screen = std::make_shared<HKViewController>();
            // The usual containment order: the child joins the controller, its view joins the
            // hierarchy, and then it is told that the move is complete.
            addChild(screen);
            view()->addSubview(screen->view());
            screen->didMoveToParent(this);
            // The screens overlap, and a later one covers those before it; an opaque background
            // would hide their banners.
            screen->view()->setBackgroundColor(Color{0, 0, 0, 0});
            screen->showMessage(text, kind, false, false);
            screens_.push_back(screen);
        }
        // Comes after the loop, because the refresh goes through screens_ and would find nothing
        // to update before.
        updateDefaultUI();
    }
    void viewDidLayoutSubviews() override {
        // Stacked: each screen's banner sits at the bottom of its third of the view.
        const Rect b = view()->bounds();
        // The bottom safe area is taken off first, so the last banner stays above it. Each frame
        // starts at the top and only the height grows: a view 930 high with a bottom inset of 30
        // gives heights of 300, 600 and 900.
        const double third = (b.height() - view()->safeAreaInsets().bottom) / 3;
        for (std::size_t i = 0; i < screens_.size(); ++i)
            screens_[i]->view()->setFrame(Rect{0, 0, b.width(), third * static_cast<double>(i + 1)});
    }
    // The page's background changes first, then the banners lying over it refresh their blur.
    void updateDefaultUI() override {
        defaultUpdateDefaultUI(*this);
        for (auto& s : screens_)
            s->messageBanner().refreshBlur();
    }

  private:
    std::vector<std::shared_ptr<HKViewController>> screens_;
};

class PencilPage : public Page {
    void build() override {
        add(heading("KTApplePencilView"));
        auto prompt = KTApplePencilView::make();
        // A fixed white, so this sample keeps its background in either theme.
        prompt->setBackgroundColor(Color{1, 1, 1, 1});
        add(sized(prompt, 250, 52));
        prompt_ = prompt;
    }
    std::shared_ptr<KTApplePencilView> prompt_;
};

} // namespace

// Both tables are built once, at the first call, and live until the program ends, so the returned
// reference stays valid. presentedPages must not call this function: it runs while the second
// table is being initialised, and entering that initialisation again is undefined.
const std::map<std::string, PageFactory>& pages() {
    static const std::map<std::string, PageFactory> all = {
        {"labels", [] { return std::make_shared<LabelsPage>(); }},
        {"loading", [] { return std::make_shared<LoadingPage>(); }},
        {"banner", [] { return std::make_shared<BannerPage>(); }},
        {"pencil", [] { return std::make_shared<PencilPage>(); }},
    };
    static const std::map<std::string, PageFactory> every = [] {
        auto merged = all;
        // On a name present in both tables, insert keeps the entry already there, so a page of
        // this file wins over a presented one.
        merged.insert(presentedPages().begin(), presentedPages().end());
        return merged;
    }();
    return every;
}

} // namespace gallery
