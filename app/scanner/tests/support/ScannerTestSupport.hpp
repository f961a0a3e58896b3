#pragma once
// A private home with fresh settings, pinned locale, virtual time, fixed rates, recorded
// feedback, and a scanner shown as the converter shows it, its camera a file camera.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/CameraAccess.hpp"
#include "platform/media/CameraDevices.hpp"
#include "platform/media/FileCamera.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

namespace scanner_testing {

// Holds whatever data a test gives it and downloads nothing: both load calls are empty, and the
// completion of a forced download is never called.
class FixedForex final : public KTForex {
  public:
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override { return data; }
    void setLatestExchangeData(std::optional<KTLatestExchangeData> d) override {
        // Each call with data makes a new object, so a pointer handed out earlier keeps its old
        // rates; nullopt leaves a null pointer.
        data = d ? std::make_shared<const KTLatestExchangeData>(std::move(*d)) : nullptr;
    }
    void forceDownloadLatestExchangeData(LatestCompletion) override {}
    void loadLatestExchangeData() override {}
    std::shared_ptr<const KTLatestExchangeData> data;
};

struct FeedbackRecorder : FeedbackManager {
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    // Kinds in the order played, widened to int so that a failed expectation prints numbers and
    // not characters.
    std::vector<int> kinds;
};

// Camera access as the test sets it; a request is answered when the test says so.
struct ScriptedAccess : media::CameraAccess {
    media::AuthorizationStatus status = media::AuthorizationStatus::authorized;
    std::function<void(bool)> pending;
    media::AuthorizationStatus authorizationStatus() const override { return status; }
    // Keeps only the callback: the test calls pending itself, and sets status itself too, as
    // answering doesn't change it. A second request replaces the first callback.
    void requestAccess(std::function<void(bool)> answer) override { pending = std::move(answer); }
};

class ScannerTest : public ::testing::Test {
  protected:
    ScannerTest() {
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        UserDefaultsManager::setFavouriteCurrencies({"EUR", "GBP", "JPY"});
        KTLatestExchangeData rates;
        rates.base = "USD";
        // With USD as the base, 10 dollars come to 5 euros, 8 pounds or 1500 yen.
        rates.rates = {{"USD", 1}, {"EUR", 0.5}, {"GBP", 0.8}, {"JPY", 150}};
        rates.downloadedOn = foundation::Date::now();
        forex->setLatestExchangeData(rates);
    }
    ~ScannerTest() override {
        // This body runs before the members are destroyed, so the views' teardown and the work it
        // queues, run by the last drain, still meet the overrides.
        window.reset();
        presenter.reset();
        ui::Application::shared().reset();
        drain();
    }

    // Shows the scanner as the converter does (wrapped, as a card sheet on a phone).
    std::shared_ptr<ScannerVC> open(const char* device = "iPhone SE (1st generation)") {
        // The device is set before the window and the scanner are made, so both are created under
        // it. The name must be one profileNamed knows, as the result is dereferenced directly.
        device::setCurrent(*device::profileNamed(device));
        const auto profile = *device::profileNamed(device);
        window =
            std::make_shared<ui::Window>(ui::Rect{0, 0, profile.screenSize.width, profile.screenSize.height});
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto scanner = std::make_shared<ScannerVC>();
        HKModalPresentation::present(scanner, *presenter, nullptr, std::nullopt,
                                     HKModalPresentation::Variant::pageSheetOnPad);
        settle();
        return scanner;
    }

    // Lets the session queue and the main run loop finish what they were given.
    void settle(ScannerVC* scanner = nullptr) {
        // Work on one queue can post to the other, and moving the clock can release more, so one
        // pass may not be enough. Without a scanner the session queue isn't waited for, as in the
        // call inside open.
        for (int i = 0; i < 4; ++i) {
            drain();
            if (scanner) scanner->sessionQueue().waitUntilIdle();
            time.advance(1);
            drain();
            if (window) window->layoutIfNeeded();
        }
    }
    void settle(const std::shared_ptr<ScannerVC>& scanner) { settle(scanner.get()); }
    void drain() { foundation::RunLoop::main().runUntilIdle(); }

    // The alert the scanner shows, if any.
    // What the scanner presents (through its navigation controller, which presents for it).
    std::shared_ptr<ui::ViewController> presentedBy(ScannerVC& scanner) {
        if (auto* nav = scanner.navigationController()) return nav->presentedViewController();
        return scanner.presentedViewController();
    }
    std::shared_ptr<ui::AlertController> alertOf(ScannerVC& scanner) {
        return std::dynamic_pointer_cast<ui::AlertController>(presentedBy(scanner));
    }

    // The order of these members matters: they are built top to bottom and destroyed in reverse.
    // Each override follows the object it hands out, and the catalogue shares forex with the test,
    // so rates set there later reach it too.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::PinnedLocale locale{"en_US"};
    std::shared_ptr<UserDefaultsManager> settings =
        UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<FixedForex> forex = std::make_shared<FixedForex>();
    foundation::Shared<KTCurrencyManager>::Override scopedCatalog{
        std::make_shared<KTCurrencyManager>(KTForexBundle::bundle(), forex)};
    std::shared_ptr<FeedbackRecorder> feedback = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override scopedFeedback{feedback};
    std::shared_ptr<ScriptedAccess> access = std::make_shared<ScriptedAccess>();
    foundation::Shared<media::CameraAccess>::Override scopedAccess{access};
    std::shared_ptr<media::FileCamera> camera;
    std::optional<foundation::Shared<media::CameraDevices>::Override> scopedCamera;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;

    void useCamera(std::vector<graphics::Image> pictures) {
        camera = std::make_shared<media::FileCamera>(std::move(pictures));
        // Emplacing destroys the earlier override before putting the new one in, so a test can
        // switch cameras.
        scopedCamera.emplace(std::make_shared<media::CameraDevices>(camera));
    }
    void useNoCamera() { scopedCamera.emplace(std::make_shared<media::CameraDevices>(nullptr)); }
};

} // namespace scanner_testing
