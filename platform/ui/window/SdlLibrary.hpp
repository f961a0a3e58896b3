#pragma once
// SDL2, loaded when a window first opens rather than with the program, so that a headless run
// maps neither it nor the display and sound libraries it brings. The window host calls SDL through
// these functions (SdlLibraryCalls.hpp keeps its calls in SDL's own names).
#include <SDL.h>

#include <string>

// Every SDL function the window host calls.
#define VARNEL_SDL_FUNCTIONS(X)                                                                              \
    X(SDL_BlitSurface)                                                                                       \
    X(SDL_ConvertSurfaceFormat)                                                                              \
    X(SDL_CreateColorCursor)                                                                                 \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                    \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_Delay)                                                                                             \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_FlushEvent)                                                                                        \
    X(SDL_FreeCursor)                                                                                        \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_GetClipboardText)                                                                                  \
    X(SDL_GetDefaultCursor)                                                                                  \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetMouseState)                                                                                     \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_GetWindowSurface)                                                                                  \
    X(SDL_HasClipboardText)                                                                                  \
    X(SDL_Init)                                                                                              \
    X(SDL_LockSurface)                                                                                       \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_Quit)                                                                                              \
    X(SDL_SetClipboardText)                                                                                  \
    X(SDL_SetCursor)                                                                                         \
    X(SDL_SetSurfaceBlendMode)                                                                               \
    X(SDL_SetWindowMaximumSize)                                                                              \
    X(SDL_SetWindowMinimumSize)                                                                              \
    X(SDL_SetWindowSize)                                                                                     \
    X(SDL_StartTextInput)                                                                                    \
    X(SDL_UnlockSurface)                                                                                     \
    X(SDL_UpdateWindowSurface)                                                                               \
    VARNEL_SDL_FREE(X)
// SDL_free is the C library's free under the static analyser.
#ifdef SDL_free
#define VARNEL_SDL_FREE(X)
#else
#define VARNEL_SDL_FREE(X) X(SDL_free)
#endif

namespace ui {

struct SdlLibrary {
#define VARNEL_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    VARNEL_SDL_FUNCTIONS(VARNEL_SDL_MEMBER)
#undef VARNEL_SDL_MEMBER

    // Loads SDL2 once for the process; null when it cannot, with the reason in `error`.
    static const SdlLibrary* load(std::string& error);
    // The loaded library; only after a load that succeeded.
    static const SdlLibrary& loaded();
};

} // namespace ui
