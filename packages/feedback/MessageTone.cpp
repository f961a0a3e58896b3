/*
 * Defines the message tones and finds one by its number. The raw value does double duty: it
 * identifies the tone in lookups and comparisons, and it is the identifier handed to the system
 * sounds for playing.
 */
#include "packages/feedback/MessageTone.hpp"

#include <cstdint>

#include "platform/media/SystemSounds.hpp"

// A new tone needs a declaration in the class, a value here and a place in allCases(); without the
// last, fromRawValue() would not find it.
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

const std::vector<MessageTone>& MessageTone::allCases() {
    // Built from the constants above on the first call, so that call has to come after this file's
    // statics are initialised.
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
        // raw_ is widened to long long for the comparison, so 4294968296 (2^32 + 1000) does not
        // pass for ding's 1000.
        if (tone.raw_ == rawValue) return tone;
    }
    return std::nullopt;
}

void MessageTone::makeSound() const {
    media::SystemSounds::shared().play(static_cast<std::uint32_t>(raw_));
}
