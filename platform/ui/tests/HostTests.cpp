/*
 * Runs the demo host from its arguments to its exit and checks its status, console output,
 * screenshots and what controllers and the application delegate were told. Most tests call runHost
 * in this process with an argument array and a closure that supplies the root controller; one
 * starts the demo program through the shell to compare its two hosts. The journals are shared with
 * the test, so they can still be read once the host has returned. A scripted size outlasts a run,
 * so the tests that set one clear it again.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/demo/TestScreen.hpp"
#include "platform/ui/tests/support/Pixels.hpp"

#ifdef VARNEL_UI_SDL_HOST
#include <SDL.h>
#endif

using namespace ui;
namespace fs = std::filesystem;

namespace {

const fs::path reference = uitest::referenceScreen();

struct HostTest : uitest::PhoneTest {};

} // namespace

TEST_F(HostTest, HeadlessHostTapsDumpsAndWritesScreenshots) {
    varnel_testing::TempDir dir;
    varnel_testing::ConsoleCapture console;
    fs::path shot = dir.path() / "shot.png";
    // A named string, because the argument array keeps a pointer into it until the host returns.
    std::string shotArg = shot.string();
    const char* argv[] = {"demo",         "--headless",    "--device", "iPhone SE (1st generation)",
                          "--tap",        "convertButton", "--keys",   "ab{cmd+c}",
                          "--dump",       "--scale",       "1",        "--screenshot",
                          shotArg.c_str()};
    EXPECT_EQ(runHost(static_cast<int>(std::size(argv)), argv, [] { return demo::makeTestScreen(); }), 0);
    // This text shows that the scripted tap ran before the dump was written.
    EXPECT_TRUE(console.contains("Converted 1×"));
    EXPECT_TRUE(console.contains("Row 1"));
    auto image = graphics::Image::fromFile(shot);
    ASSERT_TRUE(image);
    // At scale 1 the image has the device's size in points.
    EXPECT_EQ(image->size(), (Size{320, 568}));

    // A shortened device name is resolved to the full profile name, while one that fits more than
    // one profile gives an error instead of a guess.
    EXPECT_EQ(
        parseHostArguments(3, std::array<const char*, 3>{"demo", "--device", "iPad Pro (12.9-inch)"}.data())
            .script.device,
        std::optional<std::string>("iPad Pro (12.9-inch) (6th generation)"));
    EXPECT_FALSE(parseHostArguments(3, std::array<const char*, 3>{"demo", "--device", "iPhone"}.data())
                     .error.empty()); // ambiguous
    const char* bad[] = {"demo", "--device", "Pocket Calculator"};
    // Arguments that cannot be understood give 64. A script that parses but fails while running,
    // like the tap on an unknown button below, gives 1.
    EXPECT_EQ(runHost(3, bad, [] { return demo::makeTestScreen(); }), 64);
    const char* missing[] = {"demo", "--headless", "--tap", "noSuchButton"};
    EXPECT_EQ(runHost(4, missing, [] { return demo::makeTestScreen(); }), 1);
    auto keys = parseKeys("1{cmd+shift+z}{return}€");
    // One key for "1", one for each braced group and one for the euro sign, which is several bytes
    // in UTF-8 but must not be split.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1].input, "z");
    EXPECT_EQ(keys[1].modifierFlags, unsigned(modifierCommand | modifierShift));
    EXPECT_EQ(keys[2].input, KeyCommand::inputReturn);
    EXPECT_EQ(keys[3].input, "€");
}

TEST_F(HostTest, SdlHostUnderXvfbTapsAndMatchesTheHeadlessRender) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    varnel_testing::TempDir dir;
    fs::path windowShot = dir.path() / "window.png", headlessShot = dir.path() / "headless.png";
    // Both runs take the same options, so the pictures can differ only through the host. The
    // spaces at the ends matter, since the file name is added directly after.
    std::string common = std::string(" --device 'iPhone 14' --scale 1 --tap convertButton --screenshot ");
    // Sanitizer builds: the display libraries keep allocations to the end, which is no fault of ours.
    std::string windowed = "ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 800x1000x24' " +
                           std::string(VARNEL_UI_DEMO) + " --window" + common + windowShot.string() + " > " +
                           (dir.path() / "log").string() + " 2>&1";
    int status = std::system(windowed.c_str());
    // A failure without a picture is taken as a missing display and skips the test. A failure
    // after the picture was written goes on to the check below and fails.
    if (status != 0 && !fs::exists(windowShot))
        GTEST_SKIP() << "no virtual display could be started (status " << status << ")";
    ASSERT_EQ(status, 0);
    std::string headless = "ASAN_OPTIONS=detect_leaks=0 " + std::string(VARNEL_UI_DEMO) + " --headless" +
                           common + headlessShot.string();
    ASSERT_EQ(std::system(headless.c_str()), 0);
    auto a = graphics::Image::fromFile(windowShot), b = graphics::Image::fromFile(headlessShot);
    ASSERT_TRUE(a && b);
    uitest::Difference d = uitest::compare(*a, *b);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LT(d.meanChannelDifference, 0.5);
    // A 390 by 844 picture has 329160 pixels, so this lets at most 329 of them be off.
    EXPECT_LT(d.fractionOfPixelsOff, 0.001);
    // The tap reached the button in the window too: the screen differs from the untapped reference.
    auto untapped = graphics::Image::fromFile(reference);
    ASSERT_TRUE(untapped);
    // The other way round: more than 164 pixels must differ. Without this, two hosts that both
    // ignored the tap would still match each other.
    EXPECT_GT(uitest::compare(*a, *untapped).fractionOfPixelsOff, 0.0005);
}

namespace {

// Fades its view in over an hour when it appears, then a second hour-long fade from the first's
// completion.
struct SlowFadeScreen : ViewController {
    int completions = 0;
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        view()->setAlpha(0);
        View::animate(
            3600, [this] { view()->setAlpha(1); },
            [this](bool finished) {
                // Counted before the second fade starts, so 1 means the first has ended and 2
                // means both have.
                ++completions;
                // A completion told false starts nothing, so a fade that is cut short does not set
                // off another hour-long one.
                if (finished)
                    View::animate(
                        3600, [this] { view()->setAlpha(0.5); }, [this](bool) { ++completions; });
            });
    }
};

} // namespace

// Nobody watches a headless session: its animations, and those their completions start, end at
// once; settling elsewhere still lets them play.
TEST_F(HostTest, HeadlessSessionsEndAnimationsInsteadOfPlayingThem) {
    auto screen = std::make_shared<SlowFadeScreen>();
    const char* argv[] = {"demo", "--headless", "--dump"};
    EXPECT_EQ(runHost(3, argv, [screen] { return screen; }), 0);
    // Two hour-long fades are over by the time the host returns, and the alpha is the second one's
    // target, so the values were applied and not just dropped.
    EXPECT_EQ(screen->completions, 2);
    EXPECT_EQ(screen->view()->alpha(), 0.5);
    EXPECT_EQ(animation::endingCount(), 0u);

    auto window = std::make_shared<Window>();
    auto playing = std::make_shared<SlowFadeScreen>();
    window->setRootViewController(playing);
    window->makeKeyAndVisible();
    // The same kind of screen outside a headless session: settling returns with the first fade
    // still outstanding and no completion run.
    settle(0);
    EXPECT_EQ(playing->completions, 0);
    EXPECT_EQ(animation::endingCount(), 1u);
    // The fade's closures hold the controller as a plain pointer, so it is removed while the
    // controller is alive, and the loop is then drained of what is left.
    animation::removeAll(playing->view().get());
    foundation::RunLoop::main().runUntilIdle();
}

namespace {

// A screen that notes the sizes it is given and its width's size class after each change.
struct SizeJournal : ViewController {
    std::vector<Size> sizes;
    std::vector<UserInterfaceSizeClass> widths;
    void viewWillTransitionToSize(Size size, TransitionCoordinator& coordinator) override {
        ViewController::viewWillTransitionToSize(size, coordinator);
        sizes.push_back(size);
    }
    void traitCollectionDidChange(const TraitCollection& previous) override {
        ViewController::traitCollectionDidChange(previous);
        // Reads the current traits and not the previous ones, so the list holds the class after
        // the change.
        widths.push_back(traitCollection().horizontalSizeClass);
    }
};

// The application delegate's life-cycle calls, in order.
struct LifeCycleJournal : ApplicationDelegate {
    std::vector<std::string> calls;
    bool respondsTo(Op op) const override { return answeredBy<LifeCycleJournal>().contains(op); }
    void didBecomeActive() override { calls.push_back("active"); }
    void willResignActive() override { calls.push_back("resign"); }
    void didEnterBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
    void willTerminate() override { calls.push_back("terminate"); }
};

} // namespace

// A scripted resize and the rotation shortcut give a pad's window its new size, and its traits
// follow; on a phone the shortcut is an ordinary key.
TEST_F(HostTest, ResizeAndRotationShortcutTurnAPadWindow) {
    auto pad = std::make_shared<SizeJournal>();
    // The steps run in the order given: the rotation key first, then the two sizes. An option may
    // be repeated, and each use is a step of its own.
    const char* argv[] = {"demo",     "--headless",   "--device", "iPad Pro (12.9-inch)",
                          "--keys",   "{ctrl+right}", "--resize", "678x1024",
                          "--resize", "500x1024"};
    EXPECT_EQ(runHost(static_cast<int>(std::size(argv)), argv, [pad] { return pad; }), 0);
    EXPECT_EQ(pad->sizes, (std::vector<Size>{{1366, 1024}, {678, 1024}, {500, 1024}}));
    // Three new sizes but one entry: the trait call comes when a trait changes, not with each
    // resize.
    EXPECT_EQ(pad->widths, std::vector<UserInterfaceSizeClass>{UserInterfaceSizeClass::compact});
    device::setWindowSize(std::nullopt);

    auto phone = std::make_shared<SizeJournal>();
    const char* phoneArgv[] = {"demo", "--headless", "--device", "iPhone 14", "--keys", "{ctrl+right}"};
    EXPECT_EQ(runHost(static_cast<int>(std::size(phoneArgv)), phoneArgv, [phone] { return phone; }), 0);
    // No size was announced, so the same key left the phone's window as it was.
    EXPECT_TRUE(phone->sizes.empty());
    EXPECT_FALSE(parseWindowSize("1366"));
    // A size needs both numbers, and a width of zero is turned down although it has the right
    // form.
    EXPECT_FALSE(parseWindowSize("0x500"));
    const char* bad[] = {"demo", "--headless", "--resize", "wide"};
    EXPECT_EQ(runHost(4, bad, [] { return demo::makeTestScreen(); }), 64);
}

#ifdef VARNEL_UI_SDL_HOST
// The window host hands the desktop's events on as the platform does: focus lost and gained,
// minimised and restored, a window dragged to a new size, the rotation shortcut, and closing.
TEST_F(HostTest, WindowHostDeliversTheDesktopsLifeCycleInThePlatformsOrder) {
    // SDL picks its video driver when it starts, so this has to be set before the host runs. The
    // dummy driver needs no display.
    varnel_testing::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    auto application = Application::makeShared();
    // The host reaches the application through the shared instance, so this test's own one stands
    // in for it until the end of the scope, and the journal hears only of this run.
    foundation::Shared<Application>::Override scoped(application);
    auto journal = std::make_shared<LifeCycleJournal>();
    // Set before launch, so the delegate is already there for the first activation.
    application->setDelegate(journal);
    application->launch();
    auto screen = std::make_shared<SizeJournal>();
    const char* argv[] = {"demo", "--window", "--device", "iPad Pro (12.9-inch)", "--wait", "0", "--dump"};
    // The closure that supplies the screen also queues the events. It runs inside runHost, when
    // the host has SDL loaded, and the events wait in the queue until the host reads them.
    int status = runHost(static_cast<int>(std::size(argv)), argv, [screen] {
        // What the desktop sends while the window is up, queued as SDL queues it.
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        // RTLD_NOLOAD gives a handle only to a library already in the process, so the events go
        // into the queue the host itself reads and not into that of a second copy.
        auto push = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(sdl, "SDL_PushEvent"));
        auto windowEvent = [push](Uint8 what, int data1 = 0, int data2 = 0) {
            // Zeroed first, so the fields not set below have known values.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            e.window.data1 = data1;
            e.window.data2 = data2;
            push(&e);
        };
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // First a landscape size, then the rotation key swaps it to 1024 by 1366. The order of the
        // two expected sizes depends on this.
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1366, 1024);
        SDL_Event rotate{};
        rotate.type = SDL_KEYDOWN;
        rotate.key.keysym.sym = SDLK_LEFT;
        rotate.key.keysym.mod = KMOD_LCTRL;
        push(&rotate);
        // Queued last, because closing ends the session.
        windowEvent(SDL_WINDOWEVENT_CLOSE);
        // Gives back only the reference taken above; the host's own keeps the library loaded.
        dlclose(sdl);
        return screen;
    });
    // Status 2 is read as no usable video driver, which skips the test instead of failing it.
    if (status == 2) GTEST_SKIP() << "SDL has no video driver here";
    EXPECT_EQ(status, 0);
    // After the first "active", focus lost gives "resign", minimising "background", restoring
    // "foreground" and focus gained "active". Closing then passes through "resign" and
    // "background" before "terminate", though no focus or minimise event was queued for it.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"active", "resign", "background", "foreground",
                                                        "active", "resign", "background", "terminate"}));
    EXPECT_EQ(screen->sizes, (std::vector<Size>{{1366, 1024}, {1024, 1366}}));
    device::setWindowSize(std::nullopt);
}
#endif
