// The window host loads SDL2 only when a window opens: a headless run never maps it, and the
// functions the host calls are all there once it is loaded.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/demo/TestScreen.hpp"

#ifdef VARNEL_UI_SDL_HOST
#include "platform/ui/window/SdlLibrary.hpp"
#endif

namespace {

bool sdlMapped() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(SdlLibraryTest, HeadlessRunLeavesSdlUnloaded) {
    if (sdlMapped()) GTEST_SKIP() << "a window opened earlier in this process";
    varnel_testing::ConsoleCapture console;
    const char* argv[] = {"demo", "--headless", "--device", "iPhone 14", "--dump"};
    ASSERT_EQ(ui::runHost(5, argv, [] { return ui::demo::makeTestScreen(); }), 0);
    EXPECT_FALSE(sdlMapped());
}

#ifdef VARNEL_UI_SDL_HOST
TEST(SdlLibraryTest, LoadsEveryFunctionTheHostCalls) {
    std::string error;
    const ui::SdlLibrary* library = ui::SdlLibrary::load(error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(sdlMapped());
    std::string missing;
#define VARNEL_SDL_CHECK(name)                                                                               \
    if (!library->name) missing += #name " ";
    VARNEL_SDL_FUNCTIONS(VARNEL_SDL_CHECK)
#undef VARNEL_SDL_CHECK
    EXPECT_EQ(missing, "");
    // Loaded once: a second load answers the same functions.
    EXPECT_EQ(ui::SdlLibrary::load(error), library);
    EXPECT_EQ(&ui::SdlLibrary::loaded(), library);
}
#endif
