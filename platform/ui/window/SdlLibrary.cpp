/*
 * Opens the shared SDL2 library by name at run time and fills a table with the address of each
 * listed function. The first call runs the load inside a function-local static, so the table or
 * its error text is settled once and later callers share it, a failed load included.
 */
#include "platform/ui/window/SdlLibrary.hpp"

#include <dlfcn.h>

#include <optional>

// Two steps, so that an argument which is itself a macro is expanded before it becomes a string:
// SDL_BlitSurface resolves as "SDL_UpperBlit".
#define VARNEL_SDL_NAME_(name) #name
#define VARNEL_SDL_NAME(name) VARNEL_SDL_NAME_(name)

namespace ui {
namespace {

struct Loaded {
    std::optional<SdlLibrary> library;
    std::string error;
};

Loaded loadOnce() {
    Loaded out;
    // Never closed: SDL keeps threads and handlers of its own until the process ends.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        out.error = std::string("SDL2 could not be loaded (") + (reason ? reason : "libSDL2-2.0.so.0") + ")";
        return out;
    }
    SdlLibrary library;
    std::string missing;
#define VARNEL_SDL_RESOLVE(name)                                                                             \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, VARNEL_SDL_NAME(name)));           \
    if (!library.name) missing += std::string(missing.empty() ? "" : ", ") + VARNEL_SDL_NAME(name);
    VARNEL_SDL_FUNCTIONS(VARNEL_SDL_RESOLVE)
#undef VARNEL_SDL_RESOLVE
    if (!missing.empty()) {
        out.error = "the SDL2 library lacks " + missing;
        return out;
    }
    out.library = library;
    return out;
}

const Loaded& loadedLibrary() {
    static const Loaded loaded = loadOnce();
    return loaded;
}

} // namespace

const SdlLibrary* SdlLibrary::load(std::string& error) {
    const Loaded& loaded = loadedLibrary();
    error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

const SdlLibrary& SdlLibrary::loaded() {
    return *loadedLibrary().library;
}

} // namespace ui
