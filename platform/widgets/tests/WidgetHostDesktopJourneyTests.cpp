// The host's window on a private X server, scrolled as a person at a desktop scrolls it: wheel
// notches sent through XTest over the widgets, read back from the program's own dumps.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/testing/desktop/DesktopInput.hpp"
#include "platform/testing/desktop/VirtualDisplay.hpp"
#include "platform/testing/desktop/WindowDumps.hpp"
#include "platform/testing/desktop/WindowedProgram.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/WidgetLocations.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"

namespace widgets {
namespace {

using varnel_testing::WindowDumps;
using widgets::testing::FakePrograms;

// The widgets' column lies left of the panel, which lists the same captions.
constexpr double kPanelLeft = 950;

// Where the tile of widget `id` has its caption ("7 · Custom Action") in the last dump, if shown.
std::optional<WindowDumps::Place> captionOf(const WindowDumps& dumps, const WindowDumps::Dump& dump,
                                            const std::string& id) {
    for (const auto& line : dump)
        if (line.starts_with(id + " · "))
            for (const auto& place : dumps.placesOf(line))
                if (place.x < kPanelLeft) return place;
    return std::nullopt;
}

// Seven widgets, four of them large, are taller than the window: the wheel over them brings the
// last ones into view and takes the title out of it, and turned back it brings the title back.
TEST(WidgetHostDesktopJourney, TheWheelScrollsTheTilesUnderThePointer) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (!FakePrograms::realProgramsBuilt()) GTEST_SKIP() << "the build has no extension programs";
    varnel_testing::TempHome home;
    FakePrograms programs(true);
    WidgetList list(WidgetLocations::listFile());
    for (const char* family :
         {"systemLarge", "systemLarge", "systemLarge", "systemLarge", "systemSmall", "systemMedium"})
        list.add("com.halvenworks.quondel.quondel-widget", family, std::nullopt);
    list.add("com.halvenworks.quondel.qa-widget", "accessoryCircular", std::nullopt);
    ASSERT_TRUE(list.save().isSuccess());

    varnel_testing::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual display could be started";
    varnel_testing::WindowedProgram host({programs.host(), "--window", "--scale", "1", "--dump-on-signal"},
                                         display.name(), {"LANGUAGE=en", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(host.pid(), 0);
    WindowDumps dumps(host.pid(), host.output());
    ASSERT_TRUE(dumps.next(120)) << dumps.output();
    varnel_testing::DesktopInput input(display.name());
    ASSERT_TRUE(input.connected());
    ASSERT_TRUE(input.attach(host.pid())) << dumps.output();
    input.focusProgram();

    // Every widget drawn (the extensions have answered); the last one is below the window's edge.
    auto first = dumps.waitFor([&](const WindowDumps::Dump& d) {
        return captionOf(dumps, d, "1") && !WindowDumps::contains(d, "Loading…");
    });
    ASSERT_FALSE(captionOf(dumps, first, "7")) << dumps.output();
    auto title = dumps.placeOf("Widgets");
    auto tile = captionOf(dumps, first, "1");
    ASSERT_TRUE(title && tile);

    // Notches over the first widget, down and then back up.
    input.moveTo(tile->x, tile->y - 60);
    for (int notch = 0; notch < 6; ++notch)
        input.wheel(-3);
    auto down =
        dumps.waitFor([&](const WindowDumps::Dump& d) { return captionOf(dumps, d, "7").has_value(); });
    EXPECT_TRUE(captionOf(dumps, down, "7")) << dumps.output();
    auto moved = dumps.placeOf("Widgets");
    EXPECT_TRUE(!moved || moved->y < title->y - 200) << dumps.output();

    for (int notch = 0; notch < 6; ++notch)
        input.wheel(3);
    auto up = dumps.waitFor([&](const WindowDumps::Dump&) {
        auto back = dumps.placeOf("Widgets");
        return back && back->y == title->y;
    });
    EXPECT_FALSE(captionOf(dumps, up, "7")) << dumps.output();
    auto back = dumps.placeOf("Widgets");
    ASSERT_TRUE(back) << dumps.output();
    EXPECT_EQ(back->y, title->y) << dumps.output();
}

} // namespace
} // namespace widgets
