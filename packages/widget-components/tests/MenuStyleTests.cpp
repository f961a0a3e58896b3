// The small menu style: a menu built from the configuration, its label padded and coloured, that
// opens on a tap anywhere in its box.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/KTSmallMenuStyle.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"

using namespace declarative;
using graphics::Color;

TEST(MenuStyleTest, SmallMenuStyleBuildsItsMenuWhichOpensFromTheWholePaddedBox) {
    std::vector<std::string> picked;
    ui::Menu menu;
    for (const char* title : {"By Code", "By Name"}) {
        ui::Action a;
        a.title = title;
        a.handler = [&](const ui::Action& action) { picked.push_back(action.title); };
        menu.children.emplace_back(a);
    }
    const Font font = Font::system(15);
    AnyView styled = KTSmallMenuStyle{Color::rgb(0, 0, 1), font, 6}
                         .makeBody({Text::verbatim("Sort"), menu})
                         .accessibilityIdentifier("menu");
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 800});
    window->setWindowSafeAreaInsets({});
    window->setBackgroundColor(Color::white(1));
    auto hosting = ui::make<HostingView>(VStack({styled}));
    hosting->setFrame(ui::Rect{0, 100, 300, 300});
    window->addSubview(hosting);

    // The label in the style's font, with 6 points above and below and 8 at the sides.
    const Size text = ViewHost(Text::verbatim("Sort").font(font)).sizeThatFits({});
    const auto box = hosting->contentFrame("menu");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, (Size{text.width + 16, text.height + 12}));

    // Drawn in the style's colour: blue where the text stands.
    graphics::Image picture = ui::Renderer::render(*window, 1);
    cairo_surface_t* s = picture.surface();
    cairo_surface_flush(s);
    int blue = 0;
    for (int y = static_cast<int>(100 + box->minY()); y < static_cast<int>(100 + box->maxY()); ++y)
        for (int x = static_cast<int>(box->minX()); x < static_cast<int>(box->maxX()); ++x) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
            if ((p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x60) ++blue;
        }
    EXPECT_GT(blue, 10);

    // A tap in the padding beside the text opens the menu; a row runs its action and closes it.
    window->tap({box->minX() + 3, 100 + box->midY()});
    ASSERT_TRUE(window->presentedMenu());
    ASSERT_TRUE(window->menuLayout());
    window->tap(window->menuLayout()->rows[1].frame.center());
    EXPECT_EQ(picked, std::vector<std::string>{"By Name"});
    EXPECT_FALSE(window->presentedMenu());
}
