// UI-layer views placed in declarative trees: the blur materials drawn over a real picture, the
// scroll view with its own indicator, the menu button, the share sheet and the pointer shape.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "packages/widget-components/BlurryVibrantView.hpp"
#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/KTActivityViewController.hpp"
#include "packages/widget-components/KTMenuButton.hpp"
#include "packages/widget-components/KTPointerShapeContainerView.hpp"
#include "packages/widget-components/KTScrollView.hpp"
#include "packages/widget-components/KTiOSBlurView.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using namespace declarative;
using graphics::Color;

namespace {

// The red channel of the pixel at (x, y) in pixels.
int red(const graphics::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(s);
    return int((reinterpret_cast<const std::uint32_t*>(row)[x] >> 16) & 0xff);
}

// The green channel of the pixel at (x, y) in pixels.
int green(const graphics::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(s);
    return int((reinterpret_cast<const std::uint32_t*>(row)[x] >> 8) & 0xff);
}

// Black and white stripes two points wide.
AnyView stripes(int count) {
    std::vector<AnyView> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(ColorView(i % 2 ? Color::white(1) : Color::black(1)).frame(2, std::nullopt));
    return HStack(VerticalAlignment::center, 0, bars);
}

// The largest step between neighbouring pixels of row `y` from x0 to x1.
int largestStep(const graphics::Image& image, int y, int x0, int x1) {
    int step = 0;
    for (int x = x0; x < x1; ++x)
        step = std::max(step, std::abs(red(image, x + 1, y) - red(image, x, y)));
    return step;
}

} // namespace

// The material blurs the stripes behind it into an even tone; beside it they stay sharp.
TEST(Representables, BlurMaterialsBlurWhatLiesBehindThem) {
    ViewHost host(ZStack(
        Alignment::leading(),
        {stripes(40),
         AnyView(KTiOSBlurView(ui::VisualEffectView::BlurStyle::systemUltraThinMaterial)).frame(40, 40)}));
    auto image = host.render({80, 40}, 2);
    EXPECT_EQ(largestStep(image, 40, 100, 150), 255); // beside the material
    EXPECT_LE(largestStep(image, 40, 10, 70), 4);     // under it
    const int under = red(image, 40, 40);
    EXPECT_GT(under, 80); // a mid tone under the light tint, neither stripe
    EXPECT_LT(under, 230);

    // Content on the vibrancy layer draws sharp over the blur in the material's vibrant colour,
    // not its own; an update shows new content in the same host, and styles equal to the current
    // ones rebuild no effect.
    auto content = [](double side) { return AnyView(ColorView(Color::rgb(1, 0, 0)).frame(side, side)); };
    Representable<BlurryVibrantView> vibrant(BlurryVibrantView(
        BlurryVibrantView_::BlurStyle::regular, BlurryVibrantView_::VibrancyStyle::label, content(10)));
    ViewHost over(ZStack({stripes(20), AnyView(vibrant)}));
    auto first = over.render({40, 40}, 2);
    EXPECT_LT(red(first, 40, 40), 110); // dark grey on the light material, not red
    EXPECT_LT(std::abs(red(first, 40, 40) - green(first, 40, 40)), 30);
    EXPECT_GT(red(first, 16, 40), 180); // the material beside the content
    auto made = vibrant.placement()->view;
    auto blur = std::static_pointer_cast<BlurryVibrantView_>(made)->blurEffect();
    over.setRoot(ZStack({stripes(20), AnyView(Representable<BlurryVibrantView>(BlurryVibrantView(
                                          BlurryVibrantView_::BlurStyle::regular,
                                          BlurryVibrantView_::VibrancyStyle::label, content(30))))}));
    auto second = over.render({40, 40}, 2);
    EXPECT_LT(red(second, 16, 40), 110);
    EXPECT_EQ(vibrant.placement()->view, made);
    EXPECT_EQ(std::static_pointer_cast<BlurryVibrantView_>(made)->blurEffect(), blur);
}

TEST(Representables, ScrollViewDrivesItsIndicatorAndPublishesTheOffset) {
    varnel_testing::VirtualTime time;
    double offset = 0;
    bool force = true;
    Binding<double> offsetBinding([&] { return offset; }, [&](const double& v) { offset = v; });
    Binding<bool> forceBinding([&] { return force; }, [&](const bool& v) { force = v; });
    std::vector<AnyView> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(ColorView(Color::white(i % 2)).frame(std::nullopt, 40));
    KTScrollView scroll(0, 0, offsetBinding, Color::white(0.5), Color::white(1), forceBinding,
                        VStack(HorizontalAlignment::center, 0, rows));
    ViewHost host(scroll);
    host.render({200, 300});
    EXPECT_EQ(scroll.scrollIndicatorOpacity(), 0);
    EXPECT_EQ(scroll.scrollPercent(), 0);

    host.drag({100, 280}, {100, 80}, 8);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_GT(offset, 150);
    EXPECT_GT(scroll.scrollPercent(), 0.2);
    EXPECT_FALSE(force); // a drag clears the forced update
    time.advance(5);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(scroll.scrollIndicatorOpacity(), 0);
    EXPECT_EQ(scroll.indicator()->presentedOpacity(), 0);
}

TEST(Representables, MenuButtonOpensItsMenuOnAPlainTap) {
    ui::Menu menu;
    ui::Action copy;
    copy.title = "Copy";
    menu.children.emplace_back(copy);
    Representable<KTMenuButton> button(KTMenuButton("ellipsis.circle", Color::rgb(1, 0, 0), menu));
    ViewHost host(AnyView(button).frame(44, 44));
    host.render({44, 44});
    auto made = std::static_pointer_cast<ui::Button>(button.placement()->view);
    EXPECT_TRUE(made->showsMenuAsPrimaryAction());
    EXPECT_EQ(made->contentHuggingPriority(ui::LayoutAxis::horizontal), 750);
    EXPECT_EQ(made->tintColor(), Color::rgb(1, 0, 0));
    host.touchBegan({22, 22});
    host.touchEnded({22, 22});
    ASSERT_TRUE(button.placement()->window->presentedMenu());
    EXPECT_TRUE(button.placement()->window->presentedMenu()->findAction("Copy"));
}

TEST(Representables, ShareSheetTakesItsItemsOnceAndExcludesOnlyWhatItIsGiven) {
    std::vector<KTActivityViewController::Item> items{{std::string("12 EUR"), std::nullopt, std::nullopt}};
    Binding<std::vector<KTActivityViewController::Item>> bound([&] { return items; },
                                                               [&](const auto& v) { items = v; });
    RepresentableContext context;
    for (const auto& excluded :
         {std::optional<std::vector<std::string>>{}, std::optional(std::vector<std::string>{})}) {
        auto sheet = KTActivityViewController(excluded, bound).makeUIViewController(context);
        EXPECT_TRUE(sheet->excludedActivityTypes.empty());
    }
    auto sheet =
        KTActivityViewController(std::vector<std::string>{"mail"}, bound).makeUIViewController(context);
    items.push_back({std::string("later"), std::nullopt, std::nullopt});
    EXPECT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_EQ(sheet->excludedActivityTypes, std::vector<std::string>{"mail"});
}

TEST(Representables, PointerContainerFillsWithItsContentAndShapesThePointer) {
    KTPointerShapeContainerView value(ColorView(Color::rgb(0, 1, 0)));
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 200, 100});
    RepresentableContext context{value.makeCoordinator(), {}};
    auto container = value.makeUIView(context);
    container->setFrame(ui::Rect{20, 10, 120, 60});
    window->addSubview(container);
    window->layoutIfNeeded();
    EXPECT_EQ(value.content()->frame(), (ui::Rect{0, 0, 120, 60}));
    auto style = window->pointerStyleAt({50, 40});
    ASSERT_TRUE(style);
    EXPECT_EQ(style->shape.bounds(), (graphics::Rect{19, 19, 19, 19}));
    EXPECT_FALSE(window->pointerStyleAt({180, 90})); // beside the container: the system pointer
}

// Inside a hosting view, the button's menu opens over the hosting view's window beside the
// button; its rows take taps, and a tap beside it closes it without reaching the content below.
TEST(Representables, MenuButtonOpensItsMenuOverTheWindowOfItsHostingView) {
    varnel_testing::VirtualTime time;
    std::vector<std::string> picked;
    ui::Menu menu;
    for (const char* title : {"Copy", "Delete"}) {
        ui::Action a;
        a.title = title;
        a.attributes = title == std::string("Delete") ? ui::Action::destructive : ui::Action::none;
        a.handler = [&](const ui::Action& action) { picked.push_back(action.title); };
        menu.children.emplace_back(a);
    }
    int contentTaps = 0;
    Representable<KTMenuButton> button(KTMenuButton("ellipsis.circle", Color::rgb(1, 0, 0), menu));
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 800});
    window->setWindowSafeAreaInsets({});
    // The button lies in the middle of the hosting view, around (150, 250) in the window.
    auto hosting =
        ui::make<HostingView>(ZStack({ColorView(Color::white(1)).gesture(TapGesture([&] { ++contentTaps; })),
                                      AnyView(button).frame(44, 44)}));
    hosting->setFrame(ui::Rect{0, 100, 300, 300});
    window->addSubview(hosting);

    window->tap({150, 250});
    EXPECT_FALSE(button.placement()->window->presentedMenu());
    ASSERT_TRUE(window->menuLayout());
    // Below the button, along its leading edge.
    auto place = hosting->host().frame(*button.placement()->element.lock());
    ASSERT_TRUE(place);
    EXPECT_EQ(window->menuLayout()->frame, (ui::Rect{place->minX(), 100 + place->maxY() + 8, 250, 88}));
    window->tap(window->menuLayout()->rows[0].frame.center());
    EXPECT_EQ(picked, std::vector<std::string>{"Copy"});
    EXPECT_FALSE(window->presentedMenu());

    window->tap({150, 250});
    ASSERT_TRUE(window->presentedMenu());
    window->tap({20, 120});
    EXPECT_FALSE(window->presentedMenu());
    EXPECT_EQ(contentTaps, 0);
    window->tap({20, 120});
    EXPECT_EQ(contentTaps, 1);
}

// The container's pointer shape applies over its area inside declarative content, whether the
// tree is asked directly or through the window of a hosting view.
TEST(Representables, PointerShapeAppliesOverTheContainerInsideDeclarativeContent) {
    // A 220 x 100 row: grey from x 0 to 100, the container from 100 to 220 (y 20 to 80).
    auto row = [] {
        return HStack(VerticalAlignment::center, 0,
                      {ColorView(Color::white(0.5)).frame(100, 100),
                       AnyView(KTPointerShapeContainerView(ColorView(Color::rgb(0, 1, 0)))).frame(120, 60)});
    };
    ViewHost host(row());
    host.layout({220, 100});
    auto style = pointerStyleAt(host, {160, 50});
    ASSERT_TRUE(style);
    EXPECT_EQ(style->shape.bounds(), (graphics::Rect{19, 19, 19, 19}));
    EXPECT_FALSE(pointerStyleAt(host, {50, 50}));
    EXPECT_FALSE(pointerStyleAt(host, {160, 90}));

    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 300, 200});
    auto hosting = ui::make<HostingView>(row());
    hosting->setFrame(ui::Rect{40, 40, 220, 100});
    window->addSubview(hosting);
    EXPECT_TRUE(window->pointerStyleAt({200, 90}));
    EXPECT_FALSE(window->pointerStyleAt({90, 90}));
}
