/*
 * Connects the shell's hooks to the screens and services that do the work, so the home screen and
 * the application delegate need not include them. Installing runs none of the steps; each lambda
 * waits for its caller and receives the home screen or converter as an argument rather than
 * holding on to one.
 */
#include "app/shell/ProgramHooks.hpp"

#include <memory>

#include "app/shell/ConvertTogotherManager.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/shell/LegacyMigration.hpp"
#include "app/shell/MoreContentCallbacks.hpp"
#include "app/shell/MoreContentVC.hpp"
#include "app/shell/WatchSessionManager.hpp"
#include "app/shell/WhatsNew.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"

void installProgramHooks(ShellHooks& hooks) {
    hooks.migrateLegacyData = [](HomeVC&) { migrateLegacyData(); };
    hooks.migrateLegacyTapeItems = [](HomeVC&) { migrateLegacyTapeItems(); };
    hooks.showWalkthrough = [](HomeVC& home) {
        // Kept while the process runs; it takes itself off the screen when dismissed.
        static std::shared_ptr<KTWalkThroughView> shown;
        // A later showing replaces the pointer and so releases this hold on the earlier view.
        shown = whats_new::show(home);
    };
    hooks.activateWatchSession = [] { WatchSessionManager::shared().activate(); };
    hooks.startGroupSessions = [](HomeVC&) { ConvertTogotherManager::listenForSessions(); };
    hooks.makeMoreContent = [](ConverterVC& converter,
                               ConverterVC::MoreContentMode mode) -> std::shared_ptr<ui::ViewController> {
        // The open-window mode is made without callbacks; just the bookmark mode reports back to
        // the converter.
        if (mode == ConverterVC::MoreContentMode::openWindow)
            return MoreContentVC::make(currentMode::openWindow);
        // The callbacks hold the converter weakly, so an open more-content screen does not keep it
        // alive, and a bookmark request that comes after it is gone does nothing.
        std::weak_ptr<ConverterVC> weak = converter.self<ConverterVC>();
        return MoreContentVC::make(currentMode::bookmark, std::make_shared<MoreContentCallbacks>(
                                                              [weak] {
                                                                  if (auto c = weak.lock()) c->kbBookmark();
                                                              },
                                                              [weak] {
                                                                  if (auto c = weak.lock())
                                                                      c->kbBookmarkWithTitle();
                                                              }));
    };
}
