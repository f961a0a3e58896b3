/*
 * Keeps builders by name in one process-wide map behind a mutex, and runs them on load.
 */
#include "platform/ui/InterfaceFile.hpp"

#include <map>
#include <mutex>

#include "platform/ui/View.hpp"

namespace ui {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, InterfaceFile::Builder, std::less<>> files;
};

Registry& registry() {
    // Created on first use and never destroyed, so static initialisers and destructors elsewhere
    // can still reach it.
    static auto* r = new Registry;
    return *r;
}

} // namespace

void InterfaceFile::add(std::string name, Builder build) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.files[std::move(name)] = std::move(build);
}

bool InterfaceFile::contains(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.files.find(name) != r.files.end();
}

std::shared_ptr<View> InterfaceFile::load(std::string_view name, Responder& owner) {
    // Copied out so the builder runs unlocked: one that loads or adds another file would otherwise
    // lock the mutex twice.
    Builder build;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.files.find(name);
        if (it == r.files.end()) return nullptr;
        build = it->second;
    }
    return build(owner);
}

} // namespace ui
