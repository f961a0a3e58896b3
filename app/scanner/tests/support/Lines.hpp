#pragma once
// Recognised lines made by hand: every UTF-16 unit of the text gets a box of its own.
#include <string>
#include <vector>

#include "platform/vision/RecognizedTextObservation.hpp"

namespace scannertest {

vision::RecognizedText line(const std::string& text, float confidence = 0.9f);
vision::RecognizedTextObservation observation(const std::string& text, float confidence = 0.9f);

} // namespace scannertest
