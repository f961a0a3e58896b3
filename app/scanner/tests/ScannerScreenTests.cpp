/*
 * Drives the whole scanner screen in a test window: opening, camera trouble, taking and reading a
 * photo, picking an amount, reporting a problem and choosing a region. Cameras, camera access and
 * mail are replaced before the screen opens, since it takes them up while it loads. Work passes
 * from the screen to the session queue, the photo output and back to the main loop, so a test lets
 * things settle before it checks. Photos are generated and go through the real text recognition.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "app/preferences/SettingsKeys.hpp"
#include "app/scanner/tests/support/ScannerTestSupport.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/media/V4L2Camera.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

using scanner_testing::ScannerTest;

namespace {

// The added line has no digits and sits at mid-height, outside the card sheet's window. That
// window spans 0.098 to 0.278 from the top (1 - 0.722 - 0.18 to 1 - 0.722), so the prices that the
// tests place at 0.18 and 0.25 fall inside it.
graphics::Image photoOf(std::vector<vision::testing::PhotoText> lines) {
    lines.push_back({"Fresh daily", "DejaVu Sans", 40, 0.5, 0.5});
    return vision::testing::pricePhoto(750, 1000, lines, 0.5, 3);
}

// Stands in for the converter and records what the scanner hands over: each number text in order,
// and how often it was told of a new input currency.
struct Converter : ScannerConverterTarget {
    std::vector<std::string> inputs;
    int currencyChanges = 0;
    void inputCurrencyChanged() override { ++currencyChanges; }
    void setInputNumberString(const std::string& text) override { inputs.push_back(text); }
};

// Keeps each message instead of sending it and reports success. With canSend off, the scanner has
// to offer the address instead.
struct Mailbox : mail::MailTransport {
    bool canSend = true;
    std::vector<mail::MailMessage> sent;
    bool canSendMail() const override { return canSend; }
    bool compose(const mail::MailMessage& m) override {
        sent.push_back(m);
        return true;
    }
};

// Titles in the order of the actions, so a title's place is the index that performAction takes.
std::vector<std::string> titles(const ui::AlertController& alert) {
    std::vector<std::string> out;
    for (const auto& a : alert.actions())
        out.push_back(a.title());
    return out;
}

class ScannerScreenTest : public ScannerTest {
  protected:
    // Presses the shutter and waits for the photo to be read.
    void shoot(ScannerVC& scanner) {
        // The waits follow the photo's way: first the session queue, then the delivery, then the
        // main loop until the status is no longer detecting. The status must be detecting
        // beforehand, or the last wait ends at once. That wait is limited to 60 and its result is
        // not checked here, so the caller has to check the status.
        scanner.shutterBtnTapped();
        scanner.sessionQueue().waitUntilIdle();
        scanner.photoOutput()->waitUntilDelivered();
        foundation::RunLoop::main().runUntil(
            [&] { return scanner.detectionResult() != DetectionStatus::detecting; }, 60);
        settle(&scanner);
    }
};

} // namespace

TEST_F(ScannerScreenTest, OpensRunningItsCameraAndStopsItWhenItCloses) {
    // Set before the screen opens; it puts the output row first, which the checks on the stack and
    // the arrow rely on.
    settings->setIsInputAtBottom(false);
    useCamera({photoOf({})});
    auto scanner = open();
    settle(scanner);
    ASSERT_EQ(scanner->setupResult(), SessionSetupResult::success);
    EXPECT_TRUE(scanner->session()->isRunning());
    EXPECT_TRUE(scanner->shutterBtn()->isEnabled());
    EXPECT_FALSE(scanner->shutterContainerView()->isHidden());
    EXPECT_TRUE(scanner->scanOutputContainerView()->isHidden());
    EXPECT_TRUE(scanner->topbarOtherBtn()->isHidden());
    EXPECT_FALSE(scanner->topbarCloseBtn()->isHidden());
    EXPECT_EQ(scanner->topbarTitleLabel()->text(), "Camera");
    EXPECT_EQ(scanner->detectionResult(), DetectionStatus::detecting);
    // Output row on top, the arrow pointing up to it.
    EXPECT_EQ(scanner->currencyContainerStackView()->arrangedSubviews().front(),
              scanner->outputContainerStackView());
    EXPECT_EQ(scanner->arrowImageView()->image()->symbolName(), "chevron.up");
    // The card sheet's window, cut into the overlay.
    EXPECT_EQ(scanner->regionOfInterest(), (vision::NormalizedRect{0.1, 0.722, 0.8, 0.18}));
    EXPECT_FALSE(scanner->captureMaskLayer()->path().isEmpty());
    EXPECT_EQ(scanner->inputCurrencyCodeBtn()->title(ui::stateNormal), "USD");
    EXPECT_EQ(scanner->outputCurrencyCodeBtn()->title(ui::stateNormal), "EUR");

    // Held on its own, so that the session can still be asked after the scanner is dismissed.
    auto session = scanner->session();
    scanner->dismiss(false);
    settle(scanner);
    EXPECT_FALSE(session->isRunning());
}

TEST_F(ScannerScreenTest, AVideoCameraKeepsThePreviewLive) {
    // GStreamer's test source in place of a V4L2 device.
    auto video = std::make_shared<media::V4L2Camera>(media::V4L2Camera::Source{"videotestsrc", {}});
    // Replaces the shared camera list and so has to come before open().
    scopedCamera.emplace(std::make_shared<media::CameraDevices>(video));
    auto scanner = open();
    settle(scanner);
    ASSERT_TRUE(scanner->session()->isRunning());
    EXPECT_TRUE(video->isStreaming());
    const auto& preview = *scanner->videoPreviewLayer();
    // Hands out the address of the shown frame's pixels, or null before the first frame. The
    // addresses are only compared: a different one means that another frame is on show.
    const auto surface = [&]() -> const void* {
        return preview.frameImage() ? preview.frameImage()->surface() : nullptr;
    };
    // Asserted because the next line reads the frame's width without a check for null.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return surface() != nullptr; }, 30));
    EXPECT_EQ(preview.frameImage()->width(), 320);
    const auto first = surface();
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return surface() != first; }, 30));

    scanner->dismiss(false);
    settle(scanner);
    EXPECT_FALSE(video->isStreaming());
}

TEST_F(ScannerScreenTest, CameraProblemsShowTheirAlertOnEveryAppearance) {
    struct Case {
        const char* name;
        media::AuthorizationStatus status;
        bool camera;
        bool refusesLock;
        const char* message;
    };
    // Kept in one variable because the number of buttons is checked further down by comparing with
    // this very pointer.
    const char* denied =
        "Varnel cannot open the camera. Check that one is connected and that your user may use it.";
    for (const auto& c : std::vector<Case>{
             {"denied", media::AuthorizationStatus::denied, true, false, denied},
             {"restricted", media::AuthorizationStatus::restricted, true, false, denied},
             {"no camera", media::AuthorizationStatus::authorized, false, false, "Unable to capture media"},
             {"camera held", media::AuthorizationStatus::authorized, true, true,
              "Unable to capture media"}}) {
        SCOPED_TRACE(c.name);
        // Status and camera are set anew for each case before the screen opens, as both decide how
        // the setup ends.
        access->status = c.status;
        if (c.camera) {
            useCamera({photoOf({})});
            camera->setRefusesLock(c.refusesLock);
        } else {
            useNoCamera();
        }
        auto scanner = open();
        settle(scanner);
        EXPECT_FALSE(scanner->session()->isRunning());
        auto alert = alertOf(*scanner);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Varnel");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(titles(*alert).back(), "OK");
        // Compares pointers, not texts: the two rows without access hold the denied pointer. Their
        // alert has a second button besides OK, the others have OK alone.
        EXPECT_EQ(titles(*alert).size(), c.message == denied ? 2u : 1u);
        // The alert lies on top of the scanner, so it is dismissed first; the next case then
        // starts without a leftover screen.
        alert->dismiss(false);
        scanner->dismiss(false);
        settle(scanner);
    }
}

TEST_F(ScannerScreenTest, TheAccessQuestionIsAnsweredBeforeTheCameraStarts) {
    access->status = media::AuthorizationStatus::notDetermined;
    useCamera({photoOf({})});
    auto scanner = open();
    ASSERT_TRUE(access->pending); // asked while loading; the camera waits for the answer
    EXPECT_FALSE(scanner->session()->isRunning());
    // Calls the stored answer with false, which is a refusal; only then does the setup go on and
    // end as not authorised.
    access->pending(false);
    settle(scanner);
    EXPECT_EQ(scanner->setupResult(), SessionSetupResult::notAuthorized);
    ASSERT_TRUE(alertOf(*scanner));
    EXPECT_EQ(titles(*alertOf(*scanner)), (std::vector<std::string>{"Settings", "OK"}));

    // A scanner closed before the answer does not wait for it.
    access->pending = nullptr;
    auto unanswered = open();
    // The callback was cleared before this scanner opened, so a value here proves that the new
    // scanner asked for itself.
    ASSERT_TRUE(access->pending);
    std::weak_ptr<ScannerVC> gone = unanswered;
    unanswered->dismiss(false);
    unanswered.reset();
    settle();
    // Window and presenter could still hold the scanner, so both are released and the loop is
    // drained before the check. The unanswered callback is still stored in access; if it owned the
    // scanner, the weak pointer would not expire.
    window.reset();
    presenter.reset();
    drain();
    EXPECT_TRUE(gone.expired());
}

TEST_F(ScannerScreenTest, InterruptionsShowAndHideTheirNotices) {
    useCamera({photoOf({})});
    auto scanner = open();
    settle(scanner);
    auto session = scanner->session();
    // Going to the background stops the camera without any notice, neither button nor label. Once
    // the interruption ends the session runs again with no call to resume.
    session->interrupt(media::InterruptionReason::videoDeviceNotAvailableInBackground);
    settle(scanner);
    EXPECT_TRUE(scanner->resumeButton()->isHidden());
    EXPECT_TRUE(scanner->cameraUnavailableLabel()->isHidden());
    EXPECT_TRUE(scanner->shutterContainerView()->isHidden()); // the stopped layout
    session->endInterruption();
    settle(scanner);
    EXPECT_TRUE(session->isRunning());

    // This reason shows the label instead of the button, and the label goes away when the
    // interruption ends.
    session->interrupt(media::InterruptionReason::videoDeviceNotAvailableWithMultipleForegroundApps);
    settle(scanner);
    EXPECT_FALSE(scanner->cameraUnavailableLabel()->isHidden());
    EXPECT_EQ(scanner->cameraUnavailableLabel()->alpha(), 1);
    session->endInterruption();
    settle(scanner);
    EXPECT_TRUE(scanner->cameraUnavailableLabel()->isHidden());

    // Another program takes the camera: resuming fails while it holds it, then works.
    session->interrupt(media::InterruptionReason::videoDeviceInUseByAnotherClient);
    settle(scanner);
    EXPECT_FALSE(scanner->resumeButton()->isHidden());
    // The interruption is still on, so this attempt has to fail: an alert appears and the button
    // stays for another try.
    scanner->resumeInterruptedSession();
    settle(scanner);
    ASSERT_TRUE(alertOf(*scanner));
    EXPECT_EQ(alertOf(*scanner)->message(), "Unable to resume");
    EXPECT_FALSE(scanner->resumeButton()->isHidden());
    // Closes the alert of the failed attempt before the attempt that is meant to work.
    alertOf(*scanner)->dismiss(false);
    settle(scanner);
    session->endInterruption();
    session->stopRunning(); // as if the program had not got it back by itself
    scanner->resumeInterruptedSession();
    settle(scanner);
    EXPECT_TRUE(session->isRunning());
    EXPECT_TRUE(scanner->resumeButton()->isHidden());
}

// appear → shutter → file camera → recognition → the first amount shown, converted and handed on.
TEST_F(ScannerScreenTest, APhotographedPriceIsReadConvertedAndHandedToTheConverter) {
    useCamera(
        {photoOf({{"$12.99", "DejaVu Sans", 64, 0.5, 0.18}, {"EUR 18.40", "DejaVu Sans", 40, 0.5, 0.25}})});
    auto scanner = open();
    auto converter = std::make_shared<Converter>();
    scanner->setConverterTarget(converter);
    settle(scanner);
    shoot(*scanner);
    ASSERT_EQ(scanner->detectionResult(), DetectionStatus::success);
    const auto all = scanner->allDetectedObjects();
    // Looks for number and currency together, because the same number can also be in the list as a
    // plain number without a code.
    const auto find = [&](double number, const char* code) {
        return std::find_if(all.begin(), all.end(), [&](const auto& o) {
            return o.number == number && o.currencyCode == std::optional<std::string>(code);
        });
    };
    // Both iterators point into all, the test's own copy of the list. They stay valid while the
    // scanner changes its state, and their distance from the beginning is the index to pick.
    const auto dollars = find(12.99, "USD"), euros = find(18.4, "EUR");
    ASSERT_NE(dollars, all.end());
    ASSERT_NE(euros, all.end());
    // The most confident reading is shown first, in its own currency.
    const auto& first = all.front();
    // Greater-than lets equal confidences stand next to each other; only a rise from one entry to
    // the next fails.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.confidence > b.confidence; }));
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), first.currencyCode);
    EXPECT_FALSE(scanner->session()->isRunning());
    // Which price comes first depends on the recogniser's confidence, so the checks below accept
    // either. 12.99 USD turns into 12.99 * 0.5 = 6.495 EUR, while 18.4 EUR stays 18.4 as the
    // output is in euros too.
    const bool dollarsFirst = first.currencyCode == std::optional<std::string>("USD");
    EXPECT_EQ(scanner->inputNumberLbl()->text(), dollarsFirst ? "12.99" : "18.4");
    ASSERT_TRUE(scanner->outputNumberLbl()->resultAsDouble());
    EXPECT_NEAR(*scanner->outputNumberLbl()->resultAsDouble(), dollarsFirst ? 6.495 : 18.4,
                1e-9); // 0.5 EUR a dollar
    EXPECT_FALSE(scanner->currencyContainerView()->isHidden());
    EXPECT_TRUE(scanner->reportBtn()->isHidden());
    EXPECT_FALSE(scanner->detectedNumbersView()->isHidden()); // two amounts or more
    EXPECT_EQ(scanner->detectedNumbersView()->selectedUUID(), first.id());
    EXPECT_TRUE(scanner->cameraHelpLabel()->isHidden());
    EXPECT_EQ(feedback->kinds.back(), 14);
    EXPECT_TRUE(scanner->capturedImage());
    // One green box, over a price in the upper part of the preview.
    ASSERT_EQ(scanner->boxLayer().size(), 1u);
    const auto box = scanner->boxLayer()[0]->frame();
    const auto preview = scanner->previewView()->bounds();
    EXPECT_GT(box.width(), 10);
    // The limits are wide on purpose of the layout: the prices stand at 0.18 and 0.25 of the
    // picture's height, and the preview does not show the picture at exactly the same scale and
    // offset.
    EXPECT_GT(box.midY(), 0.08 * preview.height());
    EXPECT_LT(box.midY(), 0.35 * preview.height());

    // Picking the dollar amount in the list switches the input currency and converts with it.
    scanner->didSelectDetectedNumber(static_cast<int>(dollars - all.begin()));
    settle(scanner);
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "USD");
    EXPECT_EQ(scanner->fromCurrencyCode(), "USD");
    EXPECT_EQ(scanner->inputNumberLbl()->text(), "12.99");
    // Converted again from the picked amount, so the result holds whichever price was shown first.
    EXPECT_NEAR(*scanner->outputNumberLbl()->resultAsDouble(), 6.495, 1e-9);
    EXPECT_EQ(scanner->detectedNumbersView()->selectedUUID(), dollars->id());
    EXPECT_EQ(scanner->boxLayer().size(), 1u); // the earlier box is gone
    // Then the euro amount.
    scanner->didSelectDetectedNumber(static_cast<int>(euros - all.begin()));
    settle(scanner);
    EXPECT_EQ(scanner->fromCurrencyCode(), "EUR");
    EXPECT_NEAR(*scanner->outputNumberLbl()->resultAsDouble(), 18.4, 1e-9);

    // Hands over the amount picked last, as plain text and once, and then closes the scanner.
    scanner->handleNumberTap();
    settle(scanner);
    EXPECT_EQ(converter->inputs, std::vector<std::string>{"18.4"});
    EXPECT_EQ(feedback->kinds.back(), 9);
    EXPECT_FALSE(presenter->presentedViewController()); // closed
}

// German-style euro prices, through the shutter button: the list shows whole characters and the
// price's own decimal separator counts.
TEST_F(ScannerScreenTest, GermanStylePricesAreListedWholeAndReadByTheirShape) {
    struct Case {
        const char* price;
        const char* shown;
        std::vector<std::string> listed;
    };
    // The number shown uses the app's own separators, so "€ 1.234,56" appears as 1,234.56. The
    // list keeps the sign where the photo has it but drops the grouping: "€ 1234.56". "1299 €" has
    // no separator and is listed a second time as 12.99.
    for (const auto& c : std::vector<Case>{{"1299 €", "1,299", {"1299 €", "12.99 €"}},
                                           {"€ 1.234,56", "1,234.56", {"€ 1234.56"}}}) {
        SCOPED_TRACE(c.price);
        useCamera({photoOf({{c.price, "DejaVu Sans", 64, 0.5, 0.18}})});
        auto scanner = open();
        settle(scanner);
        // Taps the button through the window rather than calling its handler, so the button must
        // be found and reachable. The waits after it are the same as in shoot().
        ASSERT_TRUE(window->tapAccessibilityIdentifier("shutterBtn"));
        scanner->sessionQueue().waitUntilIdle();
        scanner->photoOutput()->waitUntilDelivered();
        foundation::RunLoop::main().runUntil(
            [&] { return scanner->detectionResult() != DetectionStatus::detecting; }, 60);
        settle(scanner);
        ASSERT_EQ(scanner->detectionResult(), DetectionStatus::success);
        EXPECT_EQ(scanner->fromCurrencyCode(), "EUR");
        EXPECT_EQ(scanner->inputNumberLbl()->text(), c.shown);
        // Collects only entries with a currency; the plain numbers found in the same line are
        // passed over.
        std::vector<std::string> listed;
        for (const auto& amount : scanner->detectedNumbersView()->tableObjectArray())
            if (amount.currencyCode) listed.push_back(amount.formattedString.value_or(""));
        EXPECT_EQ(listed, c.listed);
        scanner->dismiss(false);
        settle(scanner);
    }
}

TEST_F(ScannerScreenTest, APhotoWithoutAmountsOrAFailedCaptureEndsInTheFailedState) {
    // Two ways lead to the same end: a photo that is taken but holds no digits, and a capture that
    // gives no photo at all.
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "capture fails" : "no digits");
        useCamera({photoOf({{"Fresh apples", "DejaVu Sans", 60, 0.5, 0.18}})});
        camera->setFailsCapture(failing);
        auto scanner = open();
        settle(scanner);
        // Drops what was recorded while opening, so that the list below holds just the shutter's
        // feedback followed by the failure's.
        feedback->kinds.clear();
        shoot(*scanner);
        EXPECT_EQ(scanner->detectionResult(), DetectionStatus::failed);
        EXPECT_EQ(scanner->inputNumberLbl()->text(), "N/A");
        EXPECT_EQ(scanner->outputNumberLbl()->text(), "N/A");
        // The area around the window turns to a half transparent red, which sets this state apart
        // from the black of a running scan.
        EXPECT_EQ(scanner->captureView()->backgroundColor()->alpha, 0.5);
        EXPECT_GT(scanner->captureView()->backgroundColor()->red, 0.9);
        EXPECT_FALSE(scanner->reportBtn()->isHidden());
        EXPECT_TRUE(scanner->currencyContainerView()->isHidden());
        EXPECT_FALSE(scanner->spinner()->isAnimating()); // never a spinner for ever
        EXPECT_EQ(feedback->kinds, (std::vector<int>{0, 3}));
        // The photo without digits is kept, and the problem report can carry it; a failed capture
        // leaves none.
        EXPECT_EQ(scanner->capturedImage().has_value(), !failing);
        scanner->dismiss(false);
        settle(scanner);
    }
}

TEST_F(ScannerScreenTest, TheProblemReportCarriesThePhotoOrOffersTheAddress) {
    auto mailbox = std::make_shared<Mailbox>();
    // Puts the mailbox in place of the shared mail transport until the end of the test.
    foundation::Shared<mail::MailTransport>::Override scopedMail(mailbox);
    useCamera({photoOf({{"Fresh apples", "DejaVu Sans", 60, 0.5, 0.18}})});
    auto scanner = open();
    settle(scanner);
    EXPECT_TRUE(scanner->reportBody().starts_with("<br><br>-------------------------<br> App: Varnel v"));
    shoot(*scanner);
    // Before the photo the report began with the line breaks; now the picture comes first and the
    // breaks follow it. The text is kept to compare it with the message that is sent.
    const auto body = scanner->reportBody();
    EXPECT_TRUE(body.starts_with("<img src='data:image/jpeg;base64,/9j/")); // JPEG bytes
    EXPECT_NE(body.find("' style='width: 320px; object-fit: cover;'><br><br>---"), std::string::npos);

    scanner->reportBtnTapped();
    settle(scanner);
    ASSERT_EQ(mailbox->sent.size(), 1u); // the composer handed the message over once shown
    EXPECT_EQ(mailbox->sent[0].subject, "Varnel: Scanner Problem");
    EXPECT_TRUE(mailbox->sent[0].bodyIsHTML);
    EXPECT_EQ(mailbox->sent[0].body, body);
    EXPECT_EQ(mailbox->sent[0].toRecipients.size(), 1u);
    EXPECT_FALSE(presentedBy(*scanner)); // dismissed when the composer finished

    // The same button now takes the other way: an alert with the address instead of the composer.
    mailbox->canSend = false;
    feedback->kinds.clear();
    scanner->reportBtnTapped();
    settle(scanner);
    auto alert = alertOf(*scanner);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Cannot Send Email");
    EXPECT_EQ(titles(*alert), (std::vector<std::string>{"Copy Email Address", "Cancel"}));
    EXPECT_EQ(feedback->kinds, std::vector<int>{3});
    alert->performAction(0);
    settle(scanner);
    EXPECT_TRUE(ui::Pasteboard::general().string());
    // Compares the message with what was copied, so the address shown and the address on the
    // pasteboard have to be the same.
    EXPECT_EQ(alert->message(), "Email Address to Contact\n" + *ui::Pasteboard::general().string());
    EXPECT_EQ(feedback->kinds.back(), 14);
}

TEST_F(ScannerScreenTest, ResetAndTapsOnThePreview) {
    useCamera({photoOf({{"Fresh apples", "DejaVu Sans", 60, 0.5, 0.18}})});
    auto scanner = open();
    settle(scanner);
    // A tap on the running preview focuses and exposes there.
    const auto size = scanner->previewView()->bounds().size;
    // A quarter of the width and half of the height must reach the camera as 0.25 and 0.5: the
    // point is a fraction of the preview, not a position in it.
    scanner->handleTap({size.width / 4, size.height / 2});
    EXPECT_EQ(camera->focusPointOfInterest(), (graphics::Point{0.25, 0.5}));
    EXPECT_EQ(camera->focusMode(), media::FocusMode::autoFocus);
    EXPECT_EQ(camera->exposurePointOfInterest(), (graphics::Point{0.25, 0.5}));
    EXPECT_EQ(feedback->kinds.back(), 0);

    shoot(*scanner);
    // The same tap handler focuses while the session runs and starts over when it is stopped, so
    // the stop is asserted before the second tap.
    ASSERT_FALSE(scanner->session()->isRunning());
    feedback->kinds.clear();
    // A tap on the stopped preview starts a new scan.
    scanner->handleTap({10, 10});
    settle(scanner);
    EXPECT_EQ(feedback->kinds, (std::vector<int>{14, 10}));
    EXPECT_TRUE(scanner->session()->isRunning());
    // A new scan must forget the earlier result in the scanner as well as in the list, and go back
    // to detecting.
    EXPECT_TRUE(scanner->allDetectedObjects().empty());
    EXPECT_TRUE(scanner->detectedNumbersView()->tableObjectArray().empty());
    EXPECT_EQ(scanner->detectionResult(), DetectionStatus::detecting);
    // Black again at the same opacity, after the red that the failed photo left.
    EXPECT_EQ(*scanner->captureView()->backgroundColor(), (graphics::Color{0, 0, 0, 0.5}));
    EXPECT_FALSE(scanner->shutterContainerView()->isHidden());

    // Resetting with nothing to clear must do no harm: the feedback is the same and the camera
    // goes on running.
    scanner->resetBtnTapped(); // with an empty list and a running camera
    settle(scanner);
    EXPECT_EQ(feedback->kinds.back(), 10);
    EXPECT_TRUE(scanner->session()->isRunning());
}

TEST_F(ScannerScreenTest, TheReadingRegionComesFromTheSettings) {
    useCamera({photoOf({})});
    auto scanner = open();
    settle(scanner);
    EXPECT_EQ(scanner->scanRegionBtn()->title(ui::stateNormal), "Auto");
    EXPECT_FALSE(scanner->fromCurrencyLocale());

    scanner->regionBtnTapped();
    settle(scanner);
    auto sheet = alertOf(*scanner);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Region");
    EXPECT_EQ(titles(*sheet), (std::vector<std::string>{"Auto", "Choose", "Cancel"}));
    // Index 2 is Cancel, which closes the sheet without choosing a region.
    sheet->performAction(2);
    settle(scanner);

    // Called directly in place of a choice in the region list. It switches the automatic mode off,
    // stores the locale and takes the currency from it: de_DE gives EUR.
    scanner->regionSelectedWithRegion("de_DE");
    EXPECT_FALSE(UserDefaultsManager::isScanModeAuto());
    ASSERT_TRUE(scanner->fromCurrencyLocale());
    EXPECT_EQ(scanner->fromCurrencyLocale()->identifier(), "de_DE");
    EXPECT_EQ(scanner->fromCurrencyCode(), "EUR");
    EXPECT_EQ(scanner->scanRegionBtn()->title(ui::stateNormal), "Germany");
    EXPECT_EQ(scanner->inputCurrencyCodeBtn()->title(ui::stateNormal), "EUR");

    // The number goes to the converter with the region's currency.
    auto converter = std::make_shared<Converter>();
    scanner->setConverterTarget(converter);
    // No photo has been read yet, so the number handed over is "0". The converter must hear of the
    // new currency once.
    scanner->handleNumberTap();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "EUR");
    EXPECT_EQ(converter->currencyChanges, 1);
    EXPECT_EQ(converter->inputs, std::vector<std::string>{"0"});
    settle(scanner);

    // Manual mode without a stored region reads with the current locale.
    settings->appGroupDefaults().removeObjectForKey(SettingsKey::cameraRegionIdentifier);
    // The region is removed from both stores, the app group's and the standard one, so that
    // neither can supply it.
    settings->standardDefaults().removeObjectForKey(SettingsKey::cameraRegionIdentifier);
    // In force until the end of the test and set before the second scanner opens, which then takes
    // GBP from en_GB.
    varnel_testing::PinnedLocale british("en_GB");
    auto again = open();
    settle(again);
    EXPECT_EQ(again->fromCurrencyCode(), "GBP");
    EXPECT_EQ(again->scanRegionBtn()->title(ui::stateNormal), "United Kingdom");
}

TEST_F(ScannerScreenTest, APadFollowsItsRotation) {
    useCamera({photoOf({})});
    auto scanner = open("iPad Pro (12.9-inch) (6th generation)");
    settle(scanner);
    // A pad at full height has a window of its own, different from the phone's card sheet.
    EXPECT_EQ(scanner->regionOfInterest(), (vision::NormalizedRect{0.1, 0.73, 0.8, 0.2}));
    // The preview gets the mirrored name, landscapeLeft, while the transform is asked for with the
    // device's own orientation.
    scanner->setCurrentOrientation(DeviceOrientation::landscapeRight);
    EXPECT_EQ(scanner->currentOrientation(), DeviceOrientation::landscapeRight);
    EXPECT_EQ(scanner->videoPreviewLayer()->videoOrientation(), media::VideoOrientation::landscapeLeft);
    EXPECT_EQ(scanner->uiRotationTransform(),
              ScannerGeometry::uiRotationTransform(DeviceOrientation::landscapeRight));
    // A flat device has no video orientation, so the scanner keeps the last upright or sideways
    // one.
    scanner->setCurrentOrientation(DeviceOrientation::faceUp); // ignored
    EXPECT_EQ(scanner->currentOrientation(), DeviceOrientation::landscapeRight);
}
