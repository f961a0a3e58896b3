#pragma once
// A currency as an intent parameter value: its display string is the ISO code, which is all the
// readers use.
#include "platform/intents/INObject.hpp"

class INCurrency : public intents::INObject {
  public:
    using INObject::INObject;
    INCurrency() : INObject(std::nullopt, "") {}
    std::string className() const override { return "INCurrency"; }
};
