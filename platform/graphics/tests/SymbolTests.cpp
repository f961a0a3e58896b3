// System symbols drawn by the graphics layer: the shapes that tell them apart.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/graphics/GraphicsContext.hpp"

using namespace graphics;

namespace {

// The opacity (0...255) at (x, y) of a symbol drawn black in a 40-point square.
int symbolOpacity(const std::string& name, int x, int y) {
    Image drawn = ImageRenderer(Size{40, 40}, 1).image([&](GraphicsContext& ctx) {
        ctx.drawSymbol(name, Rect{0, 0, 40, 40}, Color{0, 0, 0, 1});
    });
    cairo_surface_t* s = drawn.surface();
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(s);
    return static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

} // namespace

TEST(Symbols, EllipsisSymbolsShowTheirDots) {
    struct Row {
        const char* name;
        bool middleDot, betweenDotAndRing, ring;
    };
    // The middle dot at (20, 20); between it and the ring at (20, 12); the ring's top at (20, 3).
    for (Row row : {Row{"ellipsis.circle", true, false, true}, Row{"ellipsis.circle.fill", false, true, true},
                    Row{"ellipsis", true, false, false}, Row{"circle", false, false, true}}) {
        EXPECT_EQ(symbolOpacity(row.name, 20, 20) > 200, row.middleDot) << row.name;
        EXPECT_EQ(symbolOpacity(row.name, 20, 12) > 200, row.betweenDotAndRing) << row.name;
        EXPECT_EQ(symbolOpacity(row.name, 20, 3) > 100, row.ring) << row.name;
    }
}

TEST(Symbols, UnknownFlagIsADiamondAroundAQuestionMark) {
    // The diamond's corners stand at the middles of the square's edges: its upper-left side passes
    // (11, 11), the square's corners stay empty; the question mark's dot sits at (20, 25).
    for (const char* name : {"questionmark.diamond", "questionmark.diamond.fill"}) {
        EXPECT_GT(symbolOpacity(name, 11, 11), 100) << name;
        EXPECT_EQ(symbolOpacity(name, 3, 3), 0) << name;
        EXPECT_EQ(symbolOpacity(name, 36, 36), 0) << name;
    }
    EXPECT_GT(symbolOpacity("questionmark.diamond", 20, 25), 200);
    EXPECT_EQ(symbolOpacity("questionmark.diamond", 12, 20), 0);
    // Filled, the mark is cut out of the diamond.
    EXPECT_GT(symbolOpacity("questionmark.diamond.fill", 12, 20), 200);
    EXPECT_EQ(symbolOpacity("questionmark.diamond.fill", 20, 25), 0);
}
