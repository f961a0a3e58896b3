#pragma once
// The place confetti comes from. Each change of its counter, once the cannon has appeared, fires
// one burst at once and `repetitions` more, one every `repetitionInterval` seconds, on the main
// run loop; each burst leaves when its flight has ended (fly-out plus fall), oldest first. A
// change before the cannon appeared fires nothing and is not replayed. Main thread only.
//
// Bursts already fired keep flying when the cannon goes: the timers hold it weakly.
#include <deque>
#include <memory>
#include <vector>

#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiContainer.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

class ConfettiCannon : public std::enable_shared_from_this<ConfettiCannon> {
  public:
    struct Options {
        int num = 1;
        std::vector<ConfettiType> confettiTypes;
        std::vector<graphics::Color> colors;
        double confettiSize = 10;
        double rainHeight = 600;
        bool fadesOut = true;
        double opacity = 1;
        declarative::Angle openingAngle = declarative::Angle::degrees(60);
        declarative::Angle closingAngle = declarative::Angle::degrees(120);
        double radius = 300;
        int repetitions = 0;
        double repetitionInterval = 1;
    };

    // `random` is where pieces draw their looks and flights (the shared source when none).
    static std::shared_ptr<ConfettiCannon> make(int counter, const Options& options,
                                                std::shared_ptr<ConfettiRandom> random = nullptr);

    const std::shared_ptr<const ConfettiConfig>& confettiConfig() const { return config_; }
    int counter() const { return counter_; }
    // The host's counter; a new value fires the cannon.
    void setCounter(int value);
    // The appear event.
    void appear();
    bool firtAppear() const { return firtAppear_; }

    // Bursts fired so far and bursts ended; those in between are on show, oldest first.
    int animateCount() const { return animateCount_; }
    int finishedAnimationCouter() const { return finishedAnimationCouter_; }
    const std::deque<ConfettiContainer>& burstsOnShow() const { return bursts_; }

    // The bursts as they are now, centred in the cannon's area.
    declarative::AnyView view() const;

  private:
    ConfettiCannon(int counter, std::shared_ptr<const ConfettiConfig> config,
                   std::shared_ptr<ConfettiRandom> random);
    void counterChanged();
    void appendBurst();
    void burstEnded();

    int counter_;
    std::shared_ptr<const ConfettiConfig> config_;
    std::shared_ptr<ConfettiRandom> random_;
    int animateCount_ = 0;
    int finishedAnimationCouter_ = 0;
    bool firtAppear_ = false;
    std::deque<ConfettiContainer> bursts_;
};
