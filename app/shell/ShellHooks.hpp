#pragma once
// The steps of the shell whose screens and services are built elsewhere: moving an earlier
// version's data over, the "What's New" walkthrough, the watch session, shared group sessions and
// the more-content screen. Each is empty (does nothing) until the program fills it; the home screen
// and the application delegate call them at the places where they belong.
#include <functional>
#include <memory>

#include "app/converter/ConverterVC.hpp"
#include "platform/foundation/Shared.hpp"

class HomeVC;

struct ShellHooks {
    // The home screen's view loaded: settings and saved conversions of the earlier version.
    std::function<void(HomeVC&)> migrateLegacyData;
    // The home screen appeared: the earlier version's saved conversions.
    std::function<void(HomeVC&)> migrateLegacyTapeItems;
    // The home screen appeared and the walkthrough was not shown yet ("isWelcomeScreenShowed").
    std::function<void(HomeVC&)> showWalkthrough;
    // Launch: activates the watch session when the device has one.
    std::function<void()> activateWatchSession;
    // The home screen's view loaded: starts accepting shared group sessions.
    std::function<void(HomeVC&)> startGroupSessions;
    // The more-content screen for the converter's equal and more-content keys.
    ConverterVC::MoreContentFactory makeMoreContent;

    // The process's hooks; tests install their own with foundation::Shared<ShellHooks>::Override.
    static ShellHooks& shared() { return foundation::Shared<ShellHooks>::ref(); }
};
