/*
 * Puts the case into a fixed sentence as its number: nothingFound gives 0, custom 1.
 */
#include "packages/detector/KTCurrencyDetectorError.hpp"

std::string KTCurrencyDetectorError::localizedDescription() const {
    return "The operation couldn\u2019t be completed. (KTCurrencyDetector.KTCurrencyDetectorError error " +
           std::to_string(static_cast<int>(kind_)) + ".)";
}
