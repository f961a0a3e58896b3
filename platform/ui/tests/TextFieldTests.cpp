/*
 * Drives a text field through taps, keys and responder changes in a phone-sized window and checks
 * what comes out: the filtered text and event counts, the caret's rectangle and its painted pixel,
 * and the keyboard notifications with their frames. The fixture puts a black root view in a key
 * window before each test. Fields are added either straight to that window or to the root view,
 * and the last test also uses one that belongs to no window.
 */
#include <gtest/gtest.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/KeyboardNotifications.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Pixels.hpp"

using namespace ui;

namespace {

struct TextFieldTest : ::testing::Test {
    void SetUp() override {
        device::setCurrent(*device::profileNamed("iPhone 14"));
        window = std::make_shared<Window>(Rect{0, 0, 390, 844});
        root = std::make_shared<ViewController>();
        root->view()->setBackgroundColor(Color{0, 0, 0, 1});
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The first responder is reached through a static call rather than through the fixture, so
        // a test that ends while editing gives it up here, before the application is reset.
        if (auto r = Responder::currentFirstResponder()) r->resignFirstResponder();
        Application::shared().reset();
    }
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root;
};

class FieldDelegate : public TextFieldDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<FieldDelegate>().contains(op); }
    // Accepts digits and dots only. An empty replacement passes too, since it holds no character
    // to refuse.
    bool shouldChangeCharacters(TextField&, graphics::TextRange, const std::string& s) override {
        return s.find_first_not_of("0123456789.") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField& f) override {
        f.resignFirstResponder();
        ++returns;
        return false;
    }
    void textFieldDidBeginEditing(TextField&) override { ++began; }
    int returns = 0, began = 0;
};

} // namespace

TEST_F(TextFieldTest, AsksItsDelegateBeforeTypingAndReturn) {
    auto field = make<TextField>(Rect{0, 0, 200, 40});
    window->addSubview(field);
    auto d = std::make_shared<FieldDelegate>();
    field->setDelegate(d);
    int changes = 0;
    field->addTarget([&](Control&) { ++changes; }, editingChanged);
    // The field covers (0, 0) to (200, 40) of the window, so this tap lands in it and starts
    // editing.
    window->tap(Point{10, 10});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(d->began, 1);
    // Five keys are sent and "x" is refused, which leaves "42.5" and four change events: a refused
    // key must not report a change.
    for (auto k : {"4", "x", "2", ".", "5"})
        window->sendKey({k, modifierNone});
    EXPECT_EQ(field->text(), "42.5");
    EXPECT_EQ(changes, 4);
    window->sendKey({KeyCommand::inputReturn, modifierNone});
    EXPECT_EQ(d->returns, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, ShowsACaretAtTheInsertionPointWhileEditing) {
    auto field = make<TextField>(Rect{20, 100, 200, 40});
    field->setTintColor(Color{0, 0, 1, 1});
    field->setBackgroundColor(Color{1, 1, 1, 1});
    root->view()->addSubview(field);
    EXPECT_FALSE(field->caretRect());

    ASSERT_TRUE(field->becomeFirstResponder());
    auto empty = field->caretRect();
    ASSERT_TRUE(empty);
    // The caret is given in the field's own coordinates: its left edge is 4 although the field
    // stands at 20, and its middle is half of the 40-point height.
    EXPECT_EQ(empty->minX(), 4);
    EXPECT_EQ(empty->width(), 2);
    EXPECT_NEAR(empty->midY(), 20, 0.01);

    field->insertText("12");
    auto typed = field->caretRect();
    ASSERT_TRUE(typed);
    graphics::TextAttributes a;
    a.font = field->font();
    EXPECT_NEAR(typed->minX(), 4 + graphics::measureText(graphics::AttributedString("12", a)).width, 0.5);

    graphics::Image image = Renderer::render(*window, 1);
    // One point into the 2-point-wide caret, moved to window coordinates by the field's origin: x
    // is 20 plus the caret's edge plus 1, y is 100 + 20. At scale 1 points and pixels agree.
    int x = 20 + static_cast<int>(typed->minX()) + 1, y = 120;
    EXPECT_EQ(uitest::pixel(image, x, y), (uitest::Rgb{0, 0, 255}));
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->caretRect());
    image = Renderer::render(*window, 1);
    EXPECT_NE(uitest::pixel(image, x, y), (uitest::Rgb{0, 0, 255}));
}

TEST_F(TextFieldTest, AnnouncesTheKeyboardWhileItIsFirstResponder) {
    auto field = make<TextField>(Rect{20, 100, 200, 30});
    root->view()->addSubview(field);
    struct Heard {
        std::string name;
        KeyboardInfo info;
        bool firstResponder;
    };
    std::vector<Heard> heard;
    // The name is copied into the callback because the parameter is gone once this helper returns,
    // while the notification arrives later.
    auto listen = [&](const char* name) {
        return foundation::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&, name](const foundation::Notification& n) {
                // The responder state is taken at the moment of delivery, which is what lets the
                // test see that the hide comes before editing has ended.
                heard.push_back({name, keyboardInfo(n), field->isFirstResponder()});
            });
    };
    auto show = listen(keyboardWillShowNotification), hide = listen(keyboardWillHideNotification);

    // A hardware keyboard: only the accessory bar stands at the bottom of the window.
    field->setInputAccessoryView(make<View>(Rect{0, 0, 390, 70}));
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->resignFirstResponder());
    // A host that draws a 300-point keyboard under it.
    setOnScreenKeyboardHeight(300);
    field->becomeFirstResponder();
    setOnScreenKeyboardHeight(0);

    // Show, hide, show: setting the keyboard height back to 0 while the field edits adds no fourth
    // notice.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].name, keyboardWillShowNotification);
    // The 70-point bar stands at the bottom of the 844-point window, so its top is 844 - 70 = 774.
    EXPECT_EQ(heard[0].info.frameEnd, (Rect{0, 774, 390, 70}));
    EXPECT_EQ(heard[0].info.animationDuration, 0.25);
    EXPECT_EQ(heard[0].info.animationCurve, 7);
    EXPECT_EQ(heard[1].name, keyboardWillHideNotification);
    EXPECT_TRUE(heard[1].firstResponder) << "the hide is told while the field still edits";
    // With the 300-point keyboard the height is 300 + 70 = 370 and the top 844 - 370 = 474.
    EXPECT_EQ(heard[2].info.frameEnd, (Rect{0, 474, 390, 370}));

    // Outside a window no keyboard comes.
    field->resignFirstResponder();
    // Drops the earlier notices, including the hide that resigning just brought, so that only the
    // loose field could fill the list again.
    heard.clear();
    auto loose = make<TextField>(Rect{0, 0, 100, 30});
    loose->becomeFirstResponder();
    loose->resignFirstResponder();
    EXPECT_TRUE(heard.empty());
}
