/*
 * Loads the widget list from its JSON file into a vector, changes it there by id, and writes it
 * back. A caller loads first, edits with add, remove or setConfiguration, then calls save, since
 * the edits touch memory alone. The malformed flag ties the two ends together: load sets it for a
 * file it could not take in, and save then refuses.
 */
#include "platform/widgets/WidgetList.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.hpp"

namespace widgets {

using nlohmann::json;

namespace {

// A list of widgets is a few kilobytes. The user's own file, so it may be a link (dotfiles).
constexpr foundation::files::ReadLimit kListLimit{1u << 20, true};

} // namespace

WidgetList::WidgetList(std::filesystem::path file) : file_(std::move(file)) {}

foundation::Result<foundation::Unit, std::string> WidgetList::load() {
    using R = foundation::Result<foundation::Unit, std::string>;
    // Old entries and the old verdict go first, so loading again after the file was mended allows
    // saving again.
    widgets_.clear();
    malformed_ = false;
    auto text = foundation::files::readChecked(file_, kListLimit);
    if (text.isFailure()) {
        if (text.error() == std::errc::no_such_file_or_directory) return R::success({});
        malformed_ = true;
        return R::failure(file_.string() + ": " + text.error().message() + "; it is left as it is");
    }
    // Drops the entries read so far, so a bad third widget does not leave the first two behind as
    // a partial list.
    auto fail = [&](const std::string& why) {
        widgets_.clear();
        malformed_ = true;
        return R::failure(file_.string() + " is not a widget list (" + why + "); it is left as it is");
    };
    json root = json::parse(text.value(), nullptr, false);
    // The order matters: the lookups need an object, and a parse failure gives a discarded value
    // instead of throwing.
    if (root.is_discarded() || !root.is_object() || !root.contains("widgets") || !root["widgets"].is_array())
        return fail("expected {\"widgets\": [...]}");
    std::set<std::string> ids;
    try {
        for (const auto& item : root["widgets"]) {
            HostedWidget w{item.at("id").get<std::string>(), item.at("kind").get<std::string>(),
                           item.at("family").get<std::string>(), std::nullopt};
            // Null and absent both mean no configuration; save writes null for it.
            if (auto c = item.find("configuration"); c != item.end() && !c->is_null())
                w.configuration = c->get<std::string>();
            if (!foundation::paths::isSafeComponent(w.id)) return fail("bad id \"" + w.id + "\"");
            // Lookups by id stop at the first match, so a second widget with the same id could not
            // be reached.
            if (!ids.insert(w.id).second) return fail("id \"" + w.id + "\" twice");
            widgets_.push_back(std::move(w));
        }
    } catch (const json::exception& e) {
        return fail(e.what());
    }
    return R::success({});
}

foundation::Result<foundation::Unit, std::string> WidgetList::save() const {
    using R = foundation::Result<foundation::Unit, std::string>;
    if (malformed_) return R::failure(file_.string() + " could not be read; it is not overwritten");
    json list = json::array();
    for (const auto& w : widgets_) {
        list.push_back({{"id", w.id},
                        {"kind", w.kind},
                        {"family", w.family},
                        {"configuration", w.configuration ? json(*w.configuration) : json(nullptr)}});
    }
    if (!foundation::paths::ensureDirectory(file_.parent_path()))
        return R::failure("cannot make " + file_.parent_path().string());
    auto written = foundation::files::writeAtomically(file_, json{{"widgets", list}}.dump(2) + "\n");
    if (written.isFailure()) return R::failure(file_.string() + ": " + written.error().message());
    return R::success({});
}

const HostedWidget* WidgetList::find(const std::string& id) const {
    auto it =
        std::find_if(widgets_.begin(), widgets_.end(), [&](const HostedWidget& w) { return w.id == id; });
    // Points into the vector, so it holds only until the list is next changed or loaded.
    return it == widgets_.end() ? nullptr : &*it;
}

const HostedWidget& WidgetList::add(std::string kind, std::string family,
                                    std::optional<std::string> configuration) {
    int n = 1;
    // With ids "1", "3" and "clock" the new widget gets "2"; a removed widget's number is thus
    // used again.
    while (find(std::to_string(n)))
        ++n;
    widgets_.push_back({std::to_string(n), std::move(kind), std::move(family), std::move(configuration)});
    return widgets_.back();
}

bool WidgetList::remove(const std::string& id) {
    auto before = widgets_.size();
    std::erase_if(widgets_, [&](const HostedWidget& w) { return w.id == id; });
    return widgets_.size() != before;
}

bool WidgetList::setConfiguration(const std::string& id, std::string configuration) {
    for (auto& w : widgets_) {
        if (w.id != id) continue;
        // Replaces the text without checking it.
        w.configuration = std::move(configuration);
        return true;
    }
    return false;
}

} // namespace widgets
