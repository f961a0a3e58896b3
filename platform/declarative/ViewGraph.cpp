/*
 * Carries state boxes and appearance handlers from one build to the next, matched by string keys.
 * A build starts with beginBuild(), views then register themselves, and endBuild() compares them
 * with the previous build before taking its place.
 */
#include "platform/declarative/ViewGraph.hpp"

namespace declarative {

const std::vector<std::shared_ptr<void>>& ViewGraph::keep(const std::string& key,
                                                          std::vector<std::shared_ptr<void>> boxes) {
    auto [it, added] = states_.try_emplace(key);
    // Boxes already kept win over the new ones unless their count differs, since keepState() reads
    // one box per field by index.
    if (added || it->second.boxes.size() != boxes.size()) it->second.boxes = std::move(boxes);
    it->second.used = true;
    return it->second.boxes;
}

void ViewGraph::registerAppearance(const std::string& identity, std::function<void()> onAppear,
                                   std::function<void()> onDisappear) {
    auto& a = building_[identity];
    // An empty handler leaves one registered earlier at the same identity in place.
    if (onAppear) a.onAppear = std::move(onAppear);
    if (onDisappear) a.onDisappear = std::move(onDisappear);
}

void ViewGraph::beginBuild() {
    for (auto& [key, kept] : states_)
        kept.used = false;
    building_.clear();
}

std::vector<std::function<void()>> ViewGraph::endBuild() {
    std::erase_if(states_, [](const auto& entry) { return !entry.second.used; });
    std::vector<std::function<void()>> handlers;
    // A vanished view has no entry in the new build, so its handler comes from the previous one.
    for (const auto& [identity, a] : onScreen_)
        if (!building_.contains(identity) && a.onDisappear) handlers.push_back(a.onDisappear);
    for (const auto& [identity, a] : building_)
        if (!onScreen_.contains(identity) && a.onAppear) handlers.push_back(a.onAppear);
    onScreen_ = std::move(building_);
    building_.clear();
    return handlers;
}

} // namespace declarative
