/*
 * Opens a one-page walkthrough over a screen and turns a button into the question mark that can
 * open it. The two are independent: the caller supplies the action that links them.
 */
#include "app/settings/HelpPage.hpp"

#include <vector>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"

std::shared_ptr<KTWalkThroughView> HelpPage::show(ui::ViewController& screen, std::string title,
                                                  std::string description, std::string video,
                                                  const std::function<void(KTWalkThroughView&)>& style) {
    auto walkthrough = KTWalkThroughView::make();
    walkthrough->updateDefaultUI();
    // Runs after the defaults, so it can override them, but before the page's content, which
    // replaces titles, descriptions or videos set here.
    if (style) style(*walkthrough);
    walkthrough->titles = std::vector<std::string>{std::move(title)};
    walkthrough->descriptions = std::vector<std::string>{std::move(description)};
    walkthrough->videos = std::vector<std::string>{std::move(video)};
    // The content is in place before showing. The screen's view is dereferenced and must exist.
    walkthrough->show(screen, *screen.view());
    FeedbackManager::shared().play(0);
    return walkthrough;
}

void HelpPage::makeHelpButton(ui::Button& button, std::function<void()> help) {
    button.setTitle(std::string(), ui::stateNormal);
    button.setImage(topBarSymbol("questionmark"), ui::stateNormal);
    button.setHidden(false);
    // Clears earlier handlers, including those of others, so repeated calls leave one action per
    // tap.
    button.removeAllTargets();
    button.addTarget([help = std::move(help)](ui::Control&) { help(); }, ui::touchUpInside);
}
