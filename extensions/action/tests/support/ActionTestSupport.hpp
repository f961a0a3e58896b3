/*
 * Lets a test load the action screen and then read back what it did. Each fake keeps its calls in
 * plain public fields, and the fixture holds it in a member while registering the same object as
 * the shared instance, so a test inspects the very object that was called. The view is handed to
 * the screen directly. A test starts with load or loadText, which return once the queued work has
 * settled; a step that queues more work afterwards needs another drain before its results are
 * checked.
 */
#pragma once
// A private home with fresh settings, pinned locale, virtual time, the package's catalog over the
// pickers' fake rate service, a view that records what the screen shows, and recorders of feedback,
// the clipboard, mail and opened links.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/action/ActionView.hpp"
#include "extensions/action/ActionViewController.hpp"
#include "extensions/action/URLOpener.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Pasteboard.hpp"

namespace action_testing {

using pickers_testing::FakeForex;
using pickers_testing::rates;

// Setters overwrite, so their fields show the latest state of the screen, while pushes append and
// counters add up, so these show how often and in which order something happened.
struct RecordingView : ActionView {
    bool dark = true;
    std::string sharedText;
    // Empty until the first call, which lets a test tell "never set" from "set to false". The
    // optional message and output cannot tell this: empty there also means cleared.
    std::optional<bool> inputAtBottom;
    std::optional<std::string> message;
    bool outputRowHidden = true, listHidden = true;
    std::vector<DetectedCurrencyObject> objects;
    std::string selectedId, inputNumberText;
    std::optional<Output> output;
    Header header;
    std::vector<std::pair<SelectionMode, std::string>> currencyPickers;
    std::vector<std::optional<std::string>> regionPickers;
    int regionSheets = 0, completed = 0, mailDismissals = 0;
    std::shared_ptr<mail::MailComposeViewController> mail;
    // Holds the texts of the latest alert in argument order: four for unavailable mail, three for
    // an unavailable app, so the size tells the two apart.
    std::vector<std::string> alert;

    bool interfaceIsDark() const override { return dark; }
    void setSharedText(const std::string& t) override { sharedText = t; }
    void setInputAtBottom(bool b) override { inputAtBottom = b; }
    void setMessage(const std::optional<std::string>& t) override { message = t; }
    void setOutputRowHidden(bool h) override { outputRowHidden = h; }
    void setDetectedObjects(const std::vector<DetectedCurrencyObject>& o) override { objects = o; }
    void setSelectedId(const std::string& id) override { selectedId = id; }
    void setListHidden(bool h) override { listHidden = h; }
    void setInputNumberText(const std::string& t) override { inputNumberText = t; }
    void setOutput(const std::optional<Output>& o) override { output = o; }
    void setHeader(const Header& h) override { header = h; }
    void pushCurrencyPicker(SelectionMode m, const std::string& c) override {
        currencyPickers.emplace_back(m, c);
    }
    void pushRegionPicker(const std::optional<std::string>& r) override { regionPickers.push_back(r); }
    void showRegionSheet() override { ++regionSheets; }
    void presentMail(std::shared_ptr<mail::MailComposeViewController> c) override { mail = std::move(c); }
    // Only counts: the composer stays in `mail`, so a test can still look at it after the
    // dismissal.
    void dismissMail() override { ++mailDismissals; }
    void showMailUnavailableAlert(const std::string& t, const std::string& m, const std::string& c,
                                  const std::string& copy) override {
        alert = {t, m, c, copy};
    }
    void showAppUnavailableAlert(const std::string& t, const std::string& m, const std::string& ok) override {
        alert = {t, m, ok};
    }
    void completeRequest() override { ++completed; }
};

struct FeedbackRecorder : FeedbackManager {
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    // Kept as int because GoogleTest prints a std::uint8_t as a character, which would make a
    // failed comparison hard to read.
    std::vector<int> kinds;
};

// Records what it would start; the test ends the latest hand-off through `ended`.
struct RecordingOpener : URLOpener {
    std::vector<std::vector<std::string>> spawned;
    // Empty until the first spawn, and calling an empty std::function throws. Each spawn replaces
    // it, so an earlier hand-off can no longer be ended once a second has begun.
    std::function<void(bool succeeded)> ended;
    bool spawn(const std::vector<std::string>& arguments, std::function<void(bool succeeded)> e) override {
        spawned.push_back(arguments);
        ended = std::move(e);
        // Reports the start as successful in each case; a test plays a hand-off that fails later
        // by calling ended(false).
        return true;
    }
};

// A test sets `available` to choose what canSendMail answers. The flag does not affect compose,
// which records each message and reports success either way.
struct FakeMailTransport : mail::MailTransport {
    bool available = true;
    std::vector<mail::MailMessage> sent;
    bool canSendMail() const override { return available; }
    bool compose(const mail::MailMessage& m) override {
        sent.push_back(m);
        return true;
    }
};

class ActionTest : public pickers_testing::PickersTest {
  protected:
    // Members are built in the order they stand and destroyed in reverse. Each object must
    // therefore come before the override that takes it, and the override is gone before the
    // fixture lets go of the object.
    std::shared_ptr<KTCurrencyManager> sharedCatalog =
        std::make_shared<KTCurrencyManager>(KTForexBundle::bundle(), forex);
    foundation::Shared<KTCurrencyManager>::Override scopedCatalog{sharedCatalog};
    std::shared_ptr<FeedbackRecorder> feedback = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override scopedFeedback{feedback};
    std::shared_ptr<ui::Pasteboard> pasteboard = ui::Pasteboard::makeShared();
    foundation::Shared<ui::Pasteboard>::Override scopedPasteboard{pasteboard};
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    foundation::Shared<URLOpener>::Override scopedOpener{opener};
    std::shared_ptr<FakeMailTransport> mailTransport = std::make_shared<FakeMailTransport>();
    foundation::Shared<mail::MailTransport>::Override scopedMail{mailTransport};
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();

    // The main loop and the detection queue, until neither has anything left.
    void drain() {
        // The two feed each other: detection may post its result to the main loop, and a callback
        // there may queue more detection. Waiting for the queue first means that a main loop with
        // nothing to run ends the work. If it ran even one callback, that one may have queued
        // detection, so the loop goes round again.
        for (;;) {
            ActionViewController::detectionQueue().waitUntilIdle();
            if (foundation::RunLoop::main().runUntilIdle() == 0) return;
        }
    }

    // Runs after the members are built, so the overrides are already in place when the settings
    // and rates are filled in. JPY has a rate but is no favourite, which gives tests a known
    // currency outside the favourites.
    void SetUp() override {
        settings->setFavouriteCurrencies({"USD", "EUR", "GBP"});
        forex->setLatestExchangeData(rates({{"EUR", 0.8}, {"GBP", 0.5}, {"JPY", 150}}, 60));
    }

    // A screen over one item holding one text attachment, loaded and drained.
    std::shared_ptr<ActionViewController> load(std::optional<std::vector<ExtensionItem>> items) {
        auto screen = std::make_shared<ActionViewController>(std::move(items));
        // The view has to be set before viewDidLoad, or what the screen shows while loading would
        // not be recorded. A second load in one test reuses this view, so its counters and lists
        // carry on from the first.
        screen->setView(view);
        screen->viewDidLoad();
        drain();
        return screen;
    }
    std::shared_ptr<ActionViewController> loadText(const std::string& text) {
        return load(std::vector<ExtensionItem>{ExtensionItem{{ExtensionItem::Attachment::text(text)}}});
    }
};

} // namespace action_testing
