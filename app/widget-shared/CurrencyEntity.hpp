#pragma once
// A currency as the focus filter's parameter value: its code (also its identifier), its catalog
// name capitalised, and a JPEG of its flag when there is one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packages/rates/KTCurrency.hpp"

struct CurrencyEntity {
    struct IntentFile {
        std::vector<std::uint8_t> data;
        std::string filename;
    };
    struct DisplayRepresentation {
        std::string title;
        std::optional<std::string> subtitle;
        std::optional<std::vector<std::uint8_t>> image;
    };

    std::string id;
    std::string code;
    std::string name;
    std::optional<IntentFile> flagImage;

    // From a catalog currency: name capitalised word by word in the current locale, the flag as a
    // JPEG at full quality named "<code>.jpg".
    static CurrencyEntity fromCurrency(const KTCurrency& currency);
    // "Currency".
    static std::string typeDisplayRepresentation();
    DisplayRepresentation displayRepresentation() const;
};
