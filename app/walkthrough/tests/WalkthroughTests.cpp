/*
 * Drives the walkthrough view in a real window and checks its button, spacing, dismissal, pages
 * and layout. show() picks a device profile, builds a window of that size and presents a fresh
 * view in it; settle() then moves the virtual clock on, drains the run loop and lays out. Tests
 * that change something afterwards call settle() or scrollTo() before they look at the result. The
 * fixture puts its own settings and feedback recorder in place of the shared ones for the length
 * of a test.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"
#include "app/walkthrough/WalkThroughPageCell.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/Window.hpp"

namespace {

using Strings = std::vector<std::string>;

// Counts dismissals. It overrides respondsTo() as well, because the view asks that before it sends
// a message.
class Dismissals final : public KTWalkThroughDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<Dismissals>().contains(op); }
    void walkthroughDidDismissed() override { ++count; }
    int count = 0;
};

// Keeps the base class's respondsTo(), and so plays a delegate that implements nothing.
class Silent final : public KTWalkThroughDelegate {};

// Keeps the kinds in the order played, so a test can check both which feedback came and how often.
class FeedbackRecorder final : public FeedbackManager {
  public:
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    std::vector<std::uint8_t> kinds;
};

class WalkthroughTest : public ::testing::Test {
  protected:
    // The options are shared by the whole process, so the destructor sets them back for later
    // tests. They change before show() because a page cell makes its player as soon as it is
    // built.
    WalkthroughTest() { media::VideoPlayer::defaultOptions().realTime = false; }
    ~WalkthroughTest() override {
        media::VideoPlayer::defaultOptions().realTime = true;
        ui::Application::shared().reset();
    }

    // Can be called several times in one test: each call replaces the window and the presenter,
    // and later settle() calls work on the newest window.
    std::shared_ptr<KTWalkThroughView> show(Strings titles, std::optional<std::string> header = "What's New",
                                            Strings videos = {},
                                            const char* device = "iPhone SE (1st generation)") {
        // Matches by the start of the name, and the first match wins. If none matches, the current
        // profile stays as it is.
        for (const auto& profile : device::knownProfiles())
            if (profile.name.starts_with(device)) {
                device::setCurrent(profile);
                break;
            }
        // Read after the profile is chosen, since the window takes its size from it.
        const auto size = device::current().screenSize;
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, size.width, size.height});
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto view = KTWalkThroughView::make();
        view->headerTitle = std::move(header);
        view->titles = std::move(titles);
        view->descriptions = Strings{"one"}; // shorter than the titles: the rest read ""
        view->videos = std::move(videos);
        view->updateDefaultUI();
        view->show(*presenter, *presenter->view());
        settle();
        return view;
    }
    // One virtual second is enough for the fade to end. Layout comes last because the tasks run by
    // the loop can change views.
    void settle() {
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
    static std::string skipTitle(KTWalkThroughView& view) {
        return view.skipBtn()->title(ui::stateNormal).value_or("");
    }
    // Jumps without animation and then reports the end of the scroll by hand, as no swipe takes
    // place that would do it. On a pager 320 wide, page 2 is at offset 640.
    static void scrollTo(KTWalkThroughView& view, int page) {
        auto& pager = *view.collectionView();
        pager.setContentOffset({page * pager.bounds().size.width, 0}, false);
        view.scrollViewDidEndDecelerating(pager);
    }

    // Members are destroyed in reverse order: the presenter and window go first, while the
    // overrides, the clock and the temporary home are still in place. The settings are likewise
    // created once the home exists.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<FeedbackRecorder> feedback = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override scopedFeedback{feedback};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
};

TEST_F(WalkthroughTest, TheButtonReadsSkipDoneOrClosePerPage) {
    auto three = show({"A", "B", "C"});
    // Set after show(), so the button still reads the default "Skip" and takes up the new text at
    // the next page turn.
    three->skipBtnText = "Later";
    EXPECT_EQ(skipTitle(*three), foundation::T("Skip"));
    EXPECT_FALSE(three->pageControl()->isHidden());
    EXPECT_EQ(three->pageControl()->numberOfPages(), 3);
    const Strings expected{"Later", "Done", "Later", "Later"};
    // Goes to the last page and back, to see that "Done" turns into the skip text again.
    const int pages[] = {1, 2, 1, 0};
    for (int i = 0; i < 4; ++i) {
        scrollTo(*three, pages[i]);
        EXPECT_EQ(three->pageControl()->currentPage(), pages[i]);
        EXPECT_EQ(skipTitle(*three), pages[i] == 0 ? "Later" : expected[static_cast<std::size_t>(i)]) << i;
    }

    // A single page is both first and last: the button reads "Close" and there are no dots to
    // show.
    auto one = show({"Only"});
    EXPECT_EQ(skipTitle(*one), foundation::T("Close"));
    EXPECT_TRUE(one->pageControl()->isHidden());
}

TEST_F(WalkthroughTest, HeaderSpacingAndContainerInsets) {
    // A missing header and an empty one differ: nullopt keeps the label and its 30 points, while
    // an empty string hides the label and closes the gap.
    struct Case {
        std::optional<std::string> header;
        double spacing;
        bool hidden;
    } cases[] = {{"What's New", 30, false}, {std::nullopt, 30, false}, {"", 0, true}};
    for (const auto& c : cases) {
        auto view = show({"A"}, c.header);
        EXPECT_EQ(view->pagerTopConstraint()->constant(), c.spacing);
        EXPECT_EQ(view->headerLabel()->isHidden(), c.hidden);
        // Measures the laid-out frames too, so a constraint with the right constant but no effect
        // would fail.
        EXPECT_EQ(view->collectionView()->frame().origin.y - view->headerLabel()->frame().maxY(), c.spacing);
    }
    auto phone = show({"A"});
    EXPECT_EQ(phone->containerTopInset(), 20);
    EXPECT_EQ(phone->containerBottomInset(), 0);
    auto pad = show({"A"}, "H", {}, "iPad Pro (12.9-inch)");
    EXPECT_EQ(pad->containerTopInset(), 50);
    EXPECT_EQ(pad->containerBottomInset(), 25);
    // The inset counts from the safe area, so the safe area's top is taken off first.
    EXPECT_EQ(pad->containerView()->frame().origin.y - pad->safeAreaInsets().top, 50);
}

TEST_F(WalkthroughTest, TheDelegateHearsOnceAfterTheFade) {
    auto view = show({"Only"});
    auto delegate = std::make_shared<Dismissals>();
    view->delegate = delegate;
    view->skipIntroduction();
    // The second call arrives while the view is fading and must do nothing; the single feedback of
    // kind 0 shows that.
    view->skipIntroduction();
    EXPECT_EQ(feedback->kinds, std::vector<std::uint8_t>{0});
    // After 0.2 seconds the fade is still running, so the view is in place and the delegate has
    // heard nothing.
    time.advance(0.2);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->count, 0);
    EXPECT_TRUE(view->superview());
    settle();
    EXPECT_EQ(delegate->count, 1);
    EXPECT_FALSE(view->superview());
    EXPECT_FALSE(view->delegate); // held only until then

    auto quiet = show({"Only"});
    quiet->delegate = std::make_shared<Silent>(); // answers nothing, so is not messaged
    quiet->skipIntroduction();
    settle();
    EXPECT_FALSE(quiet->superview());
}

TEST_F(WalkthroughTest, PagesShowLogosWithoutClipsAndPlayClipsSilentlyInALoop) {
    // Empty clip names make the pages show pictures instead.
    auto images = show({"A", "B", "C"}, "H", {"", "", ""});
    auto first =
        std::dynamic_pointer_cast<WalkThroughPageCell>(images->collectionView()->cellForItem({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->movieView()->isHidden());
    EXPECT_TRUE(first->titleImage);
    EXPECT_FALSE(first->quondelLogoImageView()->isHidden());
    EXPECT_EQ(first->descLabel()->text(), "one");
    // The last page differs from the first: its word mark is hidden, and the one description given
    // belongs to page 0.
    scrollTo(*images, 2);
    settle();
    auto last = std::dynamic_pointer_cast<WalkThroughPageCell>(images->collectionView()->cellForItem({0, 2}));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->titleImage);
    EXPECT_TRUE(last->quondelLogoImageView()->isHidden());
    EXPECT_TRUE(last->descLabel()->isHidden()); // no description for this page

    auto clips = show({"A"}, "H", {"scan"});
    auto page = std::dynamic_pointer_cast<WalkThroughPageCell>(clips->collectionView()->cellForItem({0, 0}));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->movieView()->isHidden());
    EXPECT_TRUE(page->avplayer()->isSilent());
    ASSERT_TRUE(page->mediaURL);
    EXPECT_EQ(page->mediaURL->filename(), "scan.mp4");
    // Counts ends next to the cell's own observer. One end would come without a loop, so two are
    // needed to show that the clip started over; the wait also asks for a frame in the image view
    // and gives up at 10.
    int ends = 0;
    auto counting = page->avplayer()->observeEnd([&] { ++ends; });
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return ends >= 2 && page->avPlayerLayer()->image(); }, 10));
    window->layoutIfNeeded();
    EXPECT_EQ(page->avPlayerLayer()->bounds().size, page->movieView()->bounds().size);
}

TEST_F(WalkthroughTest, OnTheDarkGroundEveryDotShowsAndLaterPagesCentreTheIcon) {
    // Set before show(), so the view is built with this theme mode.
    settings->setThemeModeSelected(0);
    auto view = show({"A", "B", "C"}, "H", {"", "", ""}, "iPhone 14");
    const auto& dots = *view->pageControl();
    // In window coordinates, as the touches and the rendered pixels are. Three dots 16 points
    // apart span 48, so the first begins 24 left of the middle and the centres lie at -16, 0 and
    // +16 from it.
    const ui::Rect strip = dots.convertRectTo(dots.bounds(), nullptr);
    // Dot i's centre, as the page control draws its three dots.
    const auto dot = [&](int i) { return ui::Point{strip.midX() - 24 + i * 16.0 + 8, strip.midY()}; };
    // Starts at 1 because page 0 is already showing.
    for (int page = 1; page < 3; ++page) {
        // A swipe to the left turns to the next page.
        const auto& pager = *view->collectionView();
        const ui::Rect area = pager.convertRectTo(pager.bounds(), nullptr);
        const double y = area.midY();
        window->sendTouch(ui::TouchPhase::began, {area.maxX() - 40, y});
        // Real touches go through the pager's own paging, unlike scrollTo(). On a pager from 0 to
        // 390 the finger starts at 350, moves from 330 to 50 in steps of 20 and lifts at 40. The
        // clock moves between steps so that the moves have different times.
        for (double x = area.maxX() - 60; x > area.minX() + 40; x -= 20) {
            time.advance(0.01);
            window->sendTouch(ui::TouchPhase::moved, {x, y});
        }
        window->sendTouch(ui::TouchPhase::ended, {area.minX() + 40, y});
        settle();
        ASSERT_EQ(dots.currentPage(), page);
        auto cell =
            std::dynamic_pointer_cast<WalkThroughPageCell>(view->collectionView()->cellForItem({0, page}));
        ASSERT_TRUE(cell);
        const auto& icon = *cell->quondelIconImageView();
        // Both centres are converted to the window, as the icon and the cell have different
        // coordinate systems.
        EXPECT_NEAR(icon.convertPointTo(icon.bounds().center(), nullptr).x,
                    cell->convertPointTo(cell->bounds().center(), nullptr).x, 0.5)
            << page;
    }
    // The pages not shown have dots that stand out from the ground.
    const auto shown = ui::Renderer::render(*window, 1);
    // At scale 1 a point is a pixel. The ground is read 2 points inside the strip's left edge,
    // away from the dots, and dot 0 is one of the unselected ones because page 2 is showing.
    const auto ground = declarative_testing::pixel(shown, strip.minX() + 2, strip.midY());
    const auto other = declarative_testing::pixel(shown, dot(0).x, dot(0).y);
    const double contrast = std::abs(other.red - ground.red) + std::abs(other.green - ground.green) +
                            std::abs(other.blue - ground.blue);
    // The differences of the three channels are added, so the dot must differ by more than 0.05
    // per channel on average.
    EXPECT_GT(contrast, 0.15);
}

TEST_F(WalkthroughTest, OnAShortPageTheClipGivesWayAndTheTextsStayWhole) {
    for (const double height : {568.0, 500.0, 420.0}) {
        SCOPED_TRACE(height);
        // The iPad profile is only the start: the window is then cut down to a width of 320 and
        // the height under test.
        auto view = show({"Convert in Safari"}, "", {"scan"}, "iPad Pro (12.9-inch)");
        view->descriptions = Strings{"Quickly convert currencies in safari, and much more besides that"};
        window->setFrame({0, 0, 320, height});
        // The description changed after show(), so the page has to be built again to pick it up.
        view->collectionView()->reloadData();
        settle();
        auto page =
            std::dynamic_pointer_cast<WalkThroughPageCell>(view->collectionView()->cellForItem({0, 0}));
        ASSERT_TRUE(page);
        const auto clip = page->movieView()->frame(), title = page->titleLabel()->frame();
        const auto desc = page->descLabel()->frame();
        // The clip may shrink but must keep 16:10 and stay within the side margins. The checks
        // after it follow the page downwards: the title 24 below the clip, the description below
        // the title and inside the page.
        EXPECT_NEAR(clip.height(), clip.width() * 0.625, 0.01);
        EXPECT_LE(clip.width(), page->bounds().width() - 40 + 0.01);
        EXPECT_NEAR(title.minY(), clip.maxY() + 24, 0.01);
        EXPECT_GE(desc.minY(), title.maxY());
        EXPECT_LE(desc.maxY(), page->bounds().height());
        EXPECT_GT(desc.height(), title.height()) << "two lines, whole";
    }
}

} // namespace
