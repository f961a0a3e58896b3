/*
 * Builds one burst and drives its pieces from a single clock. Construction draws the looks,
 * appear() draws the flights and notes the start, and viewAt() turns a date into the seconds since
 * then for every piece.
 */
#include "packages/confetti/ConfettiContainer.hpp"

#include <string>

#include "platform/declarative/Stack.hpp"

ConfettiContainer::ConfettiContainer(int index, std::shared_ptr<const ConfettiConfig> config,
                                     ConfettiRandom& random)
    : index_(index) {
    // A negative count would become a huge size in the cast below.
    const int count = std::max(0, config->num());
    pieces_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        pieces_.emplace_back(config, random);
}

bool ConfettiContainer::appear(foundation::Date now, ConfettiRandom& random) {
    // A second call must not move the start time, or pieces in flight would jump back.
    if (!firstAppear_) return false;
    firstAppear_ = false;
    appearedAt_ = now;
    for (auto& piece : pieces_)
        piece.appear(random);
    return true;
}

declarative::AnyView ConfettiContainer::viewAt(foundation::Date now) const {
    const double t = now.timeIntervalSince(appearedAt_);
    std::vector<declarative::AnyView> views;
    views.reserve(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        views.push_back(pieces_[i].viewAt(t).id(std::to_string(i)));
    return declarative::ZStack(std::move(views));
}
