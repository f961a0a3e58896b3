#pragma once
// One page of the walkthrough: the app's icon and word mark, a silent looping clip or an image,
// a title and a description. Each cell keeps one player for its life; showing another page's clip
// replaces the player's item.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Observable.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"

class WalkThroughPageCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "WalkThroughPageCell";

    // The cell of the interface file "WalkThroughPageCell", set up as after loading.
    static std::shared_ptr<WalkThroughPageCell> make();
    WalkThroughPageCell();

    std::shared_ptr<ui::ImageView> quondelIconImageView() const { return quondelIconImageView_.lock(); }
    std::shared_ptr<ui::ImageView> quondelLogoImageView() const { return quondelLogoImageView_.lock(); }
    std::shared_ptr<ui::ImageView> titleImageView() const { return titleImageView_.lock(); }
    std::shared_ptr<ui::Label> headerLabel() const { return headerLabel_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> descLabel() const { return descLabel_.lock(); }
    std::shared_ptr<ui::View> movieView() const { return movieView_.lock(); }
    std::shared_ptr<ui::View> movieContainerView() const { return movieContainerView_.lock(); }
    // The layer the player draws into.
    const std::shared_ptr<ui::ImageView>& avPlayerLayer() const { return avPlayerLayer_; }
    const std::shared_ptr<media::VideoPlayer>& avplayer() const { return avplayer_; }

    std::optional<graphics::Image> titleImage;
    std::optional<std::string> title;
    std::optional<std::string> desc;
    std::optional<std::filesystem::path> mediaURL;

    // The player on the "adv" clip, paused at its start with the volume at 0.
    virtual void setupPlayer();
    // Loops the player's item: every end seeks to the start and plays again.
    virtual void observePlayerEnd();
    virtual void updateDefaultUI();
    // Shows the movie view and plays `mediaURL`.
    void playMedia();
    // Shows `titleImage` in place of a clip.
    void showTitleImage();
    // The word mark beside the icon, or the icon alone in the middle.
    void setWordMarkShown(bool shown);

    void layoutSubviews() override;

  private:
    std::weak_ptr<ui::ImageView> quondelIconImageView_, quondelLogoImageView_, titleImageView_;
    std::weak_ptr<ui::Label> headerLabel_, titleLabel_, descLabel_;
    std::weak_ptr<ui::View> movieView_, movieContainerView_;
    std::shared_ptr<ui::ImageView> avPlayerLayer_;
    std::shared_ptr<media::VideoPlayer> avplayer_;
    std::shared_ptr<ui::LayoutConstraint> movieWidth_;
    std::shared_ptr<ui::LayoutConstraint> iconBesideMark_, iconAlone_;
    foundation::ObservationToken endObservation_;
    foundation::ObservationToken frameObservation_;
};
