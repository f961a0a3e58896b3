/*
 * Turns a property value into a keyed archive and back. Writing flattens the value tree depth
 * first into one object table, where containers name their members by index (UID), then wraps the
 * table in the archive dictionary and encodes it as binary. Reading decodes the bytes, checks the
 * outer structure and follows UIDs from the root to rebuild the tree. An unsupported kind or
 * broken reference anywhere makes the whole conversion return none.
 */
#include "platform/connectivity/KeyedArchiver.hpp"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <plist/plist.h>

namespace connectivity {
namespace {

using foundation::PropertyValue;

// Frees a whole plist tree, so only a root may be held by `Plist`; nodes inside it belong to their
// parent.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// Builds the object table. It owns the table until `finish` hands it to the archive, so a writer
// abandoned after a failed `add` frees everything appended so far.
class Writer {
  public:
    // "$null" takes index 0, so the first value added, the root, gets UID 1.
    Writer() : objects_(plist_new_array()) { plist_array_append_item(objects_, plist_new_string("$null")); }

    // The UID of `value` in the object table; none for a kind an archive cannot hold.
    std::optional<std::uint64_t> add(const PropertyValue& value) {
        if (const auto* s = value.string()) return append(plist_new_string(s->c_str()));
        if (value.isBool()) return append(plist_new_bool(*value.boolValue() ? 1 : 0));
        if (value.isInteger()) {
            // A negative number such as -3 is stored as the real -3.0 and is therefore read back
            // as a real.
            const auto n = *value.integerValue();
            // The binary writer of this libplist takes unsigned integers only.
            return append(n >= 0 ? plist_new_uint(static_cast<std::uint64_t>(n))
                                 : plist_new_real(static_cast<double>(n)));
        }
        if (value.isReal()) return append(plist_new_real(*value.doubleValue()));
        if (const auto* list = value.list()) {
            // For the list ["a"] the table becomes 0 "$null", 1 the list, 2 "a", 3 the NSArray
            // class; the list object then holds UID 2 as its member and UID 3 as its class.
            const auto at = reserve();
            plist_t uids = plist_new_array();
            for (const auto& item : *list) {
                const auto uid = add(item);
                if (!uid) {
                    // The UID array is not attached to anything yet, so it must be freed here; the
                    // table itself is left to the destructor.
                    plist_free(uids);
                    return std::nullopt;
                }
                plist_array_append_item(uids, plist_new_uid(*uid));
            }
            plist_t object = plist_new_dict();
            plist_dict_set_item(object, "NS.objects", uids);
            plist_dict_set_item(object, "$class", plist_new_uid(classUid("NSArray")));
            // Replaces the placeholder, which libplist frees; the index stays the one that was
            // reserved.
            plist_array_set_item(objects_, object, static_cast<std::uint32_t>(at));
            return at;
        }
        if (const auto* dict = value.dictionary()) {
            const auto at = reserve();
            plist_t keys = plist_new_array();
            plist_t values = plist_new_array();
            for (const auto& [key, item] : *dict) {
                // Keys are table entries like any other value. Keys and values are appended in
                // step, so position i in one array belongs to position i in the other.
                const auto keyUid = add(PropertyValue(key));
                const auto valueUid = add(item);
                if (!keyUid || !valueUid) {
                    plist_free(keys);
                    plist_free(values);
                    return std::nullopt;
                }
                plist_array_append_item(keys, plist_new_uid(*keyUid));
                plist_array_append_item(values, plist_new_uid(*valueUid));
            }
            plist_t object = plist_new_dict();
            plist_dict_set_item(object, "NS.keys", keys);
            plist_dict_set_item(object, "NS.objects", values);
            plist_dict_set_item(object, "$class", plist_new_uid(classUid("NSDictionary")));
            plist_array_set_item(objects_, object, static_cast<std::uint32_t>(at));
            return at;
        }
        return std::nullopt;
    }

    // Ends the writer's use: the table moves into the archive, and `add` must not be called
    // afterwards.
    Plist finish(std::uint64_t root) {
        plist_t archive = plist_new_dict();
        plist_dict_set_item(archive, "$version", plist_new_uint(100000));
        plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(root));
        plist_dict_set_item(archive, "$top", top);
        plist_dict_set_item(archive, "$objects", objects_);
        // The archive now owns the table; without this the destructor would free it a second time.
        objects_ = nullptr;
        return Plist(archive);
    }

    ~Writer() {
        if (objects_) plist_free(objects_);
    }

  private:
    // The array takes over the node, and its new last index is the UID: with four entries before
    // the call, the result is 4.
    std::uint64_t append(plist_t node) {
        plist_array_append_item(objects_, node);
        return plist_array_get_size(objects_) - 1;
    }
    // A placeholder filled once the members are in the table, so a container precedes them.
    std::uint64_t reserve() { return append(plist_new_string("$null")); }
    // Each class is described once and shared, so ten lists refer to one NSArray entry. The entry
    // is appended when the first container of its kind is completed, hence after that container's
    // members.
    std::uint64_t classUid(const std::string& name) {
        if (auto found = classes_.find(name); found != classes_.end()) return found->second;
        plist_t cls = plist_new_dict();
        plist_dict_set_item(cls, "$classname", plist_new_string(name.c_str()));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(name.c_str()));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(cls, "$classes", chain);
        const auto uid = append(cls);
        classes_[name] = uid;
        return uid;
    }

    plist_t objects_;
    std::map<std::string, std::uint64_t> classes_;
};

// None for a missing node or one of another type, so callers can pass a dictionary lookup straight
// in.
std::optional<std::uint64_t> uidOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_UID) return std::nullopt;
    std::uint64_t v = 0;
    plist_get_uid_val(node, &v);
    return v;
}

std::optional<std::string> stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    // libplist returns a copy that the caller must free, so it is moved into a string first.
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// Rebuilds values from an object table it does not own; the archive must outlive the reader.
class Reader {
  public:
    explicit Reader(plist_t objects) : objects_(objects) {}

    std::optional<PropertyValue> read(std::uint64_t uid) {
        // Refuses an index beyond the table and a UID that is already being read further up, which
        // would otherwise recurse forever: a list at UID 1 containing UID 1 gives none.
        if (uid >= plist_array_get_size(objects_) || !visiting_.insert(uid).second) return std::nullopt;
        auto value = readNode(plist_array_get_item(objects_, static_cast<std::uint32_t>(uid)));
        // Only the current path is tracked, so one object may be referred to from several places
        // and is then read once for each.
        visiting_.erase(uid);
        return value;
    }

  private:
    std::optional<PropertyValue> readNode(plist_t node) {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return PropertyValue(*stringOf(node));
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PropertyValue(b != 0);
        }
        case PLIST_UINT: {
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return PropertyValue(static_cast<std::int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return PropertyValue(v);
        }
        case PLIST_DICT:
            return readObject(node);
        default:
            return std::nullopt;
        }
    }

    // Follows the object's "$class" UID to the class entry. That lookup bypasses `read`, so it
    // checks the index itself.
    std::optional<std::string> className(plist_t object) {
        const auto uid = uidOf(plist_dict_get_item(object, "$class"));
        if (!uid || *uid >= plist_array_get_size(objects_)) return std::nullopt;
        plist_t cls = plist_array_get_item(objects_, static_cast<std::uint32_t>(*uid));
        return plist_get_node_type(cls) == PLIST_DICT ? stringOf(plist_dict_get_item(cls, "$classname"))
                                                      : std::nullopt;
    }

    // Resolves an array of UIDs in order. One unreadable member fails the whole array, which keeps
    // keys and values aligned for `readObject`.
    std::optional<foundation::PropertyList> members(plist_t uids) {
        if (!uids || plist_get_node_type(uids) != PLIST_ARRAY) return std::nullopt;
        foundation::PropertyList out;
        for (std::uint32_t i = 0; i < plist_array_get_size(uids); ++i) {
            const auto uid = uidOf(plist_array_get_item(uids, i));
            auto value = uid ? read(*uid) : std::nullopt;
            if (!value) return std::nullopt;
            out.push_back(std::move(*value));
        }
        return out;
    }

    std::optional<PropertyValue> readObject(plist_t object) {
        const auto name = className(object);
        if (!name) return std::nullopt;
        // The mutable variants, which the writer does not produce, are read as the same plain
        // values.
        if (*name == "NSArray" || *name == "NSMutableArray") {
            auto list = members(plist_dict_get_item(object, "NS.objects"));
            return list ? std::optional<PropertyValue>(PropertyValue(std::move(*list))) : std::nullopt;
        }
        if (*name == "NSDictionary" || *name == "NSMutableDictionary") {
            auto keys = members(plist_dict_get_item(object, "NS.keys"));
            auto values = members(plist_dict_get_item(object, "NS.objects"));
            // Keys and values are paired by position, so unequal lengths cannot be matched up.
            if (!keys || !values || keys->size() != values->size()) return std::nullopt;
            foundation::PropertyDictionary dict;
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const auto* key = (*keys)[i].string();
                if (!key) return std::nullopt;
                // If a key occurs twice, the later value replaces the earlier one.
                dict[*key] = std::move((*values)[i]);
            }
            return PropertyValue(std::move(dict));
        }
        return std::nullopt;
    }

    plist_t objects_;
    std::set<std::uint64_t> visiting_;
};

} // namespace

std::optional<foundation::Data> KeyedArchiver::archivedData(const foundation::PropertyValue& root) {
    Writer writer;
    const auto uid = writer.add(root);
    if (!uid) return std::nullopt;
    auto archive = writer.finish(*uid);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(archive.get(), &bytes, &length);
    if (!bytes) return std::nullopt;
    // Copied out because the buffer belongs to libplist and is released by its own function.
    foundation::Data out(bytes, bytes + length);
    plist_to_bin_free(bytes);
    return out;
}

std::optional<foundation::PropertyValue> KeyedArchiver::unarchive(const foundation::Data& data) {
    if (data.empty()) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(data.data()), static_cast<std::uint32_t>(data.size()), &raw);
    if (!raw) return std::nullopt;
    // Owns the decoded tree from here on, so each return below frees it; the nodes taken from it
    // are only borrowed.
    Plist archive(raw);
    if (plist_get_node_type(raw) != PLIST_DICT ||
        stringOf(plist_dict_get_item(raw, "$archiver")) != "NSKeyedArchiver")
        return std::nullopt;
    plist_t objects = plist_dict_get_item(raw, "$objects");
    plist_t top = plist_dict_get_item(raw, "$top");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY || !top ||
        plist_get_node_type(top) != PLIST_DICT)
        return std::nullopt;
    const auto root = uidOf(plist_dict_get_item(top, "root"));
    if (!root) return std::nullopt;
    // The root is read from whichever UID "$top" names, not assumed to be 1.
    return Reader(objects).read(*root);
}

} // namespace connectivity
