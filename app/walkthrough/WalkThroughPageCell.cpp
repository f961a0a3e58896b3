/*
 * Builds one walkthrough page and switches it between a looping clip and a still picture that
 * share the same frame. make() creates the views and constraints and ends with setupPlayer(),
 * which sends the player's frames into an image view. A page sets titleImage or mediaURL first and
 * then calls showTitleImage() or playMedia(), since both read those fields at once.
 * layoutSubviews() measures the texts and gives the clip the room that is left. The cell holds its
 * subviews weakly, so the view tree must own them, while it owns the player, its image view and
 * the adjustable constraints itself.
 */
#include "app/walkthrough/WalkThroughPageCell.hpp"

#include <algorithm>

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/walkthrough/WalkthroughBundle.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/ui/LayoutConstraint.hpp"

// Passes on the reuse identifier and nothing more; the views, constraints and player exist after
// make().
WalkThroughPageCell::WalkThroughPageCell() : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<WalkThroughPageCell> WalkThroughPageCell::make() {
    auto cell = ui::make<WalkThroughPageCell>();
    auto content = cell->contentView();
    auto icon = ui::make<ui::ImageView>();
    auto wordMark = ui::make<ui::ImageView>();
    auto header = ui::make<ui::Label>();
    auto movie = ui::make<ui::View>();
    auto container = ui::make<ui::View>();
    auto image = ui::make<ui::ImageView>();
    auto title = ui::make<ui::Label>();
    auto desc = ui::make<ui::Label>();
    addConstrained(*content, {header, icon, wordMark, movie, image, title, desc});
    addConstrained(*movie, {container});
    // The clip keeps 16:10 and takes what the texts leave of the page (its width is set at layout).
    cell->iconBesideMark_ = icon->trailingAnchor().constraintEqualTo(content->centerXAnchor(), -4);
    // The other horizontal place for the icon, left inactive here. It and iconBesideMark_ both fix
    // the icon's x, so one of them may be active at a time; setWordMarkShown() swaps them.
    cell->iconAlone_ = icon->centerXAnchor().constraintEqualTo(content->centerXAnchor());
    cell->iconBesideMark_->setActive(true);
    // The width starts at 0 and gets its real value in layoutSubviews(). Priority 999 is just
    // below required, so if the constant is too wide for the page, the required limit of the
    // page's width less 40 wins without a conflict.
    auto movieWidth = movie->widthAnchor().constraintEqualToConstant(0);
    movieWidth->setPriority(999);
    cell->movieWidth_ = movieWidth;
    // The icon row takes 10 + 36 + 20 = 66 points above the clip, a sum layoutSubviews() repeats
    // as a number, so change both together. The same goes for the gaps of 24, 8 and 4 around the
    // texts and for the 0.625 that ties height to width: a clip 280 wide is 175 tall.
    ui::LayoutConstraint::activate({
        header->topAnchor().constraintEqualTo(content->topAnchor()),
        header->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        icon->topAnchor().constraintEqualTo(content->topAnchor(), 10),
        icon->widthAnchor().constraintEqualToConstant(36),
        icon->heightAnchor().constraintEqualToConstant(36),
        wordMark->leadingAnchor().constraintEqualTo(content->centerXAnchor(), 4),
        wordMark->centerYAnchor().constraintEqualTo(icon->centerYAnchor()),
        wordMark->widthAnchor().constraintEqualToConstant(96),
        wordMark->heightAnchor().constraintEqualToConstant(24),
        movie->topAnchor().constraintEqualTo(icon->bottomAnchor(), 20),
        movie->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        movie->widthAnchor().constraintLessThanOrEqualTo(content->widthAnchor(), -40),
        movieWidth,
        movie->heightAnchor().constraintEqualTo(movie->widthAnchor(), 0.625, 0),
        container->topAnchor().constraintEqualTo(movie->topAnchor()),
        container->leadingAnchor().constraintEqualTo(movie->leadingAnchor()),
        container->trailingAnchor().constraintEqualTo(movie->trailingAnchor()),
        container->bottomAnchor().constraintEqualTo(movie->bottomAnchor()),
        image->topAnchor().constraintEqualTo(movie->topAnchor()),
        image->leadingAnchor().constraintEqualTo(movie->leadingAnchor()),
        image->trailingAnchor().constraintEqualTo(movie->trailingAnchor()),
        image->bottomAnchor().constraintEqualTo(movie->bottomAnchor()),
        title->topAnchor().constraintEqualTo(movie->bottomAnchor(), 24),
        title->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        title->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        desc->topAnchor().constraintEqualTo(title->bottomAnchor(), 8),
        desc->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        desc->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        desc->bottomAnchor().constraintLessThanOrEqualTo(content->bottomAnchor(), -4),
    });
    // The texts stay whole; the clip gives way on short pages.
    for (const auto& label : {title, desc}) {
        label->setTextAlignment(graphics::TextAlignment::center);
        // The title keeps to one line and the description may wrap to three; layoutSubviews()
        // reserves the height they then ask for.
        label->setNumberOfLines(label == desc ? 3 : 1);
    }
    header->setHidden(true); // the walkthrough shows the header above its pages
    // The members are weak pointers, so from the end of make() the views live through their
    // parents. Code that reads them has to allow for null, as the methods below do.
    cell->quondelIconImageView_ = icon;
    cell->quondelLogoImageView_ = wordMark;
    cell->titleImageView_ = image;
    cell->headerLabel_ = header;
    cell->titleLabel_ = title;
    cell->descLabel_ = desc;
    cell->movieView_ = movie;
    cell->movieContainerView_ = container;
    for (const auto& v : {icon, wordMark})
        v->setContentMode(ui::ContentMode::scaleAspectFit);

    // What loading from the interface file does.
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    movie->setUserInteractionEnabled(false);
    for (const auto& label : {title, desc}) {
        label->setAdjustsFontSizeToFitWidth(true);
        // A title too wide for its line can shrink to half its size, from 20 points down to 10,
        // before it is cut.
        label->setMinimumScaleFactor(0.5);
    }
    // Comes last because setupPlayer() finds the container through movieContainerView_; called
    // earlier, it would leave the player's image view outside the view tree.
    cell->setupPlayer();
    return cell;
}

// With the mark shown, the icon ends 4 points left of the middle and the mark starts 4 points
// right of it, so the 36-point icon has its centre 22 points left of the middle. Without the mark
// the icon's centre is the middle itself.
void WalkThroughPageCell::setWordMarkShown(bool shown) {
    if (auto mark = quondelLogoImageView()) mark->setHidden(!shown);
    // Deactivated first, so the two never hold together.
    (shown ? iconAlone_ : iconBesideMark_)->setActive(false);
    (shown ? iconBesideMark_ : iconAlone_)->setActive(true);
}

void WalkThroughPageCell::setupPlayer() {
    avplayer_ = media::VideoPlayer::make();
    // A first clip until playMedia() replaces it; video() gives an empty path when the clip is not
    // found.
    avplayer_->replaceCurrentItem(WalkthroughBundle::video("adv"));
    avPlayerLayer_ = ui::make<ui::ImageView>();
    // Filling keeps the clip's proportions and may push its edges past the view, so the view clips
    // them.
    avPlayerLayer_->setContentMode(ui::ContentMode::scaleAspectFill);
    avPlayerLayer_->setClipsToBounds(true);
    if (auto container = movieContainerView()) {
        // Pinned to the container, so it follows every size the page takes.
        addConstrained(*container, {avPlayerLayer_});
        ui::LayoutConstraint::activate({
            avPlayerLayer_->topAnchor().constraintEqualTo(container->topAnchor()),
            avPlayerLayer_->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            avPlayerLayer_->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            avPlayerLayer_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
    }
    // The observer holds both weakly: a strong pointer to the player inside the player's own
    // observer could keep it alive after the cell is gone.
    std::weak_ptr<ui::ImageView> layer = avPlayerLayer_;
    std::weak_ptr<media::VideoPlayer> player = avplayer_;
    frameObservation_ = avplayer_->observeFrame([layer, player] {
        auto l = layer.lock();
        auto p = player.lock();
        if (l && p) l->setImage(p->currentFrame());
    });
    // Errors of the audio session are of no matter: the clips have no sound to play.
    if (auto session = media::AudioSession::shared()) {
        (void)session->setCategory(media::AudioSessionCategory::ambient);
        (void)session->setActive(true);
    }
    // Leaves the clip waiting at its start; playback begins with playMedia().
    avplayer_->seekToStart();
    avplayer_->pause();
}

void WalkThroughPageCell::observePlayerEnd() {
    std::weak_ptr<media::VideoPlayer> player = avplayer_;
    // Assigning here replaces the token of an earlier call, so a cell that plays clip after clip
    // holds one end observer. The seek comes before play() because at the end there is nothing
    // left to play.
    endObservation_ = avplayer_->observeEnd([player] {
        if (auto p = player.lock()) {
            p->seekToStart();
            p->play();
        }
    });
}

void WalkThroughPageCell::playMedia() {
    auto movie = movieView();
    auto image = titleImageView();
    if (movie) movie->setAlpha(1);
    if (image) image->setAlpha(0);
    // Without a URL the player keeps its present item and is not started, though the movie view is
    // still shown.
    if (mediaURL) {
        avplayer_->replaceCurrentItem(*mediaURL);
        avplayer_->play();
    }
    // showTitleImage() changes both the alpha and the hidden flag, so both have to be set back
    // here for the clip to appear.
    if (movie) movie->setHidden(false);
    if (image) image->setHidden(true);
    observePlayerEnd();
}

void WalkThroughPageCell::showTitleImage() {
    auto movie = movieView();
    auto image = titleImageView();
    if (movie) {
        movie->setAlpha(0);
        movie->setHidden(true);
    }
    if (image) {
        image->setAlpha(1);
        image->setHidden(false);
    }
    // Puts titleImage into the view that was just revealed, so the field must be set before this
    // method is called.
    updateDefaultUI();
}

void WalkThroughPageCell::updateDefaultUI() {
    setBackgroundColor(std::nullopt);
    if (auto movie = movieView()) movie->setBackgroundColor(std::nullopt);
    if (auto container = movieContainerView()) container->setBackgroundColor(std::nullopt);
    // Set even when titleImage is empty, so a reused cell does not keep the picture of its former
    // page.
    if (auto image = titleImageView()) image->setImage(titleImage);
    // One colour serves the three labels: it is picked to contrast with the theme's dark base, and
    // the description takes it at half opacity.
    const auto text = withBrightness(contrastingTextColor(ThemeManager::darkBaseColor()), 0.95);
    if (auto label = titleLabel()) {
        label->setFont(ThemeManager::heavyFont(20));
        label->setTextColor(text);
    }
    if (auto label = descLabel()) {
        label->setFont(ThemeManager::lightFont(15));
        label->setTextColor(text.withAlphaComponent(0.5));
    }
    if (auto label = headerLabel()) label->setTextColor(text);
}

// Sizes the clip before the base class lays out, so the new width counts in the same pass. Take a
// page 320 by 300 with a title 24 tall and a description 36 tall: the texts need 28 + 32 + 44 =
// 104, the room is (300 - 66 - 104) / 0.625 = 208, and the clip becomes 208 by 130. At a height of
// 500 the room is 528, so the width limit of 280 decides.
void WalkThroughPageCell::layoutSubviews() {
    if (movieWidth_) {
        // Above the clip: the logo row (66); below it: the title and the description with their gaps.
        const double width = bounds().width() - 40;
        // 24 is the gap above the title and 4 the margin below the description. A hidden label
        // adds nothing, which leaves more room for the clip.
        double texts = 24 + 4;
        for (const auto& label : {titleLabel(), descLabel()})
            if (label && !label->isHidden()) texts += label->sizeThatFits({width, 1e6}).height + 8;
        const double room = (bounds().height() - 66 - texts) / 0.625;
        // The lower bound of 0 covers pages too short for the texts, where the room comes out
        // negative.
        movieWidth_->setConstant(std::max(0.0, std::min(width, room)));
    }
    ui::CollectionViewCell::layoutSubviews();
    auto movie = movieView();
    auto container = movieContainerView();
    if (container) {
        // The container is set only in make(), which also creates avPlayerLayer_, so the layer
        // exists whenever the container does.
        avPlayerLayer_->setBackgroundColor(std::nullopt);
        container->layer().setCornerRadius(2 * cornerRadius);
        container->setClipsToBounds(true);
    }
    if (movie) {
        // The same radius as the container's, so the border drawn here follows the corners the
        // clip is cut to.
        movie->layer().setCornerRadius(2 * cornerRadius);
        movie->layer().setBorderWidth(1);
        movie->layer().setBorderColor(graphics::Color::white(1, 0.05));
    }
}
