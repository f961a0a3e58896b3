// Declarative components in a window, driven as a user drives them: the scroll indicator fading
// off the screen after a drag, the hover highlight under the pointer, a button style's pressed
// look under a finger, a long press that strays past its reach, and digits of equal width.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packages/widget-components/Backport.hpp"
#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/KTLongPressButton.hpp"
#include "packages/widget-components/KTScrollView.hpp"
#include "packages/widget-components/KTWatchButtonStyle.hpp"
#include "packages/widget-components/StyledButton.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"

using namespace declarative;
using graphics::Color;

namespace {

// Declarative content filling a window of `size` (no safe area), as a screen places it.
struct HostedContent {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HostingView> hosting;
    HostedContent(AnyView content, ui::Size size) {
        window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, size});
        window->setWindowSafeAreaInsets({});
        hosting = ui::make<HostingView>(std::move(content));
        hosting->setFrame(ui::Rect{{0, 0}, size});
        window->addSubview(hosting);
        window->layoutIfNeeded();
    }
    Color pixel(double x, double y) const {
        return declarative_testing::pixel(ui::Renderer::render(*window, 1), x, y);
    }
};

bool near(const Color& a, const Color& b) {
    return declarative_testing::near(a, b, 0.06);
}

} // namespace

// A drag shows the indicator; 0.6 s after a drag that ends without momentum it fades out over
// 0.2 s on the screen too, not only in its state.
TEST(HostedComponents, ScrollIndicatorFadesOffTheScreenAfterADrag) {
    varnel_testing::VirtualTime time;
    const Color track = Color::rgb(1, 0, 0), thumb = Color::rgb(0, 0, 1), page = Color::rgb(0, 1, 0);
    std::vector<AnyView> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(ColorView(page).frame(std::nullopt, 40));
    KTScrollView scroll(0, 0, Binding<double>::constant(0), track, thumb, Binding<bool>::constant(false),
                        VStack(HorizontalAlignment::center, 0, rows));
    HostedContent screen(scroll, {200, 400});
    // The track's lower end, away from where the thumb travels for this drag.
    const double x = 200 - 5 - 3, y = 5 + 195;
    EXPECT_TRUE(near(screen.pixel(x, y), page)) << "no indicator before a drag";
    // A slow drag (40 points a second): it ends without momentum.
    screen.window->sendTouch(ui::TouchPhase::began, {100, 300});
    for (double to = 298; to >= 260; to -= 2) {
        time.advance(0.05);
        screen.window->sendTouch(ui::TouchPhase::moved, {100, to});
    }
    screen.window->sendTouch(ui::TouchPhase::ended, {100, 260});
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(near(screen.pixel(x, y), track)) << "shown while dragging and just after";
    time.advance(0.7); // the fade is halfway
    const Color mid = screen.pixel(x, y);
    EXPECT_GT(mid.red, 0.25);
    EXPECT_GT(mid.green, 0.25);
    time.advance(0.2);
    EXPECT_TRUE(near(screen.pixel(x, y), page)) << "faded off the screen";
}

// The hover colour fades in under the pointer and out once it leaves; a finger never shows it.
TEST(HostedComponents, HoverColourShowsUnderThePointer) {
    varnel_testing::VirtualTime time;
    const Color hover = Color::rgb(1, 0, 0), paper = Color::rgb(1, 1, 1);
    AnyView row = HStack(VerticalAlignment::center, 0,
                         {iPadHoverChange(Text::verbatim("Rates").frame(100, 40), hover), Spacer()});
    HostedContent screen(row.background(ColorView(paper)), {200, 40});
    EXPECT_TRUE(near(screen.pixel(4, 20), paper));
    screen.window->tap({50, 20});
    time.advance(1);
    EXPECT_TRUE(near(screen.pixel(4, 20), paper)) << "a tap is no hover";
    screen.window->pointerMoved(ui::Point{50, 20});
    time.advance(1);
    EXPECT_TRUE(near(screen.pixel(4, 20), hover));
    EXPECT_TRUE(near(screen.pixel(0.5, 0.5), paper)) << "inside the rounded clip";
    screen.window->pointerMoved(ui::Point{150, 20});
    time.advance(1);
    EXPECT_TRUE(near(screen.pixel(4, 20), paper));
}

// A styled button shows its pressed look while a finger holds it, its normal look again once it
// lifts, and runs its action only for a finger lifted within reach.
TEST(HostedComponents, ButtonStylesShowThePressedLookUnderAFinger) {
    const Color normal = Color::rgb(0, 0, 1), pressed = Color::rgb(1, 0, 0), text = Color::rgb(1, 1, 1);
    int taps = 0;
    StyledButton button(KTWatchButtonStyle{text, normal, pressed}, Text::verbatim("Convert"),
                        [&] { ++taps; });
    HostedContent screen(AnyView(button).accessibilityIdentifier("convert"), {200, 100});
    auto box = screen.hosting->contentFrame("convert");
    ASSERT_TRUE(box);
    // In the padding beside the title.
    const ui::Point inPadding{box->minX() + 5, box->midY()};
    EXPECT_TRUE(near(screen.pixel(inPadding.x, inPadding.y), normal));
    screen.window->sendTouch(ui::TouchPhase::began, box->center());
    EXPECT_TRUE(near(screen.pixel(inPadding.x, inPadding.y), pressed));
    screen.window->sendTouch(ui::TouchPhase::ended, box->center());
    EXPECT_TRUE(near(screen.pixel(inPadding.x, inPadding.y), normal));
    EXPECT_EQ(taps, 1);

    // A finger that strays past the reach leaves the button unpressed and runs nothing.
    screen.window->sendTouch(ui::TouchPhase::began, box->center());
    screen.window->sendTouch(ui::TouchPhase::moved, {box->midX(), box->midY() + StyledButton::reach + 5});
    EXPECT_TRUE(near(screen.pixel(inPadding.x, inPadding.y), normal));
    screen.window->sendTouch(ui::TouchPhase::ended, {box->midX(), box->midY() + StyledButton::reach + 5});
    EXPECT_EQ(taps, 1);
}

// A press that moves past the button's maximum distance ends: no long press follows, however long
// the finger stays down, and lifting it there taps nothing.
TEST(HostedComponents, LongPressEndsWhenTheFingerMovesPastItsReach) {
    varnel_testing::VirtualTime time;
    std::vector<std::string> ran;
    auto button = KTLongPressButton::verbatim(
        "Hold", 0.5, 10, [&] { ran.push_back("tap"); }, [&] { ran.push_back("long"); });
    HostedContent screen(button->body().frame(120, 60), {120, 60});
    screen.window->sendTouch(ui::TouchPhase::began, {60, 30});
    time.advance(0.2);
    screen.window->sendTouch(ui::TouchPhase::moved, {60, 45});
    time.advance(1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(ran.empty()) << "moved 15 points, past the 10 allowed";
    screen.window->sendTouch(ui::TouchPhase::ended, {60, 45});
    EXPECT_TRUE(ran.empty());

    // Within its reach the press still becomes a long press.
    screen.window->sendTouch(ui::TouchPhase::began, {60, 30});
    screen.window->sendTouch(ui::TouchPhase::moved, {64, 33});
    time.advance(0.6);
    foundation::RunLoop::main().runUntilIdle();
    screen.window->sendTouch(ui::TouchPhase::ended, {64, 33});
    EXPECT_EQ(ran, std::vector<std::string>{"long"});
}

// Digits of equal width: "1111" takes the room of "0000" once the backport's modifier applies.
TEST(HostedComponents, MonospacedDigitsTakeEqualWidths) {
    auto width = [](const std::string& digits, bool monospaced) {
        AnyView text = Text::verbatim(digits).font(Font::system(20)).accessibilityIdentifier("digits");
        ViewHost host(monospaced ? AnyView(backport(text).monospacedDigit()) : text);
        host.layout({300, 100});
        return host.frame("digits")->width();
    };
    EXPECT_LT(width("1111", false), width("0000", false) - 1);
    EXPECT_NEAR(width("1111", true), width("0000", true), 0.01);
}
