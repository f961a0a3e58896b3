#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/demo/TestScreen.hpp"

using namespace ui;
namespace fs = std::filesystem;

namespace {

struct Difference {
    bool sameSize = false;
    double meanChannelDifference = 0;
    double fractionOfPixelsOff = 0; // any channel more than 48 away
};

Difference compare(const graphics::Image& a, const graphics::Image& b) {
    Difference d;
    cairo_surface_t *sa = a.surface(), *sb = b.surface();
    int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb)) return d;
    d.sameSize = true;
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    double total = 0;
    long off = 0;
    for (int y = 0; y < h; ++y) {
        auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sa) +
                                                          y * cairo_image_surface_get_stride(sa));
        auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sb) +
                                                          y * cairo_image_surface_get_stride(sb));
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                int diff = std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                    static_cast<int>((rb[x] >> shift) & 0xff));
                total += diff;
                worst = std::max(worst, diff);
            }
            off += worst > 48;
        }
    }
    d.meanChannelDifference = total / (3.0 * w * h);
    d.fractionOfPixelsOff = static_cast<double>(off) / (static_cast<double>(w) * h);
    return d;
}

const fs::path reference = fs::path(VARNEL_UI_TEST_DATA) / "test-screen.png";

struct RenderTest : ::testing::Test {
    void SetUp() override { device::setCurrent(*device::profileNamed("iPhone 14")); }
    void TearDown() override { Application::shared().reset(); }
};

} // namespace

TEST_F(RenderTest, TestScreenMatchesTheReferenceImage) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(demo::makeTestScreen());
    window->makeKeyAndVisible();
    graphics::Image image = Renderer::render(*window, 1);
    EXPECT_EQ(image.size(), (Size{390, 844}));
    if (std::getenv("VARNEL_UPDATE_REFERENCES")) {
        ASSERT_TRUE(image.writePNG(reference));
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expected = graphics::Image::fromFile(reference);
    ASSERT_TRUE(expected) << "missing " << reference << " (VARNEL_UPDATE_REFERENCES=1 writes it)";
    Difference d = compare(image, *expected);
    ASSERT_TRUE(d.sameSize);
    bool close = d.meanChannelDifference < 1.5 && d.fractionOfPixelsOff < 0.005;
    if (!close) image.writePNG(fs::temp_directory_path() / "varnel-test-screen-actual.png");
    EXPECT_TRUE(close) << "mean " << d.meanChannelDifference << ", off " << d.fractionOfPixelsOff
                       << "; the render is in the temporary folder as varnel-test-screen-actual.png";
}

TEST_F(RenderTest, HeadlessHostTapsDumpsAndWritesScreenshots) {
    varnel_testing::TempDir dir;
    varnel_testing::ConsoleCapture console;
    fs::path shot = dir.path() / "shot.png";
    std::string shotArg = shot.string();
    const char* argv[] = {"demo",         "--headless",    "--device", "iPhone SE (1st generation)",
                          "--tap",        "convertButton", "--keys",   "ab{cmd+c}",
                          "--dump",       "--scale",       "1",        "--screenshot",
                          shotArg.c_str()};
    EXPECT_EQ(runHost(static_cast<int>(std::size(argv)), argv, [] { return demo::makeTestScreen(); }), 0);
    EXPECT_TRUE(console.contains("Converted 1×"));
    EXPECT_TRUE(console.contains("Row 1"));
    auto image = graphics::Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{320, 568}));

    EXPECT_EQ(
        parseHostArguments(3, std::array<const char*, 3>{"demo", "--device", "iPad Pro (12.9-inch)"}.data())
            .script.device,
        std::optional<std::string>("iPad Pro (12.9-inch) (6th generation)"));
    EXPECT_FALSE(parseHostArguments(3, std::array<const char*, 3>{"demo", "--device", "iPhone"}.data())
                     .error.empty()); // ambiguous
    const char* bad[] = {"demo", "--device", "Pocket Calculator"};
    EXPECT_EQ(runHost(3, bad, [] { return demo::makeTestScreen(); }), 64);
    const char* missing[] = {"demo", "--headless", "--tap", "noSuchButton"};
    EXPECT_EQ(runHost(4, missing, [] { return demo::makeTestScreen(); }), 1);
    auto keys = parseKeys("1{cmd+shift+z}{return}€");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1].input, "z");
    EXPECT_EQ(keys[1].modifierFlags, unsigned(modifierCommand | modifierShift));
    EXPECT_EQ(keys[2].input, KeyCommand::inputReturn);
    EXPECT_EQ(keys[3].input, "€");
}

TEST_F(RenderTest, SdlHostUnderXvfbTapsAndMatchesTheHeadlessRender) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    varnel_testing::TempDir dir;
    fs::path windowShot = dir.path() / "window.png", headlessShot = dir.path() / "headless.png";
    std::string common = std::string(" --device 'iPhone 14' --scale 1 --tap convertButton --screenshot ");
    // Sanitizer builds: the display libraries keep allocations to the end, which is no fault of ours.
    std::string windowed = "ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 800x1000x24' " +
                           std::string(VARNEL_UI_DEMO) + " --window" + common + windowShot.string() + " > " +
                           (dir.path() / "log").string() + " 2>&1";
    int status = std::system(windowed.c_str());
    if (status != 0 && !fs::exists(windowShot))
        GTEST_SKIP() << "no virtual display could be started (status " << status << ")";
    ASSERT_EQ(status, 0);
    std::string headless = "ASAN_OPTIONS=detect_leaks=0 " + std::string(VARNEL_UI_DEMO) + " --headless" +
                           common + headlessShot.string();
    ASSERT_EQ(std::system(headless.c_str()), 0);
    auto a = graphics::Image::fromFile(windowShot), b = graphics::Image::fromFile(headlessShot);
    ASSERT_TRUE(a && b);
    Difference d = compare(*a, *b);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LT(d.meanChannelDifference, 0.5);
    EXPECT_LT(d.fractionOfPixelsOff, 0.001);
    // The tap reached the button in the window too: the screen differs from the untapped reference.
    auto untapped = graphics::Image::fromFile(reference);
    ASSERT_TRUE(untapped);
    EXPECT_GT(compare(*a, *untapped).fractionOfPixelsOff, 0.0005);
}

TEST_F(RenderTest, LooksLayersMasksAndAnimationsReachThePixels) {
    varnel_testing::VirtualTime time;
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto pixel = [&](int x, int y) {
        graphics::Image image = Renderer::render(*window, 1);
        cairo_surface_t* s = image.surface();
        cairo_surface_flush(s);
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s))[x] &
               0xFFFFFF;
    };
    auto box = make<View>(Rect{10, 10, 80, 80});
    box->setBackgroundColor(Color{1, 0, 0, 1});
    box->layer().setCornerRadius(20);
    window->addSubview(box);
    EXPECT_EQ(pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(pixel(12, 12), 0xFFFFFFu); // outside the rounded corner
    box->layer().setMaskedCorners(graphics::maxXMaxYCorner);
    EXPECT_EQ(pixel(12, 12), 0xFF0000u);
    box->layer().setBorderWidth(4);
    box->layer().setBorderColor(Color{0, 0, 1, 1});
    EXPECT_EQ(pixel(11, 50), 0x0000FFu);
    // A gradient sublayer, clipped by the view.
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame(Rect{0, 0, 80, 40});
    gradient->setColors({Color{0, 1, 0, 1}, Color{0, 1, 0, 1}});
    box->layer().addSublayer(gradient);
    EXPECT_EQ(pixel(50, 30), 0x00FF00u);
    // A shape layer as the mask: only its filled half shows.
    auto shape = std::make_shared<ShapeLayer>();
    shape->setFrame(Rect{0, 0, 80, 80});
    shape->setPath(Path::rect(Rect{0, 0, 40, 80}));
    box->layer().setMask(shape);
    EXPECT_EQ(pixel(30, 60), 0xFF0000u);
    EXPECT_EQ(pixel(70, 60), 0xFFFFFFu);
    box->layer().setMask(nullptr);
    // The renderer draws presentation values while an animation runs.
    View::animate(1, 0, 0x30000 /* linear */, [&] { box->setBackgroundColor(Color{0, 0, 0, 1}); });
    time.advance(0.5);
    EXPECT_EQ(pixel(50, 60), 0x800000u);
    time.advance(1);
    EXPECT_EQ(pixel(50, 60), 0x000000u);
    // Hidden and transparent views draw nothing.
    box->setAlpha(0);
    EXPECT_EQ(pixel(50, 60), 0xFFFFFFu);
}

TEST_F(RenderTest, SnapshotDrawsAViewInItsOwnBounds) {
    auto parent = make<View>(Rect{0, 0, 200, 200});
    auto card = make<View>(Rect{50, 60, 40, 30});
    card->setBackgroundColor(Color{0, 0, 1, 1});
    auto dot = make<View>(Rect{0, 0, 10, 10});
    dot->setBackgroundColor(Color{1, 0, 0, 1});
    card->addSubview(dot);
    parent->addSubview(card);
    graphics::Image image = Renderer::snapshot(*card, 2);
    EXPECT_EQ(image.size(), (Size{40, 30}));
    EXPECT_EQ(image.scale(), 2);
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto at = [&](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s))[x];
    };
    EXPECT_EQ(at(4, 4), 0xFFFF0000u);
    EXPECT_EQ(at(60, 40), 0xFF0000FFu);
}
