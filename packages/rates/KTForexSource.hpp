#pragma once
// The exchange-rate services the rate service can ask.
#include <cstdint>

enum class KTForexSource : std::uint8_t {
    heroku,       // the system's own rate server
    openexchange, // openexchangerates
    apilayer,     // apilayer's exchange-rates service
    fastforex,    // fastforex
};
