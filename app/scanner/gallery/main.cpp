// The scanner screen under a host, opened as a sheet over a plain screen, its camera a file camera
// on a generated price photo:
//   varnel_scanner_gallery --page result --theme light --headless --device "iPhone SE (1st generation)"
//       --screenshot scanner-result-light.png
// Pages: camera (the live preview), result (the photo read: amounts, box and list), failed (nothing
// found). Settings live in a private temporary home; the rates are a fixed set.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/scanner/ScannerPhotoCapture.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/CameraDevices.hpp"
#include "platform/media/FileCamera.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

namespace {

graphics::Image photo(bool withPrices) {
    std::vector<vision::testing::PhotoText> lines;
    if (withPrices) {
        lines.push_back({"$12.99", "DejaVu Sans", 64, 0.5, 0.15});
        lines.push_back({"EUR 18.40", "DejaVu Sans", 40, 0.5, 0.235});
    }
    lines.push_back({"Fresh daily", "DejaVu Serif", 44, 0.5, 0.5});
    lines.push_back({"Organic apples", "DejaVu Sans", 40, 0.5, 0.62});
    return vision::testing::pricePhoto(750, 1000, lines, 0.5, 7);
}

class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    explicit Presenter(std::string page) : page_(std::move(page)) {}
    void viewDidLoad() override { updateDefaultUI(); }
    void viewDidAppear(bool) override {
        if (opened_) return;
        opened_ = true;
        auto scanner = std::make_shared<ScannerVC>();
        HKModalPresentation::present(scanner, *this, nullptr, std::nullopt,
                                     HKModalPresentation::Variant::pageSheetOnPad);
        if (page_ == "camera") return;
        read(scanner, photo(page_ == "result"), 1'000'000);
    }
    // Once the camera runs, as a user would press the shutter. The photo is read here, at once,
    // instead of on the photo output's queue.
    static void read(std::weak_ptr<ScannerVC> weak, graphics::Image picture, int tries, int settled = 0) {
        foundation::RunLoop::main().post([weak, picture, tries, settled] {
            auto s = weak.lock();
            if (!s) return;
            // The camera runs, and its panels have caught up (a few more turns of the loop).
            if (!s->session()->isRunning() || settled < 10) {
                if (tries > 0) read(weak, picture, tries - 1, s->session()->isRunning() ? settled + 1 : 0);
                return;
            }
            s->calculateRegionOfInterest();
            ScannerAmountReader::Settings settings;
            settings.fromCurrencyCode = s->fromCurrencyCode();
            settings.favouriteCurrencies = UserDefaultsManager::favouriteCurrencies();
            auto found = ScannerPhotoCapture::readAmounts(picture, {s->regionOfInterest(), settings});
            s->photoWillBeCaptured();
            s->handleRecognizedText(picture, found);
            // The preview's fade-in would be caught half way by the screenshot.
            s->videoPreviewLayer()->removeAllAnimations();
        });
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }

  private:
    std::string page_;
    bool opened_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_scanner_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The scanner screen as a sheet over a plain screen, its camera a file camera on a\n"
            "generated price photo: camera is the live preview, result the photo read, failed\n"
            "a photo with nothing found.\n",
            {"camera", "result", "failed"}, "result"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "result");
    const std::string& page = args.page;
    if (page != "camera" && page != "result" && page != "failed") {
        std::cerr << "unknown page " << page << "; pages: camera result failed\n";
        return 64;
    }
    if (!std::getenv("OMP_THREAD_LIMIT")) setenv("OMP_THREAD_LIMIT", "1", 1);
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-scanner")) return 1;
    UserDefaultsManager::shared().setThemeModeSelected(args.light() ? 1 : 0);
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    UserDefaultsManager::setInputCurrencyCode("USD");
    UserDefaultsManager::setOutputCurrencyCode("EUR");
    UserDefaultsManager::setFavouriteCurrencies({"EUR", "GBP", "JPY"});
    KTLatestExchangeData rates;
    rates.base = "USD";
    rates.rates = {{"USD", 1}, {"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.2}};
    rates.downloadedOn = foundation::Date::now().addingTimeInterval(-60);
    KTCurrencyManager::shared().forex()->setLatestExchangeData(rates);
    foundation::Shared<media::CameraDevices>::Override camera(std::make_shared<media::CameraDevices>(
        std::make_shared<media::FileCamera>(std::vector<graphics::Image>{photo(page != "failed")})));
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(),
                       [page] { return std::make_shared<Presenter>(page); });
}
