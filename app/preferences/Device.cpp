/*
 * Works out which device model the program runs on and answers questions about it. The machine
 * name from uname is looked up in a fixed table; on a simulator host the model comes from an
 * environment variable and the result is wrapped in a simulator device. Descriptions, sizes and
 * ratios come from the table, and the group tests compare a device with lists cut from ranges of
 * the Kind enumeration. Some answers, such as isPhone() and hasFaceID(), also use the current
 * device profile.
 */
#include "app/preferences/Device.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/utsname.h>

#include "platform/device/DeviceProfile.hpp"

namespace {

// The string views point at the literals in table(), which live as long as the program. A diagonal
// of -1 means that there is no screen size to give.
struct ModelRow {
    Device::Kind kind;
    std::vector<std::string_view> identifiers;
    std::string_view description;
    double diagonal;
    double ratioWidth;
    double ratioHeight;
};

// Built once and never changed, so the row pointers handed out by rowOf() stay valid. Each kind
// except simulator and unknown needs a row here, because description(), diagonal() and
// screenRatio() use the row without testing for null.
const std::vector<ModelRow>& table() {
    using K = Device::Kind;
    static const std::vector<ModelRow> rows = {
        {K::iPodTouch5, {"iPod5,1"}, "iPod Touch 5", 4, 9, 16},
        {K::iPodTouch6, {"iPod7,1"}, "iPod Touch 6", 4, 9, 16},
        {K::iPhone4, {"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4", 3.5, 2, 3},
        {K::iPhone4s, {"iPhone4,1"}, "iPhone 4s", 3.5, 2, 3},
        {K::iPhone5, {"iPhone5,1", "iPhone5,2"}, "iPhone 5", 4, 9, 16},
        {K::iPhone5c, {"iPhone5,3", "iPhone5,4"}, "iPhone 5c", 4, 9, 16},
        {K::iPhone5s, {"iPhone6,1", "iPhone6,2"}, "iPhone 5s", 4, 9, 16},
        {K::iPhone6, {"iPhone7,2"}, "iPhone 6", 4.7, 9, 16},
        {K::iPhone6Plus, {"iPhone7,1"}, "iPhone 6 Plus", 5.5, 9, 16},
        {K::iPhone6s, {"iPhone8,1"}, "iPhone 6s", 4.7, 9, 16},
        {K::iPhone6sPlus, {"iPhone8,2"}, "iPhone 6s Plus", 5.5, 9, 16},
        {K::iPhone7, {"iPhone9,1", "iPhone9,3"}, "iPhone 7", 4.7, 9, 16},
        {K::iPhone7Plus, {"iPhone9,2", "iPhone9,4"}, "iPhone 7 Plus", 5.5, 9, 16},
        {K::iPhoneSE, {"iPhone8,4"}, "iPhone SE", 4, 9, 16},
        {K::iPhone8, {"iPhone10,1", "iPhone10,4"}, "iPhone 8", 4.7, 9, 16},
        {K::iPhone8Plus, {"iPhone10,2", "iPhone10,5"}, "iPhone 8 Plus", 5.5, 9, 16},
        {K::iPhoneX, {"iPhone10,3", "iPhone10,6"}, "iPhone X", 5.8, 9, 19.5},
        {K::iPad2, {"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2", 9.7, 3, 4},
        {K::iPad3, {"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3", 9.7, 3, 4},
        {K::iPad4, {"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4", 9.7, 3, 4},
        {K::iPadAir, {"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air", 9.7, 3, 4},
        {K::iPadAir2, {"iPad5,3", "iPad5,4"}, "iPad Air 2", 9.7, 3, 4},
        {K::iPad5, {"iPad6,11", "iPad6,12"}, "iPad 5", 9.7, 3, 4},
        {K::iPadMini, {"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini", 7.9, 3, 4},
        {K::iPadMini2, {"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2", 7.9, 3, 4},
        {K::iPadMini3, {"iPad4,7", "iPad4,8", "iPad4,9"}, "iPad Mini 3", 7.9, 3, 4},
        {K::iPadMini4, {"iPad5,1", "iPad5,2"}, "iPad Mini 4", 7.9, 3, 4},
        {K::iPadPro9Inch, {"iPad6,3", "iPad6,4"}, "iPad Pro (9.7-inch)", 9.7, 3, 4},
        {K::iPadPro12Inch, {"iPad6,7", "iPad6,8"}, "iPad Pro (12.9-inch)", 12.9, 3, 4},
        {K::iPadPro12Inch2, {"iPad7,1", "iPad7,2"}, "iPad Pro (12.9-inch) 2", 12.9, 3, 4},
        {K::iPadPro10Inch, {"iPad7,3", "iPad7,4"}, "iPad Pro (10.5-inch)", 10.5, 3, 4},
        {K::homePod, {"AudioAccessory1,1"}, "HomePod", -1, 4, 5},
    };
    return rows;
}

// Gives null for simulator and unknown, which have no row. The callers deal with those two kinds
// before they come here.
const ModelRow* rowOf(Device::Kind kind) {
    for (const auto& row : table()) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// Walks the numeric values of the enumeration, both ends included, so the groups depend on the
// order of the enumerators. A new model must be declared inside its group's range to show up in
// that group's list.
std::vector<Device> range(Device::Kind first, Device::Kind last) {
    std::vector<Device> out;
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k)
        out.emplace_back(static_cast<Device::Kind>(k));
    return out;
}

std::vector<Device> wrapAll(const std::vector<Device>& devices) {
    std::vector<Device> out;
    for (const auto& d : devices)
        out.push_back(Device::simulator(d));
    return out;
}

// The 3D Touch phones of the table.
bool modelHasForceTouch(const Device& d) {
    // Steps through the simulator wrappers to the model inside, so a simulated iPhone 7 answers
    // like a real one. The loop relies on each simulator device having a wrapped device, which the
    // constructor and simulator() provide.
    const Device* m = &d;
    while (m->kind() == Device::Kind::simulator)
        m = m->wrapped();
    switch (m->kind()) {
    case Device::Kind::iPhone6s:
    case Device::Kind::iPhone6sPlus:
    case Device::Kind::iPhone7:
    case Device::Kind::iPhone7Plus:
    case Device::Kind::iPhone8:
    case Device::Kind::iPhone8Plus:
    case Device::Kind::iPhoneX:
        return true;
    default:
        return false;
    }
}

} // namespace

Device::Device(Kind kind) : kind_(kind) {
    // A simulator made from the kind alone still gets something to wrap, since description() and
    // the size queries follow the pointer unchecked. mapToDevice() falls back to the same "iOS"
    // device when no model is given.
    if (kind == Kind::simulator) wrapped_ = std::make_shared<Device>(Device::unknown("iOS"));
}

Device::Device(Kind kind, std::shared_ptr<const Device> wrapped, std::string identifier)
    : kind_(kind), wrapped_(std::move(wrapped)), identifier_(std::move(identifier)) {}

// Copies the wrapped device onto the heap, so the result does not depend on how long the argument
// lives.
Device Device::simulator(const Device& wrapped) {
    return Device(Kind::simulator, std::make_shared<const Device>(wrapped), {});
}

Device Device::unknown(std::string identifier) {
    return Device(Kind::unknown, nullptr, std::move(identifier));
}

const Device Device::iPodTouch5{Kind::iPodTouch5}, Device::iPodTouch6{Kind::iPodTouch6},
    Device::iPhone4{Kind::iPhone4}, Device::iPhone4s{Kind::iPhone4s}, Device::iPhone5{Kind::iPhone5},
    Device::iPhone5c{Kind::iPhone5c}, Device::iPhone5s{Kind::iPhone5s}, Device::iPhone6{Kind::iPhone6},
    Device::iPhone6Plus{Kind::iPhone6Plus}, Device::iPhone6s{Kind::iPhone6s},
    Device::iPhone6sPlus{Kind::iPhone6sPlus}, Device::iPhone7{Kind::iPhone7},
    Device::iPhone7Plus{Kind::iPhone7Plus}, Device::iPhoneSE{Kind::iPhoneSE}, Device::iPhone8{Kind::iPhone8},
    Device::iPhone8Plus{Kind::iPhone8Plus}, Device::iPhoneX{Kind::iPhoneX}, Device::iPad2{Kind::iPad2},
    Device::iPad3{Kind::iPad3}, Device::iPad4{Kind::iPad4}, Device::iPadAir{Kind::iPadAir},
    Device::iPadAir2{Kind::iPadAir2}, Device::iPad5{Kind::iPad5}, Device::iPadMini{Kind::iPadMini},
    Device::iPadMini2{Kind::iPadMini2}, Device::iPadMini3{Kind::iPadMini3},
    Device::iPadMini4{Kind::iPadMini4}, Device::iPadPro9Inch{Kind::iPadPro9Inch},
    Device::iPadPro12Inch{Kind::iPadPro12Inch}, Device::iPadPro12Inch2{Kind::iPadPro12Inch2},
    Device::iPadPro10Inch{Kind::iPadPro10Inch}, Device::homePod{Kind::homePod};

std::string Device::identifier() {
    struct utsname info;
    // The loop below skips zero bytes instead of stopping at the first one, so stray bytes left
    // after the name would end up in the result. Clearing the buffer first prevents that. If uname
    // fails, the identifier is empty.
    std::memset(&info, 0, sizeof info);
    if (::uname(&info) != 0) return {};
    std::string out;
    for (char c : info.machine) {
        if (c != '\0') out += c;
    }
    return out;
}

// Needs an exact match: "iPhone10,6" gives iPhone X. On a host named "x86_64" the same function is
// applied to the model from the environment, so "iPhone10,6" there gives a simulator wrapping
// iPhone X. A name found nowhere is kept in an unknown device, so description() can still show it.
Device Device::mapToDevice(std::string_view identifier) {
    for (const auto& row : table()) {
        for (auto id : row.identifiers) {
            if (id == identifier) return Device(row.kind);
        }
    }
    if (identifier == "i386" || identifier == "x86_64") {
        const char* env = std::getenv("SIMULATOR_MODEL_IDENTIFIER");
        return simulator(mapToDevice(env ? std::string_view(env) : std::string_view("iOS")));
    }
    return unknown(std::string(identifier));
}

const Device& Device::current() {
    // The machine never changes, but the simulated model does when the device profile is switched
    // (tests, the gallery's profiles): one device per model, kept for the process so references
    // handed out stay valid.
    static const std::string machine = identifier();
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const Device>, std::less<>> devices;
    // Read on each call, unlike the machine name, so that a switch of the simulated model picks
    // another entry.
    const char* env = std::getenv("SIMULATOR_MODEL_IDENTIFIER");
    const std::string_view model = env ? std::string_view(env) : std::string_view();
    // Held across both lookup and insertion, so two threads asking for a new model cannot both
    // create its device.
    std::lock_guard lock(mutex);
    // The map's transparent comparison finds a string view directly; a std::string key is built
    // only when a new model is stored.
    auto it = devices.find(model);
    if (it == devices.end())
        it = devices.emplace(std::string(model), std::make_unique<const Device>(mapToDevice(machine))).first;
    return *it->second;
}

// Wrappers nest in the text, as in "Simulator (iPhone X)". The text is also what isOneOf()
// compares, so two table rows must not share a description.
std::string Device::description() const {
    switch (kind_) {
    case Kind::simulator:
        return "Simulator (" + wrapped_->description() + ")";
    case Kind::unknown:
        return identifier_;
    default:
        return std::string(rowOf(kind_)->description);
    }
}

// A simulator reports the size of the model it wraps, and -1 stands for a size that is not known.
double Device::diagonal() const {
    switch (kind_) {
    case Kind::simulator:
        return wrapped_->diagonal();
    case Kind::unknown:
        return -1;
    default:
        return rowOf(kind_)->diagonal;
    }
}

std::pair<double, double> Device::screenRatio() const {
    switch (kind_) {
    case Kind::simulator:
        return wrapped_->screenRatio();
    case Kind::unknown:
        return {-1, -1};
    default: {
        const auto* row = rowOf(kind_);
        return {row->ratioWidth, row->ratioHeight};
    }
    }
}

// Devices are matched by description, not by kind. "Simulator (iPhone X)" therefore differs from
// "iPhone X", which is why the group tests look through the plain list and the simulator list
// separately.
bool Device::isOneOf(const std::vector<Device>& devices) const {
    auto mine = description();
    for (const auto& d : devices) {
        if (d.description() == mine) return true;
    }
    return false;
}

bool Device::isPod() const {
    return isOneOf(allPods()) || isOneOf(allSimulatorPods());
}

// The profile's idiom lets a machine that the table does not know still count as a phone. iPods
// are taken out at the end, since the idiom alone could let them through.
bool Device::isPhone() const {
    return (isOneOf(allPhones()) || isOneOf(allSimulatorPhones()) ||
            device::current().idiom == device::Idiom::phone) &&
           !isPod();
}

bool Device::isPad() const {
    return isOneOf(allPads()) || isOneOf(allSimulatorPads()) || device::current().idiom == device::Idiom::pad;
}

bool Device::isSimulator() const {
    return isOneOf(allSimulators());
}

bool Device::isZoomed() const {
    return false;
}

std::string Device::name() {
    return device::current().name;
}
std::string Device::systemName() {
    return "iOS";
}
std::string Device::systemVersion() {
    return "16.0";
}
// Follows the device profile, not the table: a pad idiom gives "iPad" and every other idiom
// "iPhone".
std::string Device::model() {
    return device::current().idiom == device::Idiom::pad ? "iPad" : "iPhone";
}
std::string Device::localizedModel() {
    return model();
}

// Like the other lists below, this one is built on the first call and then shared, so callers may
// keep the reference.
const std::vector<Device>& Device::allPods() {
    static const auto list = range(Kind::iPodTouch5, Kind::iPodTouch6);
    return list;
}
const std::vector<Device>& Device::allPhones() {
    static const auto list = range(Kind::iPhone4, Kind::iPhoneX);
    return list;
}
// The range ends at the 10.5-inch iPad Pro, so homePod is in none of the three groups and
// therefore not in allRealDevices() either.
const std::vector<Device>& Device::allPads() {
    static const auto list = range(Kind::iPad2, Kind::iPadPro10Inch);
    return list;
}
// Copies the static Device constants on the first call, so that call must come after they have
// been initialised. The lists made by range() use only enumeration values and do not depend on
// them.
const std::vector<Device>& Device::allPlusSizedDevices() {
    static const std::vector<Device> list = {iPhone6Plus, iPhone6sPlus, iPhone7Plus, iPhone8Plus};
    return list;
}
const std::vector<Device>& Device::allProDevices() {
    static const std::vector<Device> list = {iPadPro9Inch, iPadPro12Inch, iPadPro12Inch2, iPadPro10Inch};
    return list;
}
const std::vector<Device>& Device::allRealDevices() {
    static const std::vector<Device> list = [] {
        // Starts from a copy of the pods and appends phones and pads, so the shared group lists
        // stay unchanged.
        std::vector<Device> out = allPods();
        out.insert(out.end(), allPhones().begin(), allPhones().end());
        out.insert(out.end(), allPads().begin(), allPads().end());
        return out;
    }();
    return list;
}
const std::vector<Device>& Device::allSimulatorPods() {
    static const auto list = wrapAll(allPods());
    return list;
}
const std::vector<Device>& Device::allSimulatorPhones() {
    static const auto list = wrapAll(allPhones());
    return list;
}
const std::vector<Device>& Device::allSimulatorPads() {
    static const auto list = wrapAll(allPads());
    return list;
}
const std::vector<Device>& Device::allSimulators() {
    static const auto list = wrapAll(allRealDevices());
    return list;
}

// Decided by the device that is current at the first call and then kept. A later switch of the
// simulated model changes Device::current() but not this answer.
bool forceTouchAvailable() {
    static const bool value = modelHasForceTouch(Device::current());
    return value;
}

// A Face ID sensor counts only together with a passcode. The answer is fixed at the first call, as
// in the functions around it.
bool hasFaceID() {
    static const bool value =
        device::current().biometry == device::BiometryType::faceID && device::current().hasPasscode;
    return value;
}

bool hasTouchID() {
    static const bool value =
        device::current().biometry == device::BiometryType::touchID && device::current().hasPasscode;
    return value;
}

bool hasDevicePasscode() {
    // Reads the profile once, so the profile has to be chosen before anything asks for this.
    static const bool value = device::current().hasPasscode;
    return value;
}
