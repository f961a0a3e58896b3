// Test programs' entry: a fixed time zone and locale, whatever the machine's.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/foundation/Locale.hpp"

int main(int argc, char** argv) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
