#pragma once
// One burst: `num` pieces of the cannon's configuration that appear, and so fly, together.
#include <memory>
#include <vector>

#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "packages/confetti/ConfettiView.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

class ConfettiContainer {
  public:
    ConfettiContainer(int index, std::shared_ptr<const ConfettiConfig> config, ConfettiRandom& random);

    int index() const { return index_; }
    const std::vector<ConfettiView>& pieces() const { return pieces_; }
    // The burst's appear event; true the first time only (when the burst arms its end).
    bool appear(foundation::Date now, ConfettiRandom& random);
    foundation::Date appearedAt() const { return appearedAt_; }
    // The pieces as they are at `now`, on top of each other at the centre.
    declarative::AnyView viewAt(foundation::Date now) const;

  private:
    int index_;
    std::vector<ConfettiView> pieces_;
    bool firstAppear_ = true;
    foundation::Date appearedAt_;
};
