/*
 * Renders a visible window and reads single pixels to check that a popover's arrow and a text
 * field's caret are drawn where their frames say. The fixture's root is plain black, so colour at
 * a tested point comes from the view under test. Rendering at scale 1 makes one point one pixel,
 * which lets window coordinates serve as pixel coordinates. Virtual time lets a fade be sampled at
 * its start and after its end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Reads one pixel of a surface with 32-bit pixels; x and y must lie inside the image. Red is in
// bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xffff0000 gives {255, 0, 0}. The top
// byte is dropped.
Rgb pixel(const graphics::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing may be
    // absent from it.
    cairo_surface_flush(s);
    // The stride is in bytes and can exceed the width times four, so the row is found on the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                       y * cairo_image_surface_get_stride(s));
    std::uint32_t v = row[x];
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

// Answers none when asked how to adapt, so the popover keeps its own size and arrow on a narrow
// phone screen.
class KeepPopover : public AdaptivePresentationControllerDelegate {
  public:
    bool respondsTo(Op op) const override { return op == Op::adaptivePresentationStyle; }
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override {
        return ModalPresentationStyle::none;
    }
};

struct DrawingTest : ::testing::Test {
    void SetUp() override {
        // Set before the window and the root are made, so both are created under this profile.
        device::setCurrent(*device::profileNamed("iPhone 14"));
        window = std::make_shared<Window>(Rect{0, 0, 390, 844});
        root = std::make_shared<ViewController>();
        root->view()->setBackgroundColor(Color{0, 0, 0, 1});
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Application::shared().reset(); }
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root;
};

} // namespace

TEST_F(DrawingTest, PopoverArrowPointsAtItsSourceInThePopoversColour) {
    auto source = make<View>(Rect{100, 200, 40, 30});
    root->view()->addSubview(source);
    auto pop = std::make_shared<ViewController>();
    pop->setModalPresentationStyle(ModalPresentationStyle::popover);
    pop->setPreferredContentSize(Size{200, 150});
    pop->view()->setBackgroundColor(Color{1, 0, 0, 1});
    auto keep = std::make_shared<KeepPopover>();
    auto ppc = pop->popoverPresentationController();
    ppc->setSourceView(source);
    ppc->setDelegate(keep);
    root->present(pop, false);
    ASSERT_EQ(ppc->arrowDirection(), arrowUp);
    // The source's middle is x 100 + 20 = 120, and half the popover's width is 100, so it starts
    // at 20. Its top is the source's bottom edge, 230, plus 13.
    EXPECT_EQ(pop->view()->frame(), (Rect{20, 243, 200, 150}));
    // Under the source's middle, from the source's bottom edge into the popover.
    ASSERT_TRUE(ppc->arrowView());
    // Centred on 120, the 26-point arrow starts at 107. It ends at 244, one point below the
    // popover's top at 243, so the two overlap and leave no gap.
    EXPECT_EQ(ppc->arrowView()->frame(), (Rect{107, 230, 26, 14}));

    graphics::Image image = Renderer::render(*window, 1);
    EXPECT_EQ(pixel(image, 120, 238), (Rgb{255, 0, 0})); // inside the triangle
    EXPECT_EQ(pixel(image, 108, 232), (Rgb{0, 0, 0}));   // beside its point
    EXPECT_EQ(pixel(image, 120, 300), (Rgb{255, 0, 0})); // the popover itself

    // A tap on the arrow is a tap outside the popover; gone with it.
    window->tap(Point{120, 236});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    image = Renderer::render(*window, 1);
    EXPECT_EQ(pixel(image, 120, 238), (Rgb{0, 0, 0}));

    // Presented with animation, the arrow fades in with the popover.
    root->present(pop, true);
    // Time has not moved since the call, so the arrow is still fully transparent and the black
    // root shows.
    EXPECT_EQ(pixel(Renderer::render(*window, 1), 120, 238), (Rgb{0, 0, 0}));
    time.advance(1);
    EXPECT_EQ(pixel(Renderer::render(*window, 1), 120, 238), (Rgb{255, 0, 0}));
}

TEST_F(DrawingTest, TextFieldShowsACaretAtTheInsertionPointWhileEditing) {
    auto field = make<TextField>(Rect{20, 100, 200, 40});
    field->setTintColor(Color{0, 0, 1, 1});
    field->setBackgroundColor(Color{1, 1, 1, 1});
    root->view()->addSubview(field);
    EXPECT_FALSE(field->caretRect());

    ASSERT_TRUE(field->becomeFirstResponder());
    auto empty = field->caretRect();
    ASSERT_TRUE(empty);
    // The caret's rectangle is in the field's own coordinates: 4 points in from the left and
    // centred in the 40-point height.
    EXPECT_EQ(empty->minX(), 4);
    EXPECT_EQ(empty->width(), 2);
    EXPECT_NEAR(empty->midY(), 20, 0.01);

    field->insertText("12");
    auto typed = field->caretRect();
    ASSERT_TRUE(typed);
    graphics::TextAttributes a;
    a.font = field->font();
    // The expected position is the 4-point inset plus the text's width, which has to be measured
    // in the field's own font.
    EXPECT_NEAR(typed->minX(), 4 + graphics::measureText(graphics::AttributedString("12", a)).width, 0.5);

    graphics::Image image = Renderer::render(*window, 1);
    // Moves from the field's coordinates to the window's. Rounding minX down and adding 1 picks a
    // pixel that the 2-point caret covers completely even when minX is fractional, so its colour
    // is pure.
    int x = 20 + static_cast<int>(typed->minX()) + 1, y = 120;
    EXPECT_EQ(pixel(image, x, y), (Rgb{0, 0, 255}));
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->caretRect());
    image = Renderer::render(*window, 1);
    EXPECT_NE(pixel(image, x, y), (Rgb{0, 0, 255}));
}
