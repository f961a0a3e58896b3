// The password alert: its field never shows the password, and the bridge that lets a background
// thread wait for the answer while the test drives the main loop on the virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <thread>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/PasswordAlert.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

// ask() blocks on a thread of its own while the test thread runs the main loop, so the alert, its
// fields and the clock are handled on the test thread. Both threads share buffer, which the test
// reads after get() has returned.
struct PasswordAlertTest : ::testing::Test {
    void SetUp() override {
        device::setCurrent(*device::profileNamed("iPhone 14"));
        window = std::make_shared<Window>(Rect{0, 0, 390, 844});
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The first responder and the application are shared by the whole process, so both are put
        // back for the next test.
        if (auto r = Responder::currentFirstResponder()) r->resignFirstResponder();
        Application::shared().reset();
    }

    // Asks on a thread of its own, like the passcode backend does.
    std::future<std::optional<std::size_t>> ask(std::size_t capacity = 64,
                                                PasswordAlert::Presenter present = {}) {
        // A deferred launch would run the question inside get(), on the test thread, which would
        // then wait for a main loop that nobody runs.
        return std::async(std::launch::async, [this, capacity, present] {
            return PasswordAlert::ask("Unlock private bookmarks", "", buffer.data(), capacity,
                                      foundation::RunLoop::main(), present);
        });
    }
    // Drains the main loop until the asking thread's alert is up.
    std::shared_ptr<AlertController> shownAlert() {
        // The alert appears when the request from the asking thread runs on the main loop, at a
        // moment not known here, hence the loop.
        while (!root->presentedViewController())
            foundation::RunLoop::main().runUntilIdle();
        time.advance(1);
        return std::dynamic_pointer_cast<AlertController>(root->presentedViewController());
    }
    std::optional<std::size_t> answer(const std::shared_ptr<AlertController>& alert, std::size_t action,
                                      std::future<std::optional<std::size_t>>& pending) {
        // The order matters: get() blocks this thread, so the action, the clock and the main loop
        // have to run before it.
        alert->performAction(action);
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
        return pending.get();
    }

    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root;
    std::array<char, 64> buffer{};
};

} // namespace

TEST_F(PasswordAlertTest, SecureFieldDrawsBulletsAndWipesItsText) {
    TextField field;
    field.setSecureTextEntry(true);
    field.setText("pässwörd");
    // Bullets go by character, not by byte: the eight characters are ten bytes in UTF-8.
    EXPECT_EQ(field.shownText().string(), "••••••••") << "one bullet a character";
    EXPECT_EQ(field.accessibilityText(), "");
    field.wipeText();
    EXPECT_EQ(field.text(), "");
}

TEST_F(PasswordAlertTest, OkHandsTheTypedPasswordToTheWaitingThread) {
    auto pending = ask();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unlock private bookmarks");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title(), "OK");
    EXPECT_EQ(alert->actions()[1].title(), "Cancel");
    auto field = alert->textFields().at(0);
    EXPECT_TRUE(field->isSecureTextEntry());
    field->setText("correct horse");
    auto length = answer(alert, 0, pending);
    // The length counts the 13 bytes of the text, and the string is built from it without relying
    // on a terminator.
    ASSERT_EQ(length, 13u);
    EXPECT_EQ(std::string(buffer.data(), *length), "correct horse");
    EXPECT_EQ(field->text(), "") << "the field does not keep the password";
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(PasswordAlertTest, CancelTooLongAndNowhereToShowAnswerNone) {
    auto cancelled = ask();
    auto alert = shownAlert();
    alert->textFields().at(0)->setText("typed then cancelled");
    EXPECT_EQ(answer(alert, 1, cancelled), std::nullopt);

    // The text has 16 bytes against a capacity of 4; the answer is none instead of a shortened
    // password.
    auto tooLong = ask(4);
    alert = shownAlert();
    alert->textFields().at(0)->setText("longer than four");
    EXPECT_EQ(answer(alert, 0, tooLong), std::nullopt);

    // A presenter that returns false puts up no alert, so there is nothing to answer; polling with
    // a zero wait keeps the main loop running until the thread is done.
    auto nowhere = ask(64, [](auto) { return false; });
    while (nowhere.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(nowhere.get(), std::nullopt);
}

TEST_F(PasswordAlertTest, TakesTheKeyboardAndFollowsTheDarkLook) {
    for (auto style : {UserInterfaceStyle::light, UserInterfaceStyle::dark}) {
        window->setUserInterfaceStyle(style);
        auto alert =
            PasswordAlert::make("Unlock", "Your password expires in 3 days.", [](const std::string*) {});
        EXPECT_EQ(alert->message(), "Your password expires in 3 days.");
        root->present(alert, false);
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        EXPECT_EQ(Responder::currentFirstResponder(), alert->textFields().front());
        const auto card = alert->view()->subviews().front()->backgroundColor();
        ASSERT_TRUE(card);
        // Holds in both directions: the card's red is under half in the dark look and not in the
        // light one.
        EXPECT_EQ(card->red < 0.5, style == UserInterfaceStyle::dark);
        // Closes the alert so that the next style starts with nothing presented.
        alert->performAction(0);
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
    }
}
