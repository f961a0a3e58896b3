#pragma once
// What closes the edit-voice-shortcut screen: saving, deleting and cancelling alike dismiss the
// presentation, then the screen; nothing is reported back.
#include <functional>
#include <optional>
#include <string>

#include "packages/widget-components/KTAddVoiceShortcutCoordinator.hpp"

class KTEditVoiceShortcutCoordinator {
  public:
    KTEditVoiceShortcutCoordinator(std::function<void()> dismissPresentation,
                                   std::function<void()> dismissController)
        : dismissPresentation_(std::move(dismissPresentation)),
          dismissController_(std::move(dismissController)) {}

    void editVoiceShortcutViewControllerDidUpdate(const std::optional<VoiceShortcut>&,
                                                  const std::optional<std::string>&) {
        close();
    }
    void editVoiceShortcutViewControllerDidDelete(const std::string& /*identifier*/) { close(); }
    void editVoiceShortcutViewControllerDidCancel() { close(); }

  private:
    void close();
    std::function<void()> dismissPresentation_;
    std::function<void()> dismissController_;
};
