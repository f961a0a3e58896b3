#pragma once
// Reading rendered images in tests: one pixel's colour, and how far two images are apart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/Image.hpp"

namespace uitest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb pixel(const graphics::Image& image, int x, int y);

struct Difference {
    bool sameSize = false;
    double meanChannelDifference = 0;
    double fractionOfPixelsOff = 0; // any channel more than 48 away
};

Difference compare(const graphics::Image& a, const graphics::Image& b);

// The committed render of the test screen.
std::filesystem::path referenceScreen();

// Renders and hosts on the "iPhone 14" profile; the application starts fresh after.
struct PhoneTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
};

} // namespace uitest
