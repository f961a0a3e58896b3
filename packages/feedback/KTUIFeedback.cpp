/*
 * Makes the package's sounds and haptics and plays them together. A sound goes either to the
 * system sounds, by numeric identifier, or to the shared queue player, as a file. A haptic goes to
 * a generator created on demand, or to the system sounds as a vibration. FeedbackEffect::play sits
 * on top: it looks at the route and at other audio, sets up the session, makes the sound and then
 * fires the haptic.
 */
#include "packages/feedback/KTUIFeedback.hpp"

#include <array>
#include <memory>
#include <mutex>

#include "platform/foundation/Console.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/QueuePlayer.hpp"

namespace {

// The process-wide generators, created on first use.
struct Generators {
    // Held while a slot is checked and filled, so two threads asking at once get the same
    // generator. It is no longer held when the caller uses that generator.
    std::mutex mutex;
    std::array<std::unique_ptr<media::ImpactFeedbackGenerator>, 5> impact;
    std::unique_ptr<media::NotificationFeedbackGenerator> notification;
    std::unique_ptr<media::SelectionFeedbackGenerator> selection;

    media::ImpactFeedbackGenerator* impactFor(int style) {
        // Must come before the cast to std::size_t: -1 would become a huge index, and 5 is already
        // one past the last slot.
        if (style < 0 || style > 4) return nullptr;
        std::lock_guard guard(mutex);
        auto& g = impact[static_cast<std::size_t>(style)];
        if (!g)
            g = std::make_unique<media::ImpactFeedbackGenerator>(
                static_cast<media::ImpactFeedbackStyle>(style));
        // A slot is filled once and never reset, so the pointer stays valid after the lock is
        // released.
        return g.get();
    }
    media::NotificationFeedbackGenerator& notificationGenerator() {
        std::lock_guard guard(mutex);
        if (!notification) notification = std::make_unique<media::NotificationFeedbackGenerator>();
        return *notification;
    }
    media::SelectionFeedbackGenerator& selectionGenerator() {
        std::lock_guard guard(mutex);
        if (!selection) selection = std::make_unique<media::SelectionFeedbackGenerator>();
        return *selection;
    }
};

Generators& generators() {
    // Created on the first call and never deleted, so the references stay valid even while other
    // static objects are destroyed at exit.
    static auto* g = new Generators();
    return *g;
}

// Searches all outputs for a private one: speaker plus headphones gives false, while an empty list
// gives true.
bool routeAllowsSound(const media::AudioRouteDescription& route) {
    using P = media::AudioPortType;
    for (auto port : route.outputs) {
        if (port == P::headphones || port == P::headsetMic || port == P::bluetoothA2DP ||
            port == P::bluetoothHFP)
            return false;
    }
    return true;
}

} // namespace

// MARK: - Sounds

const SoundEffect SoundEffect::tap{1104};
const SoundEffect SoundEffect::selection{1306};

std::optional<SoundEffect> SoundEffect::fromRawValue(long long rawValue) {
    // The comparison is made in long long, so a number too big for int cannot wrap round to a
    // known identifier.
    if (rawValue == 1104) return tap;
    if (rawValue == 1306) return selection;
    return std::nullopt;
}

void SoundEffect::makeSound() const {
    media::SystemSounds::shared().play(static_cast<std::uint32_t>(raw_));
}

const MessageTone MessageTone::note{1375}, MessageTone::aurora{1366}, MessageTone::bamboo{1361},
    MessageTone::chord{1312}, MessageTone::circles{1368}, MessageTone::complete{1362},
    MessageTone::hello{1363}, MessageTone::input{1369}, MessageTone::keys{1367}, MessageTone::popcorn{1364},
    MessageTone::pulse{1120}, MessageTone::synth{1365}, MessageTone::alert{1005},
    MessageTone::anticipate{1020}, MessageTone::bell{1013}, MessageTone::bloom{1021},
    MessageTone::calypso{1022}, MessageTone::chime{1008}, MessageTone::choochoo{1023},
    MessageTone::descent{1024}, MessageTone::ding{1000}, MessageTone::electronic{1014},
    MessageTone::fanfare{1025}, MessageTone::glass{1009}, MessageTone::horn{1010}, MessageTone::ladder{1026},
    MessageTone::minuet{1027}, MessageTone::newsflash{1028}, MessageTone::noir{1029},
    MessageTone::sherwoodforest{1030}, MessageTone::spell{1031}, MessageTone::suspence{1032},
    MessageTone::swish{1018}, MessageTone::swoosh{1001}, MessageTone::telegraph{1033},
    MessageTone::tiptoes{1034}, MessageTone::tritone{1002}, MessageTone::tweet{1016},
    MessageTone::typewriters{1035}, MessageTone::update{1036};

// The list copies the constants above on its first call, so it must not be called from another
// file's static initialiser, which may run before they are set.
const std::vector<MessageTone>& MessageTone::allCases() {
    static const std::vector<MessageTone> cases = {
        note,    aurora,  bamboo,    chord,     circles, complete,       hello,       input,
        keys,    popcorn, pulse,     synth,     alert,   anticipate,     bell,        bloom,
        calypso, chime,   choochoo,  descent,   ding,    electronic,     fanfare,     glass,
        horn,    ladder,  minuet,    newsflash, noir,    sherwoodforest, spell,       suspence,
        swish,   swoosh,  telegraph, tiptoes,   tritone, tweet,          typewriters, update};
    return cases;
}

std::optional<MessageTone> MessageTone::fromRawValue(long long rawValue) {
    for (const auto& tone : allCases()) {
        // The identifiers all differ, so at most one tone can match.
        if (tone.raw_ == rawValue) return tone;
    }
    return std::nullopt;
}

void MessageTone::makeSound() const {
    media::SystemSounds::shared().play(static_cast<std::uint32_t>(raw_));
}

void SoundURL::makeSound() const {
    auto player = media::QueuePlayer::shared();
    // Emptying the queue first keeps the new file from waiting behind an earlier one.
    player->removeAllItems();
    player->insert(file_);
    // Set on each play because the player is shared, and other code may have left it at another
    // volume.
    player->setVolume(0.5f);
    player->play();
}

// MARK: - Haptics

void HapticFeedback::generateFeedback() const {
    switch (kind_) {
    case Kind::impact:
        if (auto* g = generators().impactFor(value_)) g->impactOccurred();
        break;
    case Kind::notification:
        if (value_ >= 0 && value_ <= 2)
            generators().notificationGenerator().notificationOccurred(
                static_cast<media::NotificationFeedbackType>(value_));
        break;
    case Kind::selection:
        generators().selectionGenerator().selectionChanged();
        break;
    }
}

void HapticFeedback::prepare() const {
    switch (kind_) {
    case Kind::impact:
        if (auto* g = generators().impactFor(value_)) g->prepare();
        break;
    case Kind::notification:
        generators().notificationGenerator().prepare();
        break;
    case Kind::selection:
        generators().selectionGenerator().prepare();
        break;
    }
}

// Three pairs share an identifier, such as selection and peek with 1519. They feel the same but
// stay distinct values, because equality goes by name.
const VibrationFeedback VibrationFeedback::selection{"selection", 1519},
    VibrationFeedback::impact{"impact", 1520}, VibrationFeedback::notification{"notification", 1521},
    VibrationFeedback::peek{"peek", 1519}, VibrationFeedback::pop{"pop", 1520},
    VibrationFeedback::cancelled{"cancelled", 1521}, VibrationFeedback::tryAgain{"tryAgain", 1102},
    VibrationFeedback::failed{"failed", 1107};

void VibrationFeedback::generateFeedback() const {
    media::SystemSounds::shared().play(sound_);
}

// MARK: - Playing

void FeedbackEffect::play(const SoundEmitting* sound, const HapticEmitting* feedback) {
    if (sound) {
        auto session = media::AudioSession::shared();
        // Both checks come before the session is changed, so a suppressed sound leaves its
        // category and activation alone and prints nothing.
        if (routeAllowsSound(session->currentRoute()) && !session->isOtherAudioPlaying()) {
            if (session->setCategory(media::AudioSessionCategory::ambient) && session->setActive(true))
                sound->makeSound();
            else
                foundation::console::print("Couldn't play a sound");
        }
    }
    // Stands outside the sound's block, so the haptic fires even when the sound is null,
    // suppressed or failed.
    if (feedback) feedback->generateFeedback();
}
