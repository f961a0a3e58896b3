// The reusable view components on a screen under the UI layer's hosts, in declarative content
// inside a hosting view: a blur material and vibrant content over a busy picture, a pointer-shape
// container, a menu in the small menu style and a menu button. "--page menu" opens the button's
// menu once the screen shows, "--page small-menu" the small menu's:
//   varnel_widget_components_screen --theme light --page menu --headless
//       --device "iPhone SE (1st generation)" --screenshot menu-light.png
// In a window the pointer takes the container's shape over it, and the menus open on a click.
#include <memory>
#include <string>
#include <vector>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/widget-components/BlurryVibrantView.hpp"
#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/KTMenuButton.hpp"
#include "packages/widget-components/KTPointerShapeContainerView.hpp"
#include "packages/widget-components/KTSmallMenuStyle.hpp"
#include "packages/widget-components/KTiOSBlurView.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace declarative;
using graphics::Color;

namespace {

// Flags and stripes over a gradient: something for the materials to blur.
AnyView picture(const KTCurrencyManager& catalog) {
    // Built once and placed in two rows, above and below the stripes, so the materials have the
    // same detail to blur at both heights.
    std::vector<AnyView> flags;
    for (const char* code : {"EUR", "JPY", "GBP", "BRL", "INR", "CHF"})
        flags.push_back(ImageView::resizable(catalog.getCurrencyObject(code).FlagViewImage(false))
                            .aspectRatio(std::nullopt, ContentMode::fit)
                            .frame(std::nullopt, 34));
    std::vector<AnyView> bars;
    // Even indexes are black and odd ones white; 48 bars of 4 points make a strip 192 points wide,
    // with hard edges that show how strong a blur is.
    for (int i = 0; i < 48; ++i)
        bars.push_back(ColorView(i % 2 ? Color::white(1) : Color::black(1)).frame(4, std::nullopt));
    return ZStack({GradientView(
                       LinearGradient{Gradient({Color::rgb(0.95, 0.45, 0.2), Color::rgb(0.2, 0.35, 0.9)}),
                                      UnitPoint::topLeading(), UnitPoint::bottomTrailing()}),
                   VStack(HorizontalAlignment::center, 10,
                          {HStack(VerticalAlignment::center, 8, flags),
                           HStack(VerticalAlignment::center, 0, bars).frame(std::nullopt, 40),
                           HStack(VerticalAlignment::center, 8, flags)})})
        .clipped();
}

// Builds one menu entry whose title doubles as its identifier, so titles have to differ within a
// menu if entries are to be told apart. An empty symbol leaves the image unset.
ui::Action action(const std::string& title, std::string symbol = {}, unsigned attributes = ui::Action::none) {
    ui::Action a;
    a.title = title;
    a.identifier = title;
    a.attributes = attributes;
    if (!symbol.empty()) a.image = graphics::Image::systemImage(symbol);
    // The handler reads the title from the action it is handed, not from a captured copy, so the
    // printed line names the entry that was really picked.
    a.handler = [](const ui::Action& picked) { foundation::console::print("menu: " + picked.title); };
    return a;
}

// Covers the entry variants in one menu: a checked one, a plain one, a disabled one and a
// destructive one.
ui::Menu menu() {
    ui::Action copy = action("Copy Rate", "doc.on.doc");
    copy.state = ui::Action::State::on;
    // The destructive entry sits in a nested menu with the inline option, which shows it as a
    // section of the same menu instead of behind a further submenu.
    ui::Menu more{
        "", {}, "", ui::Menu::displayInline, {action("Remove Pair", "trash", ui::Action::destructive)}};
    return ui::Menu{"",
                    {},
                    "",
                    0,
                    {copy, action("Share", "square.and.arrow.up"),
                     action("Paste Amount", "arrow.down", ui::Action::disabled), more}};
}

// Entries without symbols, the first one checked, so the small menu can be looked at with text
// alone.
ui::Menu sortMenu() {
    ui::Action byCode = action("By Code");
    byCode.state = ui::Action::State::on;
    return ui::Menu{"", {}, "", 0, {byCode, action("By Name"), action("By Rate")}};
}

// Builds the whole screen content as one value. The scheme is passed in as a flag and picks the
// ink, the materials and the fills here, so it has to agree with the interface style the screen
// later sets on its window.
AnyView page(const KTCurrencyManager& catalog, bool light) {
    const Color ink = light ? Color::black(0.85) : Color::white(1);
    auto text = [&](const std::string& t, Font font = Font::headline()) {
        return AnyView(Text::verbatim(t).font(font).foregroundColor(ink));
    };
    using Blur = ui::VisualEffectView::BlurStyle;
    // The empty spacer pushes the 140-point material to the trailing edge, leaving the rest of the
    // picture uncovered to compare with.
    AnyView blurred =
        ZStack({picture(catalog),
                HStack(VerticalAlignment::center, 0,
                       {Spacer(0), AnyView(KTiOSBlurView(light ? Blur::systemThinMaterial : Blur::dark))
                                       .frame(140, std::nullopt)})});
    // Each vibrant strip is 44 points high, so the three stacked below take 132 of the 150 points
    // given to that section.
    auto vibrant = [&](BlurryVibrantView_::VibrancyStyle style, AnyView content) {
        return AnyView(BlurryVibrantView(Blur::regular, style, std::move(content))).frame(std::nullopt, 44);
    };
    // The same picture lies behind a label, a secondary label and a filled shape, so the vibrancy
    // styles can be compared over like content.
    AnyView vibrancy =
        ZStack({picture(catalog),
                VStack(HorizontalAlignment::center, 0,
                       {vibrant(BlurryVibrantView_::VibrancyStyle::label,
                                HStack(VerticalAlignment::center, 8,
                                       {ImageView(Image::systemName("star.fill")), text("Vibrant label")})),
                        vibrant(BlurryVibrantView_::VibrancyStyle::secondaryLabel, text("Secondary label")),
                        vibrant(BlurryVibrantView_::VibrancyStyle::fill,
                                Shape::roundedRectangle(8).fill(Color::white(1)).frame(160, 24))})
                    .padding(Edge::horizontal, 24)});
    // The pointer container gets a plain filled area with a caption, so its extent can be seen
    // even when no pointer is over it.
    AnyView pointerArea =
        ZStack({Shape::roundedRectangle(10).fill(light ? Color::white(0.9) : Color::white(0.18)),
                text("Pointer area", Font::subheadline())});
    // The identifiers given to the two menus here are the strings main passes on as the menu to
    // open. Change one and the other has to follow, or the screen finds no frame for it and opens
    // nothing.
    return VStack(HorizontalAlignment::leading, 12,
                  {text("Components", Font::title()), blurred.frame(std::nullopt, 130),
                   vibrancy.frame(std::nullopt, 150),
                   HStack(VerticalAlignment::center, 12,
                          {AnyView(KTPointerShapeContainerView(pointerArea)).frame(std::nullopt, 44),
                           KTSmallMenuStyle{Color::rgb(0.2, 0.5, 1), Font::subheadline(), 6}
                               .makeBody({Text::verbatim("Sort"), sortMenu()})
                               .accessibilityIdentifier("smallMenu"),
                           AnyView(KTMenuButton("ellipsis.circle", Color::rgb(0.2, 0.5, 1), menu()))
                               .frame(44, 44)
                               .accessibilityIdentifier("menuButton")}),
                   Spacer(0)})
        .padding(16);
}

// Owns the hosting view and drives it through the controller's life cycle: content is made on
// load, the theme goes to the window before it appears, the frame follows each layout, and the
// requested menu is opened after the first appearance.
class ComponentsScreen : public ui::ViewController {
  public:
    // `openMenu`: the accessibility identifier of the menu to open once shown, if any.
    ComponentsScreen(bool light, std::string openMenu) : light_(light), openMenu_(std::move(openMenu)) {}

    // The catalog is first asked for here, once the host is running, and by then main has already
    // moved the home folder.
    void viewDidLoad() override {
        view()->setBackgroundColor(light_ ? Color::white(1) : Color::black(1));
        hosting_ = ui::make<HostingView>(page(*foundation::Shared<KTCurrencyManager>::get(), light_));
        view()->addSubview(hosting_);
    }
    // The style is set on the window, so it also reaches whatever the window shows besides this
    // view. The window is checked for null before it is used.
    void viewWillAppear(bool) override {
        if (auto* window = view()->window())
            window->setUserInterfaceStyle(light_ ? ui::UserInterfaceStyle::light
                                                 : ui::UserInterfaceStyle::dark);
    }
    // Keeps the content clear of the safe areas; the frame is recomputed on each layout pass
    // because bounds and insets may both change.
    void viewDidLayoutSubviews() override {
        hosting_->setFrame(view()->bounds().inset(view()->safeAreaInsets()));
    }
    // Has to wait for the appearance: the button's frame is known only after layout, and the tap
    // needs a window to land in.
    void viewDidAppear(bool) override {
        if (openMenu_.empty() || opened_) return;
        // Set before the tap, so a later appearance cannot open the menu a second time.
        opened_ = true;
        // A tap on the button, as a finger would give it.
        auto* window = view()->window();
        // Looks the menu up by accessibility identifier; when nothing carries it, no tap is sent.
        // The button's centre is in the hosting view's coordinates and is converted to the
        // window's before the tap.
        auto button = hosting_->contentFrame(openMenu_);
        if (window && button) window->tap(hosting_->convertPointTo(button->center(), nullptr));
    }

  private:
    bool light_;
    // Empty means that no menu is opened.
    std::string openMenu_;
    bool opened_ = false;
    // Null until the view has loaded; the layout and appearance steps rely on it being set.
    std::shared_ptr<HostingView> hosting_;
};

} // namespace

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_widget_components_screen [--page NAME] [--theme dark|light] [host options]\n"
            "The reusable view components on a screen: a blur material and vibrant content over a busy\n"
            "picture, a pointer-shape container and a menu button; menu opens the button's menu.\n",
            {"components", "menu"}, "components"))
        return 0;
    // Without a page argument the plain components page is used, which opens no menu.
    auto args = ui::GalleryArguments::parse(argc, argv, "components");
    // An unknown page lists the valid names and ends with status 2, before a home folder is made
    // or a window opened.
    if (args.page != "components" && args.page != "menu" && args.page != "small-menu") {
        foundation::console::print("pages: components, menu, small-menu");
        return 2;
    }
    // The catalog's rate cache goes to a throw-away home.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-components")) return 1;
    const bool light = args.light();
    // All three pages show the same content; the page name only chooses which menu is tapped open,
    // and an empty identifier stands for none.
    const std::string openMenu = args.page == "menu"         ? "menuButton"
                                 : args.page == "small-menu" ? "smallMenu"
                                                             : "";
    // The factory captures by copy, so each screen it makes gets its own values whenever the host
    // calls it.
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(),
                       [=] { return std::make_shared<ComponentsScreen>(light, openMenu); });
}
