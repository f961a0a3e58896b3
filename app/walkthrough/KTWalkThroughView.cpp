/*
 * Builds a paged overlay in two stages and keeps its pager, page indicator and skip button in
 * step. The static factory creates the fixed view tree, then the caller fills the public lists,
 * and show adds the constraints that depend on the host and the header, reloads the pager and
 * fades the host in. Cells are filled on demand from the lists, with the number of titles as the
 * page count. Scroll callbacks turn the pager's offset into a page number, which drives the
 * indicator and the button's title. A tap on the button fades the view out, detaches it and hands
 * the news to the delegate once.
 */
#include "app/walkthrough/KTWalkThroughView.hpp"

#include <cmath>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/walkthrough/WalkThroughPageCell.hpp"
#include "app/walkthrough/WalkthroughBundle.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Screen.hpp"

namespace {

// A one-point image of the near-black colour at `alpha`, at the screen's scale.
graphics::Image dot(double alpha) {
    return graphics::ImageRenderer(graphics::Size{1, 1}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.setFillColor(graphics::Color::hsb(0, 0, 0.025, alpha));
            ctx.fill(graphics::Rect{0, 0, 1, 1});
        });
}

} // namespace

// Construction takes two steps because setupViews calls shared_from_this, which needs a shared_ptr
// to own the view already. A view built through the constructor alone has no container or pager
// yet.
std::shared_ptr<KTWalkThroughView> KTWalkThroughView::make(ui::Rect frame) {
    auto view = ui::make<KTWalkThroughView>(frame);
    view->setupViews();
    return view;
}

KTWalkThroughView::KTWalkThroughView(ui::Rect frame)
    : ui::View(frame), skipBtnText(foundation::T("Skip")), headerLabel_(ui::make<ui::Label>()),
      pageControl_(ui::make<ui::PageControl>()), btnsStackView_(ui::make<ui::StackView>()),
      skipBtn_(ui::make<KT3DTouchButton>()) {}

std::string KTWalkThroughView::entry(const std::optional<std::vector<std::string>>& list, std::size_t index) {
    return list && index < list->size() ? (*list)[index] : std::string();
}

// Meant to run once per view: a second run would create another container and pager beside the
// first.
void KTWalkThroughView::setupViews() {
    containerView_ = ui::make<ui::View>();
    containerView_->setBackgroundColor(std::nullopt);
    addConstrained(*this, {containerView_});

    headerLabel_->setText("");
    headerLabel_->setTextAlignment(graphics::TextAlignment::center);
    addConstrained(*containerView_, {headerLabel_});

    // When make runs this, padding still has its initial 0. A value set later reaches the spacings
    // through minimumLineSpacing and minimumInteritemSpacing, while the content inset below keeps
    // the value read here.
    ui::FlowLayout layout;
    layout.scrollDirection = ui::FlowLayout::ScrollDirection::horizontal;
    layout.minimumLineSpacing = padding;
    layout.minimumInteritemSpacing = padding;
    collectionView_ = ui::make<ui::CollectionView>(frame(), layout);
    auto self = std::static_pointer_cast<KTWalkThroughView>(shared_from_this());
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collectionView_->registerCell(WalkThroughPageCell::reuseIdentifier,
                                  [] { return WalkThroughPageCell::make(); });
    collectionView_->setBackgroundColor(std::nullopt);
    collectionView_->setContentInset(ui::EdgeInsets{0, padding, 0, padding});
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    addConstrained(*containerView_, {collectionView_});

    addConstrained(*this, {pageControl_});
    btnsStackView_->setAxis(ui::StackView::Axis::horizontal);
    btnsStackView_->setDistribution(ui::StackView::Distribution::fillEqually);
    btnsStackView_->setAlignment(ui::StackView::Alignment::fill);
    btnsStackView_->setSpacing(15);
    addConstrained(*this, {btnsStackView_});
    // The views are all in the tree by now, as constraints between them need a common ancestor.
    // The pager's top is left out because show chooses its gap. Its bottom follows from the chain
    // below it: 10 + 25 + 30 + 50 + 10 puts it 125 points above the container's bottom.
    ui::LayoutConstraint::activate({
        headerLabel_->leadingAnchor().constraintEqualTo(containerView_->leadingAnchor(), 10),
        headerLabel_->trailingAnchor().constraintEqualTo(containerView_->trailingAnchor(), -10),
        headerLabel_->topAnchor().constraintEqualTo(containerView_->topAnchor()),
        collectionView_->leadingAnchor().constraintEqualTo(containerView_->leadingAnchor(), 10),
        collectionView_->trailingAnchor().constraintEqualTo(containerView_->trailingAnchor(), -10),
        pageControl_->leadingAnchor().constraintEqualTo(containerView_->leadingAnchor()),
        pageControl_->trailingAnchor().constraintEqualTo(containerView_->trailingAnchor()),
        pageControl_->topAnchor().constraintEqualTo(collectionView_->bottomAnchor(), 10),
        pageControl_->heightAnchor().constraintEqualToConstant(25),
        btnsStackView_->centerXAnchor().constraintEqualTo(containerView_->centerXAnchor()),
        btnsStackView_->widthAnchor().constraintEqualToConstant(150),
        btnsStackView_->heightAnchor().constraintEqualToConstant(50),
        btnsStackView_->topAnchor().constraintEqualTo(pageControl_->bottomAnchor(), 30),
        btnsStackView_->bottomAnchor().constraintEqualTo(containerView_->bottomAnchor(), -10),
    });

    // The text is read here, so changing skipBtnText later does not alter the title by itself;
    // scrollViewDidScroll reads the field again when the page changes.
    skipBtn_->setTitle(skipBtnText, ui::stateNormal);
    skipBtn_->setAccessibilityIdentifier("SkipButton");
    btnsStackView_->addArrangedSubview(skipBtn_);
    skipBtn_->setBackgroundImage(dot(0.5), ui::stateNormal);
    skipBtn_->setBackgroundImage(dot(0.25), ui::stateHighlighted);
    skipBtn_->layer().setCornerRadius(cornerRadius);
    skipBtn_->setClipsToBounds(true);
    // The view owns the button and the button owns this handler, so a strong capture would form a
    // cycle and keep the view alive.
    std::weak_ptr<KTWalkThroughView> weak = self;
    skipBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->skipIntroduction();
        },
        ui::touchUpInside);
    updateDefaultUI();
}

// Theme colours and fonts are read at the time of the call, so it has to be called again after the
// theme changes. It leaves the cells alone; cellForItem updates those.
void KTWalkThroughView::updateDefaultUI() {
    setBackgroundColor(ThemeManager::darkBaseColor());
    const auto theme = UserDefaultsManager::shared().themeColorSelected();
    pageControl_->setCurrentPageIndicatorTintColor(theme);
    skipBtn_->setTitleFont(bodyFont(14, graphics::FontWeight::regular, graphics::FontWeight::medium));
    skipBtn_->setTitleColor(theme, ui::stateNormal);
    headerLabel_->setTextColor(withBrightness(contrastingTextColor(ThemeManager::darkBaseColor()), 0.95));
    headerLabel_->setFont(ThemeManager::semiboldFont(18));
}

void KTWalkThroughView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Checked at layout because the titles are filled in after setupViews has run. Repeating it on
    // later passes changes nothing more.
    if (pageCount() == 1) {
        skipBtn_->setTitle(foundation::T("Close"), ui::stateNormal);
        pageControl_->setHidden(true);
    }
}

void KTWalkThroughView::show(ui::ViewController& presenter, ui::View& host) {
    headerLabel_->setText(headerTitle.value_or(""));
    // A header that is set but empty differs from one that is not set. The first hides the label
    // and closes the gap to 0; the second leaves an empty label showing with the gap of 30.
    const bool noHeader = headerTitle && headerTitle->empty();
    // The previous set must be switched off before it is replaced, or a gap of 0 and one of 30
    // could both stay active on the pager's top.
    for (auto& c : shownConstraints_)
        c->setActive(false);
    shownConstraints_.clear();
    pagerTop_ =
        collectionView_->topAnchor().constraintEqualTo(headerLabel_->bottomAnchor(), noHeader ? 0 : 30);
    headerLabel_->setHidden(noHeader);

    pageControl_->setCurrentPage(0);
    pageControl_->setNumberOfPages(static_cast<int>(pageCount()));
    collectionView_->setContentOffset(ui::Point{0, 0}, false);

    // The view has to be in the host before the constraints that tie the two together are
    // activated.
    host.addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    setTranslatesAutoresizingMaskIntoConstraints(false);
    const bool regular = presenter.traitCollection().isRegularByRegular();
    // Both insets are kept as positive distances; the bottom one is negated where it becomes a
    // constraint constant, so 25 ends the container 25 points above the safe area's bottom.
    containerTop_ = regular ? 50 : 20;
    containerBottom_ = regular ? 25 : 0;
    auto& safe = safeAreaLayoutGuide();
    shownConstraints_ = {
        pagerTop_,
        leadingAnchor().constraintEqualTo(host.leadingAnchor()),
        trailingAnchor().constraintEqualTo(host.trailingAnchor()),
        topAnchor().constraintEqualTo(host.topAnchor()),
        bottomAnchor().constraintEqualTo(host.bottomAnchor()),
        containerView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
        containerView_->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
        containerView_->topAnchor().constraintEqualTo(safe.topAnchor(), containerTop_),
        containerView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -containerBottom_),
    };
    ui::LayoutConstraint::activate(shownConstraints_);
    // The lists were filled after the pager was created, so it has to ask for its counts and cells
    // again.
    collectionView_->reloadData();

    // The host, with the walkthrough on it, fades in as one.
    host.setAlpha(0);
    // The shared reference keeps the host alive until the animation is done with it. The host ends
    // at alpha 1, whatever it had before.
    auto hostRef = std::static_pointer_cast<ui::View>(host.shared_from_this());
    ui::View::animate(0.3, [hostRef] { hostRef->setAlpha(1); });
}

void KTWalkThroughView::skipIntroduction() {
    // A second tap during the 0.3 second fade would otherwise start another fade with its own
    // completion.
    if (dismissing_) return;
    dismissing_ = true;
    FeedbackManager::shared().play(0);
    // The strong reference keeps the view alive through the completion, even when leaving the host
    // drops the last other owner.
    auto self = std::static_pointer_cast<KTWalkThroughView>(shared_from_this());
    ui::View::animate(
        0.3, [self] { self->setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            // Moving the delegate out ends the view's hold on it, which breaks the cycle if the
            // delegate owns this view. The local keeps it alive during the call.
            auto told = std::move(self->delegate);
            if (told && told->respondsTo(KTWalkThroughDelegate::Op::walkthroughDidDismissed))
                told->walkthroughDidDismissed();
        });
}

// The indicator is not touched here; it follows through the scroll callbacks. With a width of 400,
// page 2 lies at offset 800.
void KTWalkThroughView::scrollToPage(int page) {
    FeedbackManager::shared().play(0);
    const double width = collectionView_->bounds().size.width;
    collectionView_->setContentOffset(ui::Point{page * width, 0}, true);
}

void KTWalkThroughView::nextPage() {
    scrollToPage(pageControl_->currentPage() + 1);
}

void KTWalkThroughView::previousPage() {
    scrollToPage(pageControl_->currentPage() - 1);
}

int KTWalkThroughView::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(pageCount());
}

// A cell as large as the pager makes page n start at n * width while padding is 0, which
// scrollToPage and both scroll callbacks count on.
ui::Size KTWalkThroughView::sizeForItem(ui::CollectionView& view, ui::IndexPath) {
    return view.frame().size;
}

std::shared_ptr<ui::CollectionViewCell> KTWalkThroughView::cellForItem(ui::CollectionView& view,
                                                                       ui::IndexPath path) {
    auto dequeued = view.dequeueReusableCell(WalkThroughPageCell::reuseIdentifier, path);
    auto cell = std::dynamic_pointer_cast<WalkThroughPageCell>(dequeued);
    // Anything other than a page cell goes back unfilled.
    if (!cell) return dequeued;
    const auto r = static_cast<std::size_t>(path.row);
    const bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    if (auto icon = cell->quondelIconImageView())
        icon->setImage(WalkthroughBundle::image(light ? "quondel_icon_light" : "quondel_icon_dark"));
    if (auto mark = cell->quondelLogoImageView())
        mark->setImage(WalkthroughBundle::image(light ? "quondel_wrdmrk_light" : "quondel_wrdmrk_dark"));
    if (auto header = cell->headerLabel()) header->setText(headerTitle.value_or(""));
    cell->title = entry(titles, r);
    cell->desc = entry(descriptions, r);
    if (auto label = cell->titleLabel()) {
        label->setText(*cell->title);
        // With an empty header, a page without a title hides its label too.
        if (headerTitle && headerTitle->empty()) label->setHidden(cell->title->empty());
    }
    if (auto label = cell->descLabel()) {
        label->setText(*cell->desc);
        label->setHidden(cell->desc->empty());
    }
    cell->setWordMarkShown(r == 0);
    // A clip takes precedence over an image. With three titles and the clips "" and "a", page 0
    // shows the first image, page 1 plays "a", and page 2, past the end of the clips, shows the
    // last image. A single page counts as the first, and a middle page without a clip asks for no
    // image.
    const auto video = entry(videos, r);
    if (!video.empty()) {
        cell->mediaURL = WalkthroughBundle::video(video);
        cell->playMedia();
        if (auto movie = cell->movieView()) movie->setHidden(false);
    } else {
        if (auto movie = cell->movieView()) movie->setHidden(true);
        if (r == 0)
            cell->titleImage = WalkthroughBundle::image("morvo_logo");
        else if (r + 1 == pageCount())
            cell->titleImage = WalkthroughBundle::image("hk_logo");
        if (r == 0 || r + 1 == pageCount()) cell->showTitleImage();
    }
    cell->updateDefaultUI();
    return cell;
}

// Restarts the clip as its page comes in; didEndDisplayingCell rewinds and pauses it, so a page
// out of sight does not play on. Both use the player unchecked, so a page cell must supply one
// even when it has no clip.
void KTWalkThroughView::willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath) {
    if (auto* page = dynamic_cast<WalkThroughPageCell*>(&cell)) {
        page->avplayer()->seekToStart();
        page->avplayer()->play();
    }
}

void KTWalkThroughView::didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                                             ui::IndexPath) {
    if (auto* page = dynamic_cast<WalkThroughPageCell*>(&cell)) {
        page->avplayer()->seekToStart();
        page->avplayer()->pause();
    }
}

void KTWalkThroughView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = collectionView_->frame().size.width;
    // Before layout the width can be 0, and the division below would give no usable page.
    if (width <= 0) return;
    // The page changes at the halfway point. With a width of 400, offset 199 gives floor(-0.0025)
    // + 1 = 0 and offset 200 gives floor(0) + 1 = 1.
    const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
    // Compared before the indicator is updated below, since its old page is what reveals a change.
    // While the page stays the same the title is left alone, so the "Close" of a single page
    // survives small scrolls.
    if (page != pageControl_->currentPage())
        skipBtn_->setTitle(static_cast<std::size_t>(page) + 1 == pageCount() ? foundation::T("Done")
                                                                             : skipBtnText,
                           ui::stateNormal);
    pageControl_->setCurrentPage(page);
}

void KTWalkThroughView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = collectionView_->frame().size.width;
    if (width <= 0) return;
    // Settles the indicator on the nearest page once the scroll rests: 790 / 400 rounds to 2. The
    // button's title is left to scrollViewDidScroll.
    pageControl_->setCurrentPage(static_cast<int>(std::lround(scrollView.contentOffset().x / width)));
}
