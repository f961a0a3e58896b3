#pragma once
// What the board, the denomination table and the pickers style alike: body-scaled system fonts
// one weight step heavier with Bold Text, the top-bar buttons by the screen's place in its
// navigation, and the scroll indicator that follows a list.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"

class HKModalViewContoller;
class KTWatchScrollIndicator;
namespace ui {
class ScrollView;
}

// The system font of `size` scaled for body text: `bold` with Bold Text on, else `normal`.
graphics::Font bodyFont(double size, graphics::FontWeight normal, graphics::FontWeight bold);
// A system symbol drawn in the tint colour at the top-bar size, kept in that colour on a button.
graphics::Image topBarSymbol(const std::string& name);
// True when the screen is the only screen of its navigation controller (or has none).
bool isOnlyScreen(const HKModalViewContoller& screen);
// Only screen: the other button hidden, the close button "xmark". Pushed: the other button
// "chevron.backward" popping the navigation (animated), the close button hidden. `backToken`
// holds the back action's target, replaced on every call.
void applyCloseOrBackButtons(HKModalViewContoller& screen, int& backToken);
// Track and thumb colours of the theme (1 light).
void colourScrollIndicator(KTWatchScrollIndicator& indicator, int themeMode);

// The list conventions of the indicator: shown while dragging, faded out after the scroll ends.
class ScrollIndicatorDriver {
  public:
    explicit ScrollIndicatorDriver(std::shared_ptr<KTWatchScrollIndicator> indicator);
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    // Shown over 0.2 s (the section index's scrubbing).
    void show();
    // Faded out over 0.2 s after 0.3 s, when the indicator hides by itself.
    void fadeOut();

  private:
    std::shared_ptr<KTWatchScrollIndicator> indicator_;
};
