#pragma once
// Whether the program runs on a pad (the platform's interface idiom), where sheets, banners and
// alerts take their pad forms.
#include "platform/device/DeviceProfile.hpp"

inline bool isPadIdiom() {
    return device::current().idiom == device::Idiom::pad;
}
