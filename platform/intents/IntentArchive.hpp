#pragma once
// The archive of a configured intent that every process reads: a JSON text naming its format and
// version, the intent's class and its parameters (objects with their class and fields, integers).
// Decoding makes the registered classes; an unknown class, a newer version or a malformed text is
// an error, never a half-made intent.
#include <memory>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/intents/INClassRegistry.hpp"

namespace intents {

class INIntent;

struct IntentArchiveError {
    enum class Kind { malformed, unsupportedVersion, unknownClass };
    Kind kind;
    std::string message;
};

class IntentArchive {
  public:
    static constexpr int version = 1;

    static std::string encode(const INIntent& intent);
    static foundation::Result<std::shared_ptr<INIntent>, IntentArchiveError>
    decode(const std::string& text, const INClassRegistry& registry = INClassRegistry::shared());
};

} // namespace intents
