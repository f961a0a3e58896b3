/*
 * Redirects plain SDL calls to the function pointers in the loaded table, so calling code reads as
 * if it were linked to SDL. Each macro repeats its own name inside its expansion; the preprocessor
 * does not expand it again there, so it reaches the member. SdlLibrary.hpp has to come before the
 * macros, because its declarations need the real SDL names. Every redirected call dereferences the
 * loaded table, so SdlLibrary::load must have succeeded first.
 */
#pragma once
// The window host's SDL calls, in SDL's own names, go to the library loaded by SdlLibrary.
// Included last, by the window host alone (it is left out of batched compilation).
#include "platform/ui/window/SdlLibrary.hpp"

// SDL defines SDL_BlitSurface as a macro for SDL_UpperBlit, so the table's member carries the
// latter name. A call written as SDL_BlitSurface expands to SDL_UpperBlit and then to this.
#define SDL_UpperBlit (::ui::SdlLibrary::loaded().SDL_UpperBlit)
#define SDL_ConvertSurfaceFormat (::ui::SdlLibrary::loaded().SDL_ConvertSurfaceFormat)
#define SDL_CreateColorCursor (::ui::SdlLibrary::loaded().SDL_CreateColorCursor)
#define SDL_CreateRGBSurfaceWithFormatFrom (::ui::SdlLibrary::loaded().SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateWindow (::ui::SdlLibrary::loaded().SDL_CreateWindow)
#define SDL_Delay (::ui::SdlLibrary::loaded().SDL_Delay)
#define SDL_DestroyWindow (::ui::SdlLibrary::loaded().SDL_DestroyWindow)
#define SDL_FlushEvent (::ui::SdlLibrary::loaded().SDL_FlushEvent)
#define SDL_FreeCursor (::ui::SdlLibrary::loaded().SDL_FreeCursor)
#define SDL_FreeSurface (::ui::SdlLibrary::loaded().SDL_FreeSurface)
#define SDL_GetClipboardText (::ui::SdlLibrary::loaded().SDL_GetClipboardText)
#define SDL_GetDefaultCursor (::ui::SdlLibrary::loaded().SDL_GetDefaultCursor)
#define SDL_GetError (::ui::SdlLibrary::loaded().SDL_GetError)
#define SDL_GetMouseState (::ui::SdlLibrary::loaded().SDL_GetMouseState)
#define SDL_GetWindowSize (::ui::SdlLibrary::loaded().SDL_GetWindowSize)
#define SDL_GetWindowSurface (::ui::SdlLibrary::loaded().SDL_GetWindowSurface)
#define SDL_HasClipboardText (::ui::SdlLibrary::loaded().SDL_HasClipboardText)
#define SDL_Init (::ui::SdlLibrary::loaded().SDL_Init)
#define SDL_LockSurface (::ui::SdlLibrary::loaded().SDL_LockSurface)
#define SDL_PollEvent (::ui::SdlLibrary::loaded().SDL_PollEvent)
#define SDL_Quit (::ui::SdlLibrary::loaded().SDL_Quit)
#define SDL_SetClipboardText (::ui::SdlLibrary::loaded().SDL_SetClipboardText)
#define SDL_SetCursor (::ui::SdlLibrary::loaded().SDL_SetCursor)
#define SDL_SetSurfaceBlendMode (::ui::SdlLibrary::loaded().SDL_SetSurfaceBlendMode)
#define SDL_SetWindowMaximumSize (::ui::SdlLibrary::loaded().SDL_SetWindowMaximumSize)
#define SDL_SetWindowMinimumSize (::ui::SdlLibrary::loaded().SDL_SetWindowMinimumSize)
#define SDL_SetWindowSize (::ui::SdlLibrary::loaded().SDL_SetWindowSize)
#define SDL_StartTextInput (::ui::SdlLibrary::loaded().SDL_StartTextInput)
#define SDL_UnlockSurface (::ui::SdlLibrary::loaded().SDL_UnlockSurface)
#define SDL_UpdateWindowSurface (::ui::SdlLibrary::loaded().SDL_UpdateWindowSurface)
#ifndef SDL_free
// When SDL_free is already a macro, the table has no such member, so that macro must stay in
// force.
#define SDL_free (::ui::SdlLibrary::loaded().SDL_free)
#endif
