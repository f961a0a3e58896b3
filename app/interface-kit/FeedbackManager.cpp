/*
 * Turns a feedback kind into a sound and a haptic and plays what the settings allow. play looks
 * the kind up with feedback; playFeedback resolves a file name with soundFile, drops the halves
 * that are switched off, and passes two pointers, either of which may be null, to perform. The
 * sound switch is a member that makeShared fills from the settings once, while the haptic switch
 * is asked for at each call.
 */
#include "app/interface-kit/FeedbackManager.hpp"

#include <vector>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Bundle.hpp"

namespace {

using Impact = media::ImpactFeedbackStyle;
using Notification = media::NotificationFeedbackType;

// The folder the feedback sounds ship in beside the program or in the build's resources.
constexpr std::string_view kSoundBundle = "KTUIFeedback_KTUIFeedback.bundle";

// The order is the search order of soundFile: the main bundle, then for each place the folder
// itself and the sound bundle inside it. A folder that does not open as a bundle is skipped.
std::vector<foundation::Bundle> soundBundles() {
    std::vector<foundation::Bundle> bundles{foundation::Bundle::main()};
    std::vector<std::filesystem::path> places;
    if (auto installed = foundation::Bundle::main().resourcePath()) places.push_back(*installed);
    if (auto build = foundation::Bundle::codeResourcePath()) places.push_back(*build);
    for (const auto& place : places) {
        if (auto bundle = foundation::Bundle::open(place)) bundles.push_back(*bundle);
        if (auto bundle = foundation::Bundle::open(place / kSoundBundle)) bundles.push_back(*bundle);
    }
    return bundles;
}

} // namespace

std::shared_ptr<FeedbackManager> FeedbackManager::makeShared() {
    return std::make_shared<FeedbackManager>(
        UserDefaultsManager::shared().appGroupDefaults().boolForKey(SettingsKey::feedbackEnabled));
}

FeedbackManager::Feedback FeedbackManager::feedback(std::uint8_t kind) {
    // The std::string is spelled out so that the variant holds the file name alternative; empty
    // braces in the table hold none.
    auto file = [](const char* name) { return Sound{std::string(name)}; };
    switch (kind) {
    case 0:
        return {file("tap-mellow.aif"), HapticFeedback::impact(Impact::light)};
    case 1:
        return {file("Number.m4a"), HapticFeedback::impact(Impact::light)};
    case 2:
        return {file("Operators.caf"), {}};
    case 3:
        return {file("Error.m4a"), HapticFeedback::notification(Notification::error)};
    case 4:
        return {file("Bckspace.m4a"), HapticFeedback::impact(Impact::light)};
    case 5:
        return {file("Clear.m4a"), HapticFeedback::notification(Notification::warning)};
    case 6:
        return {file("Bookmark.caf"), {}};
    case 7:
        return {file("Eqlto.wav"), HapticFeedback::notification(Notification::success)};
    case 8:
        return {file("Open.m4a"), VibrationFeedback::peek};
    case 9:
        return {file("Open.m4a"), HapticFeedback::impact(Impact::medium)};
    case 10:
        return {file("Alert.m4a"), VibrationFeedback::pop};
    case 11:
        return {file("Switch.mp3"), {}};
    case 14:
        return {file("Success.m4a"), HapticFeedback::notification(Notification::success)};
    case 15:
        return {file("Quick_Action.m4a"), VibrationFeedback::peek};
    case 16:
        return {{}, HapticFeedback::selection()};
    case 17:
        return {file("Tweet.caf"), {}};
    default:
        return {SoundEffect::tap, HapticFeedback::impact(Impact::light)};
    }
}

// Only the first two parts of the name count: "a.b.c" looks for a with the extension b, and a name
// without a dot is looked up with an empty extension.
std::optional<std::filesystem::path> FeedbackManager::soundFile(std::string_view fileName) {
    const std::size_t dot = fileName.find('.');
    const std::string_view name = fileName.substr(0, dot);
    std::string_view extension;
    if (dot != std::string_view::npos) {
        extension = fileName.substr(dot + 1);
        extension = extension.substr(0, extension.find('.'));
    }
    // Built at the first lookup and kept for the life of the program, so a bundle added later is
    // not seen.
    static const std::vector<foundation::Bundle> bundles = soundBundles();
    for (const auto& bundle : bundles) {
        if (auto path = bundle.pathForResource(name, extension)) return path;
        // The wav fallback is tried inside each bundle before moving on, so an earlier bundle's
        // Open.wav wins over a later one's Open.m4a.
        if (extension == "m4a") {
            if (auto path = bundle.pathForResource(name, "wav")) return path;
        }
    }
    return std::nullopt;
}

void FeedbackManager::play(std::uint8_t kind) {
    playFeedback(feedback(kind));
}

void FeedbackManager::playFeedback(const Feedback& f) {
    // Declared out here because sound may point into it until perform returns. The other pointers
    // point into f, which has to live as long as the call.
    std::optional<SoundURL> fileSound;
    const SoundEmitting* sound = nullptr;
    if (soundEnabled_) {
        if (const auto* name = std::get_if<std::string>(&f.sound)) {
            // A missing file leaves sound null, and the haptic can still play.
            if (auto path = soundFile(*name)) sound = &fileSound.emplace(*path);
        } else if (const auto* effect = std::get_if<SoundEffect>(&f.sound)) {
            sound = effect;
        }
    }
    const HapticEmitting* haptic = nullptr;
    if (UserDefaultsManager::isHapticEnabled()) {
        if (const auto* h = std::get_if<HapticFeedback>(&f.haptic))
            haptic = h;
        else if (const auto* v = std::get_if<VibrationFeedback>(&f.haptic))
            haptic = v;
    }
    perform(sound, haptic);
}

void FeedbackManager::perform(const SoundEmitting* sound, const HapticEmitting* haptic) {
    FeedbackEffect::play(sound, haptic);
}
