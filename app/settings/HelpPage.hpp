#pragma once
// The help of a settings screen: a one-page walkthrough (title, description and clip) laid over
// the screen's view, with a tap's feedback.
#include <functional>
#include <memory>
#include <string>

#include "app/walkthrough/KTWalkThroughView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ViewController.hpp"

class HelpPage {
  public:
    HelpPage() = delete;

    // `style` dresses the themed walkthrough before its page is set (none: as it comes).
    static std::shared_ptr<KTWalkThroughView> show(ui::ViewController& screen, std::string title,
                                                   std::string description, std::string video,
                                                   const std::function<void(KTWalkThroughView&)>& style = {});
    // Makes a top-bar button the screen's help button: a question mark whose only action is `help`.
    static void makeHelpButton(ui::Button& button, std::function<void()> help);
};
