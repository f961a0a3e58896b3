#pragma once
// What the board, the denomination table and the pickers style alike: body-scaled system fonts
// one weight step heavier with Bold Text, the top-bar buttons by the screen's place in its
// navigation, and the scroll indicator that follows a list.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

class HKModalViewContoller;
class KTWatchScrollIndicator;

// The system font of `size` scaled for body text: `bold` with Bold Text on, else `normal`.
graphics::Font bodyFont(double size, graphics::FontWeight normal, graphics::FontWeight bold);
// The root of a modal screen's interface file and its main container, pinned to the safe area
// (top, sides) and the root's bottom, connected to the screen as its main container.
struct ScreenRoot {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::View> container;
};
ScreenRoot makeScreenRoot(HKModalViewContoller& owner);
// Adds the views to `parent`, laid out by constraints.
void addConstrained(ui::View& parent, const std::vector<std::shared_ptr<ui::View>>& views);
// A system symbol drawn in the tint colour at the top-bar size, kept in that colour on a button.
graphics::Image topBarSymbol(const std::string& name);
// True in a compact vertical size class (a phone in landscape).
bool isCompactHeight(const ui::ViewController& screen);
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
    // The indicator, made on first use and attached to `scrollView` inside `container` (top offset
    // 8, trailing margin 6).
    KTWatchScrollIndicator& indicator(const std::shared_ptr<ui::ScrollView>& scrollView,
                                      const std::shared_ptr<ui::View>& container);
    const std::shared_ptr<KTWatchScrollIndicator>& made() const { return indicator_; }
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

// A table or collection delegate whose scroll messages drive the screen's indicator.
template <class Delegate> class ScrollIndicatingDelegate : public Delegate {
  public:
    using Delegate::respondsTo;
    bool respondsTo(ui::ScrollViewDelegate::Op op) const override {
        using Op = ui::ScrollViewDelegate::Op;
        return op == Op::didScroll || op == Op::willBeginDragging || op == Op::didEndDragging ||
               op == Op::didEndDecelerating;
    }
    void scrollViewDidScroll(ui::ScrollView&) override { scrollIndicator().didScroll(); }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { scrollIndicator().willBeginDragging(); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        scrollIndicator().didEndDragging(decelerate);
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { scrollIndicator().didEndDecelerating(); }

  protected:
    // The screen's driver with its indicator made and attached.
    virtual ScrollIndicatorDriver& scrollIndicator() = 0;
};
