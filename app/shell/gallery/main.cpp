// The shell's screens under a host, over a plain screen in a private temporary home:
//   varnel_shell_gallery --page more-window --theme light --headless --device "iPhone SE (1st generation)"
//       --screenshot more-light.png
// Pages: more-window, more-bookmark, whats-new (three clips), whats-new-last, single (one page
// without a clip), images-last (three pages without clips, on the last).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/MoreContentVC.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// A plain themed screen that serves as the background and opens the chosen page once it has
// appeared. Opening waits for that moment because the page is presented over this screen and the
// walkthrough needs its view.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    explicit Presenter(std::function<void(Presenter&)> open) : open_(std::move(open)) {}
    void viewDidLoad() override { updateDefaultUI(); }
    void viewDidAppear(bool) override {
        // The screen can appear again, for instance after a page above it closes; without this
        // flag the page would open anew.
        if (opened_) return;
        // Set before the call, so an appearance triggered by the opening itself does not open a
        // second page.
        opened_ = true;
        open_(*this);
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }

  private:
    std::function<void(Presenter&)> open_;
    bool opened_ = false;
};

// The home screen's "What's New" pages, or pages without clips.
std::function<void(Presenter&)> walkthrough(std::size_t pages, bool clips, int page) {
    // Captures by value, since the returned function is stored in the static table and runs long
    // after this call has returned.
    return [=](Presenter& p) {
        // Keeps the view alive after the function returns; the static is shared by all the
        // walkthrough pages.
        static std::shared_ptr<KTWalkThroughView> shown;
        shown = KTWalkThroughView::make();
        shown->headerTitle = "What's New";
        const std::vector<std::string> titles{"Convert in Safari", "Custom Actions", "Camera"};
        const std::vector<std::string> descriptions{
            "Quickly convert currencies in safari",
            "Create actions like custom rate & quickly access them through quick access menu",
            "Convert currencies with your camera"};
        // Just the titles are cut to the page count, so pages must not exceed 3; a count of 1
        // leaves "Convert in Safari".
        shown->titles = std::vector<std::string>(titles.begin(), titles.begin() + static_cast<long>(pages));
        shown->descriptions = descriptions;
        // Pages without clips still get one entry each, an empty name, so the positions keep
        // matching the titles.
        shown->videos = clips ? std::vector<std::string>{"safari_convert", "quick_action", "scan"}
                              : std::vector<std::string>{"", "", ""};
        shown->updateDefaultUI();
        shown->show(p, *p.view());
        // Layout has to run first, because the offset below is computed from the collection view's
        // width.
        p.view()->layoutIfNeeded();
        // Pages lie side by side, each as wide as the view: page 2 at a width of 375 scrolls to x
        // = 750, without animation, so a screenshot does not catch it halfway.
        if (page > 0)
            shown->collectionView()->setContentOffset(
                ui::Point{page * shown->collectionView()->bounds().size.width, 0}, false);
    };
}

const std::map<std::string, std::function<void(Presenter&)>>& pages() {
    // The one table behind the help text, the lookup and the error listing, so a page added here
    // shows up in all three. Its functions do nothing until a Presenter appears.
    static const std::map<std::string, std::function<void(Presenter&)>> all{
        {"more-window",
         [](Presenter& p) { HKModalPresentation::open(MoreContentVC::make(currentMode::openWindow), p); }},
        {"more-bookmark",
         [](Presenter& p) { HKModalPresentation::open(MoreContentVC::make(currentMode::bookmark), p); }},
        {"whats-new", walkthrough(3, true, 0)},
        {"whats-new-last", walkthrough(3, true, 2)},
        {"single", walkthrough(1, false, 0)},
        {"images-last", walkthrough(3, false, 2)},
    };
    return all;
}

} // namespace

// Help and an unknown page end the run before a home is created or a setting written. After that
// the order matters: private home, then settings, then video options, then the host.
int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_shell_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The shell's screens over a plain screen, with settings in a private temporary home.\n",
            ui::GalleryArguments::namesOf(pages()), "more-window"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "more-window");
    const std::string& page = args.page;
    auto found = pages().find(page);
    if (found == pages().end()) {
        std::cerr << "unknown page " << page << "; pages:";
        for (const auto& [name, open] : pages())
            std::cerr << ' ' << name;
        std::cerr << '\n';
        return 64;
    }
    // Must come before the first use of UserDefaultsManager, or the theme below could be written
    // to the user's real settings. A failure ends the run for the same reason.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-shell")) return 1;
    // 1 selects the light theme and 0 the dark one.
    UserDefaultsManager::shared().setThemeModeSelected(args.light() ? 1 : 0);
    // Clips decode at once, so a screenshot shows a frame.
    media::VideoPlayer::defaultOptions().realTime = false;
    const auto open = found->second;
    // The host receives a factory rather than a finished screen, so the Presenter is made when the
    // host asks for it.
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(),
                       [open] { return std::make_shared<Presenter>(open); });
}
