#pragma once
// What a host keeps of its views between builds: the state boxes of each view at its place in
// the tree (dropped when the view is gone), and which views are on screen, so appearing and
// disappearing run their handlers once.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace declarative {

class ViewGraph {
  public:
    // Gives the boxes kept at `key` to `fields` (a tuple of State references), or keeps theirs
    // when the place is new.
    template <class... S> void keepState(const std::string& key, std::tuple<S&...> fields) {
        std::vector<std::shared_ptr<void>> boxes;
        std::apply([&](auto&... f) { (boxes.push_back(f.storage()), ...); }, fields);
        const auto& kept = keep(key, std::move(boxes));
        std::size_t i = 0;
        std::apply([&](auto&... f) { (f.adopt(kept[i++]), ...); }, fields);
    }

    // A view with appearance handlers at `identity` is on screen in this build.
    void registerAppearance(const std::string& identity, std::function<void()> onAppear,
                            std::function<void()> onDisappear);

    // A build starts: nothing counts as used or on screen yet.
    void beginBuild();
    // A build ended: states not used are dropped; answers the handlers to run (disappearances
    // first, then appearances), which the next build no longer reports.
    std::vector<std::function<void()>> endBuild();

  private:
    struct Kept {
        std::vector<std::shared_ptr<void>> boxes;
        bool used = false;
    };
    struct Appearance {
        std::function<void()> onAppear;
        std::function<void()> onDisappear;
    };
    const std::vector<std::shared_ptr<void>>& keep(const std::string& key,
                                                   std::vector<std::shared_ptr<void>> boxes);
    std::map<std::string, Kept> states_;
    std::map<std::string, Appearance> onScreen_;
    std::map<std::string, Appearance> building_;
};

} // namespace declarative
