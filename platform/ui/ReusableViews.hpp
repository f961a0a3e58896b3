#pragma once
// The reusable views of a table or collection view: those on screen by index path, and those that
// scrolled away, queued by reuse identifier until the data source dequeues them again. A view
// type takes part by giving this class access to its `reuseIdentifier_` and `willBeReused()`.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.hpp"
#include "platform/ui/IndexPath.hpp"

namespace ui {

template <class V> class ReusableViews {
  public:
    using Factory = std::function<std::shared_ptr<V>()>;
    using Visible = std::map<IndexPath, std::shared_ptr<V>>;

    void registerFactory(std::string identifier, Factory factory) {
        factories_[std::move(identifier)] = std::move(factory);
    }
    bool hasFactory(const std::string& identifier) const { return factories_.count(identifier) > 0; }

    // A queued view, prepared for reuse, else a new one from the factory (taking the identifier
    // when it has none); none when neither is there.
    std::shared_ptr<V> dequeue(const std::string& identifier) {
        auto& queue = queues_[identifier];
        if (!queue.empty()) {
            auto view = queue.back();
            queue.pop_back();
            view->willBeReused();
            return view;
        }
        auto factory = factories_.find(identifier);
        if (factory == factories_.end()) return nullptr;
        auto view = factory->second();
        if (view && view->reuseIdentifier_.empty()) view->reuseIdentifier_ = identifier;
        return view;
    }

    // Takes the view off the screen and queues it under its identifier (views without one go).
    void enqueue(const std::shared_ptr<V>& view) {
        view->removeFromSuperview();
        if (!view->reuseIdentifier_.empty()) queues_[view->reuseIdentifier_].push_back(view);
    }

    std::shared_ptr<V> at(IndexPath p) const {
        auto it = visible_.find(p);
        return it == visible_.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> indexPath(const V& view) const {
        for (auto& [p, v] : visible_)
            if (v.get() == &view) return p;
        return std::nullopt;
    }
    std::vector<std::shared_ptr<V>> views() const {
        std::vector<std::shared_ptr<V>> out;
        for (auto& [_, v] : visible_)
            out.push_back(v);
        return out;
    }
    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> out;
        for (auto& [p, _] : visible_)
            out.push_back(p);
        return out;
    }
    void show(IndexPath p, std::shared_ptr<V> view) { visible_[p] = std::move(view); }
    // The views on screen, for renumbering after row updates.
    Visible& visible() { return visible_; }

    // Queues the visible views whose frame (frameOf(path)) is empty or outside `area`, telling
    // `ended(view, path)` first.
    template <class FrameOf, class Ended>
    void recycleOutside(const graphics::Rect& area, FrameOf frameOf, Ended ended) {
        for (auto it = visible_.begin(); it != visible_.end();) {
            graphics::Rect r = frameOf(it->first);
            if (!r.isEmpty() && r.intersects(area)) {
                ++it;
                continue;
            }
            auto view = it->second;
            IndexPath p = it->first;
            it = visible_.erase(it);
            ended(*view, p);
            enqueue(view);
        }
    }
    // Queues the view at `p`, if it is on screen.
    void recycle(IndexPath p) {
        auto it = visible_.find(p);
        if (it == visible_.end()) return;
        auto view = it->second;
        visible_.erase(it);
        enqueue(view);
    }
    void recycleAll() {
        auto views = std::move(visible_);
        visible_.clear();
        for (auto& [_, v] : views)
            enqueue(v);
    }

  private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<V>>> queues_;
    Visible visible_;
};

} // namespace ui
