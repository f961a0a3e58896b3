#pragma once
// The hardware model the program runs as, from the kernel's machine identifier (on an Intel host,
// as on a simulator, from SIMULATOR_MODEL_IDENTIFIER), and the process-wide capability flags.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Device {
  public:
    enum class Kind {
        simulator,
        unknown,
        iPodTouch5,
        iPodTouch6,
        iPhone4,
        iPhone4s,
        iPhone5,
        iPhone5c,
        iPhone5s,
        iPhone6,
        iPhone6Plus,
        iPhone6s,
        iPhone6sPlus,
        iPhone7,
        iPhone7Plus,
        iPhoneSE,
        iPhone8,
        iPhone8Plus,
        iPhoneX,
        iPad2,
        iPad3,
        iPad4,
        iPadAir,
        iPadAir2,
        iPad5,
        iPadMini,
        iPadMini2,
        iPadMini3,
        iPadMini4,
        iPadPro9Inch,
        iPadPro12Inch,
        iPadPro12Inch2,
        iPadPro10Inch,
        homePod,
    };

    // A plain case (not simulator or unknown).
    explicit Device(Kind kind);
    static Device simulator(const Device& wrapped);
    static Device unknown(std::string identifier);

    static const Device iPodTouch5, iPodTouch6, iPhone4, iPhone4s, iPhone5, iPhone5c, iPhone5s, iPhone6,
        iPhone6Plus, iPhone6s, iPhone6sPlus, iPhone7, iPhone7Plus, iPhoneSE, iPhone8, iPhone8Plus, iPhoneX,
        iPad2, iPad3, iPad4, iPadAir, iPadAir2, iPad5, iPadMini, iPadMini2, iPadMini3, iPadMini4,
        iPadPro9Inch, iPadPro12Inch, iPadPro12Inch2, iPadPro10Inch, homePod;

    Kind kind() const { return kind_; }
    // The device a simulator wraps (null for other cases).
    const Device* wrapped() const { return wrapped_.get(); }
    // The identifier an unknown device carries (empty for other cases).
    const std::string& unknownIdentifier() const { return identifier_; }

    // The machine field of uname, zero bytes skipped.
    static std::string identifier();
    static Device mapToDevice(std::string_view identifier);
    // mapToDevice(identifier()), computed once per simulated model.
    static const Device& current();

    std::string description() const;
    double diagonal() const;
    std::pair<double, double> screenRatio() const;

    bool isOneOf(const std::vector<Device>& devices) const;
    bool isPod() const;
    bool isPhone() const;
    bool isPad() const;
    bool isSimulator() const;
    // The screen is never display-zoomed on this platform's screens.
    bool isZoomed() const;

    // The current device's names: the profile's name, "iOS", the system version, the model and its
    // localised form.
    static std::string name();
    static std::string systemName();
    static std::string systemVersion();
    static std::string model();
    static std::string localizedModel();

    static const std::vector<Device>& allPods();
    static const std::vector<Device>& allPhones();
    static const std::vector<Device>& allPads();
    static const std::vector<Device>& allPlusSizedDevices();
    static const std::vector<Device>& allProDevices();
    static const std::vector<Device>& allRealDevices();
    static const std::vector<Device>& allSimulatorPods();
    static const std::vector<Device>& allSimulatorPhones();
    static const std::vector<Device>& allSimulatorPads();
    static const std::vector<Device>& allSimulators();

    bool operator==(const Device& other) const { return description() == other.description(); }

  private:
    Device(Kind kind, std::shared_ptr<const Device> wrapped, std::string identifier);
    Kind kind_;
    std::shared_ptr<const Device> wrapped_;
    std::string identifier_;
};

// Process-wide capability flags, each computed once on first read from the device profile.
bool forceTouchAvailable();
bool hasFaceID();
bool hasTouchID();
bool hasDevicePasscode();
