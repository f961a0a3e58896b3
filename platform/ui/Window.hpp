#pragma once
// Windows (the top of a view tree, with a root controller, safe areas and traits from the device
// profile, the first responder and input delivery) and the screen.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/DropSession.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/KeyPress.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/MenuLayout.hpp"
#include "platform/ui/PointerInteraction.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class ViewController;
class GestureRecognizer;

class Window : public View {
  public:
    // A window the size of the current device's window (device::windowSize()).
    Window();
    explicit Window(Rect frame);
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    Screen screen() const;

    // From the device profile (portrait); settable for tests.
    EdgeInsets windowSafeAreaInsets() const { return safeInsets_; }
    void setWindowSafeAreaInsets(EdgeInsets e);
    TraitCollection windowTraitCollection() const { return traits_; }
    TraitCollection traitCollection() const override;
    void setUserInterfaceStyle(UserInterfaceStyle style);
    // Resizes the window (rotation, split view): controllers get viewWillTransitionToSize and
    // traitCollectionDidChange when the size classes change.
    void transitionToSize(Size size);

    // The controller on top: the last presented one, else the root.
    std::shared_ptr<ViewController> topViewController() const;
    bool isStatusBarHidden() const;

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }

    // Input. Touch points are in window coordinates.
    void sendTouch(TouchPhase phase, Point location, int identifier = 0);
    // Every touch still down ends as cancelled (the window lost the user to another one); their
    // later moves and releases are ignored.
    void cancelTouches();
    // The pointer's shape over `location`: the style of the innermost view there with a pointer
    // interaction that gives one; none for the system pointer.
    std::optional<PointerStyle> pointerStyleAt(Point location);
    // The pointer moved to `location` with no button held, or left the window (none): the view
    // under it hears where it is, and the one it left that it left.
    void pointerMoved(std::optional<Point> location);
    // A touch down and up at `location` (the point's view gets a tap).
    void tap(Point location);
    // Taps the centre of the visible view with this accessibility identifier; false when none.
    bool tapAccessibilityIdentifier(const std::string& identifier);
    // Escape first cancels what lies on top (cancelTopmost); then key commands of the responder
    // chain (the first responder up to the application), where Ctrl, this desktop's command key,
    // also runs the Command commands that no Control command takes; then the first responder's text
    // input. Answers whether anything took the key.
    bool sendKey(const KeyPress& press);
    // Every key command the chain offers now (the discoverability overlay).
    std::vector<KeyCommand> availableKeyCommands() const;
    // The list of the key commands' titles over the window (while Ctrl is held); any key hides it.
    void showKeyCommandList();
    void hideKeyCommandList();
    bool isShowingKeyCommandList() const { return keyCommandList_ != nullptr; }
    // Escape's cancel of the top-most thing: the key-command list, the open menu, else the top-most
    // presentation (ViewController::accessibilityPerformEscape). False when nothing lay on top.
    bool cancelTopmost();
    // A wheel turn or a touchpad's scroll at `location`: the innermost scroll view there that can
    // move along the delta scrolls by it (points; positive moves the content up or left). False
    // when none took it.
    bool scrollWheel(Point location, Point delta);

    // A menu shown by a control (menus as primary action, context menus), over the window next to
    // `sourceRect` of the source view (its bounds when none). While it is open a touch on a row
    // runs the row's action and closes it, and a touch elsewhere only closes it.
    const std::optional<Menu>& presentedMenu() const { return menu_; }
    void presentMenu(Menu menu, std::weak_ptr<View> source, std::optional<Rect> sourceRect = std::nullopt);
    // The same next to `anchor`, in this window's coordinates.
    void presentMenuAt(Menu menu, std::weak_ptr<View> source, Rect anchor);
    // Where the open menu's rows lie, in window coordinates; none while no menu is open.
    std::optional<MenuLayout> menuLayout() const;
    // The open menu's look: that of the view it opened from (screens may set their own style),
    // else the window's.
    UserInterfaceStyle menuInterfaceStyle() const;
    // The row a finger holds down (drawn highlighted), by its index in the layout's rows.
    std::optional<std::size_t> highlightedMenuRow() const { return menuHighlight_; }
    // Performs the menu's action titled `title` (searching submenus) and closes the menu.
    bool performMenuAction(const std::string& title);
    void dismissMenu();

    // A window drawn inside the content of another window's view (a UI view placed in declarative
    // content): the view that draws it and this window's frame in that view's bounds. Its menus
    // open over the other window.
    struct Embedding {
        std::shared_ptr<View> host;
        Rect frame;
    };
    // Asked each time a menu opens (the place may have moved); none while the window is not shown.
    void setEmbedding(std::function<std::optional<Embedding>()> locator) { embedding_ = std::move(locator); }

    // A drop at the session's location: the nearest view there, or an ancestor of it, with a drop
    // interaction takes it. False when none did.
    bool drop(const DropSession& session);

    // The visible accessible texts, top to bottom, left to right (an open menu's rows last).
    std::vector<std::string> accessibleTexts();
    // The same with where each lies in the window (its visible part).
    struct AccessibleElement {
        std::string text;
        Rect frame;
        // A tap on its middle lands on another view (one over it, a sheet over the screen).
        bool covered = false;
    };
    std::vector<AccessibleElement> accessibleElements();

    std::shared_ptr<Responder> nextResponder() const override;

    // Keeps touches and the first responder from pointing into a removed subtree.
    void viewWillLeave(View* view);

  private:
    // Whether two recognisers may both hold a touch: either one's delegate says so.
    static bool mayShareTouch(GestureRecognizer& a, GestureRecognizer& b);
    void failLosers(const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers);
    friend class Responder;
    friend class ViewController;
    void setFirstResponder(std::weak_ptr<Responder> r) { firstResponder_ = std::move(r); }
    void computeTraits();
    // A touch while a menu is open: on a row it picks it, elsewhere it closes the menu. True when
    // the menu took the touch.
    bool sendMenuTouch(TouchPhase phase, Point location, int identifier);

    std::shared_ptr<ViewController> root_;
    EdgeInsets safeInsets_;
    TraitCollection traits_;
    std::weak_ptr<Responder> firstResponder_;
    struct ActiveTouch {
        Touch touch;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
    };
    std::map<int, ActiveTouch> touches_;
    std::optional<Menu> menu_;
    std::weak_ptr<View> menuSource_;
    Rect menuAnchor_;
    std::optional<int> menuTouch_;
    std::optional<std::size_t> menuHighlight_;
    std::function<std::optional<Embedding>()> embedding_;
    std::weak_ptr<View> hovered_;
    std::shared_ptr<View> keyCommandList_;
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int tapCount_ = 0;
};

} // namespace ui
