/*
 * Checks how hardware identifiers become device models and how those models answer questions about
 * name, screen and family. Models in the table are settled by the identifier alone, Intel hosts by
 * an environment variable, and the family of an unknown model by the running profile's idiom.
 * Tests that change the variable or the profile put it back, because the whole process shares
 * both.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/preferences/Device.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"

TEST(Device, ModelTable) {
    struct Row {
        const char* identifier;
        Device::Kind kind;
        const char* description;
        double diagonal;
        std::pair<double, double> ratio;
    };
    // An unmatched identifier becomes an unknown device whose description is the identifier
    // itself. HomePod is in the table yet has a diagonal of -1, so that value alone does not mark
    // a device as unknown.
    const Row rows[] = {
        {"iPhone8,4", Device::Kind::iPhoneSE, "iPhone SE", 4, {9, 16}},
        {"iPhone10,6", Device::Kind::iPhoneX, "iPhone X", 5.8, {9, 19.5}},
        {"iPad6,11", Device::Kind::iPad5, "iPad 5", 9.7, {3, 4}},
        {"iPad6,7", Device::Kind::iPadPro12Inch, "iPad Pro (12.9-inch)", 12.9, {3, 4}},
        {"iPhone3,3", Device::Kind::iPhone4, "iPhone 4", 3.5, {2, 3}},
        {"iPod7,1", Device::Kind::iPodTouch6, "iPod Touch 6", 4, {9, 16}},
        {"AudioAccessory1,1", Device::Kind::homePod, "HomePod", -1, {4, 5}},
        {"iPhone14,7", Device::Kind::unknown, "iPhone14,7", -1, {-1, -1}},
        {"iphone8,4", Device::Kind::unknown, "iphone8,4", -1, {-1, -1}}, // exact match only
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.identifier);
        auto d = Device::mapToDevice(row.identifier);
        EXPECT_EQ(d.kind(), row.kind);
        EXPECT_EQ(d.description(), row.description);
        EXPECT_EQ(d.diagonal(), row.diagonal);
        EXPECT_EQ(d.screenRatio(), row.ratio);
    }
    EXPECT_EQ(Device::mapToDevice("iPhone14,7").unknownIdentifier(), "iPhone14,7");
    EXPECT_FALSE(Device::homePod.isOneOf(Device::allRealDevices()));
    EXPECT_FALSE(Device::homePod.isOneOf(Device::allSimulators()));
}

TEST(Device, GroupsAndEquality) {
    EXPECT_EQ(Device::allPods().size(), 2u);
    EXPECT_EQ(Device::allPhones().size(), 15u);
    EXPECT_EQ(Device::allPads().size(), 14u);
    // The total is the sum of the pods, phones and pads, 2 + 15 + 14, and the simulators match it
    // in number.
    EXPECT_EQ(Device::allRealDevices().size(), 31u);
    EXPECT_EQ(Device::allSimulators().size(), 31u);
    EXPECT_EQ(Device::allPhones().front(), Device::iPhone4);
    EXPECT_EQ(Device::allPhones().back(), Device::iPhoneX);
    EXPECT_EQ(Device::allSimulatorPads().front(), Device::simulator(Device::iPad2));
    EXPECT_TRUE(Device::iPhone7Plus.isOneOf(Device::allPlusSizedDevices()));
    EXPECT_TRUE(Device::iPadPro10Inch.isOneOf(Device::allProDevices()));
    EXPECT_FALSE(Device::iPhoneSE.isOneOf({}));
    EXPECT_NE(Device::iPhoneSE, Device::simulator(Device::iPhoneSE));
    // Equality does not look at the kind: an unknown device described as "iPhone SE" equals the
    // real model, while that model's simulator, described as "Simulator (iPhone SE)", does not.
    EXPECT_EQ(Device::unknown("iPhone SE"), Device::iPhoneSE);
    // Each wrapper adds its own text to the description, but the diagonal is asked through both
    // layers.
    auto nested = Device::simulator(Device::simulator(Device::iPadMini));
    EXPECT_EQ(nested.description(), "Simulator (Simulator (iPad Mini))");
    EXPECT_EQ(nested.diagonal(), 7.9);
}

TEST(Device, IntelHostReadsTheSimulatorVariable) {
    {
        varnel_testing::ScopedEnv env("SIMULATOR_MODEL_IDENTIFIER", "iPhone8,4");
        for (const char* host : {"x86_64", "i386"}) {
            auto d = Device::mapToDevice(host);
            EXPECT_EQ(d, Device::simulator(Device::iPhoneSE));
            EXPECT_EQ(d.description(), "Simulator (iPhone SE)");
            EXPECT_EQ(d.diagonal(), 4);
            EXPECT_TRUE(d.isSimulator());
            EXPECT_TRUE(d.isPhone());
            EXPECT_FALSE(d.isPad());
        }
    }
    varnel_testing::ScopedEnv unset("SIMULATOR_MODEL_IDENTIFIER", std::nullopt);
    auto d = Device::mapToDevice("x86_64");
    // Without the variable the kind is still simulator, but it wraps an unknown device and
    // isSimulator() answers false, so the two cannot stand in for each other.
    EXPECT_EQ(d.kind(), Device::Kind::simulator);
    EXPECT_EQ(d.wrapped()->kind(), Device::Kind::unknown);
    EXPECT_EQ(d.description(), "Simulator (iOS)");
    EXPECT_EQ(d.diagonal(), -1);
    EXPECT_FALSE(d.isSimulator());
}

TEST(Device, IdiomDecidesForModelsOutsideTheTable) {
    const auto saved = device::current();
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    // This identifier is not in the table, so isPad() and isPhone() ask the current profile at
    // each call, and the same object turns from pad to phone below.
    auto pad = Device::mapToDevice("iPad14,5");
    EXPECT_TRUE(pad.isPad());
    EXPECT_FALSE(pad.isPhone());
    EXPECT_EQ(Device::model(), "iPad");
    device::setCurrent(*device::profileNamed("iPhone 14"));
    EXPECT_TRUE(pad.isPhone()); // by the phone idiom
    EXPECT_FALSE(Device::iPodTouch5.isPhone());
    EXPECT_TRUE(Device::iPodTouch5.isPod());
    device::setCurrent(saved);
}

TEST(Device, CurrentIsTheMachineOrTheSimulatedModel) {
    const auto id = Device::identifier();
    EXPECT_FALSE(id.empty());
    // The current device is computed once, while mapToDevice reads the environment again and could
    // wrap another model, so for x86_64 only the kind is compared.
    if (id == "x86_64")
        EXPECT_EQ(Device::current().kind(), Device::Kind::simulator);
    else
        EXPECT_EQ(Device::current(), Device::mapToDevice(id));
    EXPECT_EQ(&Device::current(), &Device::current()); // computed once
    // The capability flags follow the running profile (the default phone has Face ID and a passcode).
    EXPECT_TRUE(hasDevicePasscode());
    EXPECT_FALSE(hasFaceID() && hasTouchID());
    // Force touch: the 3D Touch phones (6s to X), also as simulators; the default phone has none.
    const std::vector<Device> threeDTouch = {Device::iPhone6s,    Device::iPhone6sPlus, Device::iPhone7,
                                             Device::iPhone7Plus, Device::iPhone8,      Device::iPhone8Plus,
                                             Device::iPhoneX};
    // A simulator is not equal to the model it wraps, so each 3D Touch model is tried both bare
    // and wrapped.
    bool hasThreeDTouch = Device::current().isOneOf(threeDTouch);
    for (const auto& model : threeDTouch)
        hasThreeDTouch = hasThreeDTouch || Device::current() == Device::simulator(model);
    EXPECT_EQ(forceTouchAvailable(), hasThreeDTouch);
    // No model is simulated in this program, so none with 3D Touch runs.
    if (!std::getenv("SIMULATOR_MODEL_IDENTIFIER")) {
        EXPECT_FALSE(forceTouchAvailable());
    }
}
