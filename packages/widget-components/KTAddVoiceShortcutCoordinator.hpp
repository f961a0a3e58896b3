#pragma once
// What closes the add-voice-shortcut screen: cancelling records not added; finishing records
// added only when a voice shortcut came back without an error. Either way the presentation is
// dismissed, then the screen dismisses itself.
#include <functional>
#include <optional>
#include <string>

#include "platform/declarative/State.hpp"

struct VoiceShortcut {
    std::string identifier;
    std::string invocationPhrase;
};

class KTAddVoiceShortcutCoordinator {
  public:
    KTAddVoiceShortcutCoordinator(declarative::Binding<bool> isAdded,
                                  std::function<void()> dismissPresentation,
                                  std::function<void()> dismissController)
        : isAdded_(std::move(isAdded)), dismissPresentation_(std::move(dismissPresentation)),
          dismissController_(std::move(dismissController)) {}

    void addVoiceShortcutViewControllerDidFinish(const std::optional<VoiceShortcut>& voiceShortcut,
                                                 const std::optional<std::string>& error);
    void addVoiceShortcutViewControllerDidCancel();

  private:
    void close(bool added);
    declarative::Binding<bool> isAdded_;
    std::function<void()> dismissPresentation_;
    std::function<void()> dismissController_;
};
