/*
 * Turns one record into JSON text and back, and settles which of two versions of a field survives.
 * Parsing yields a whole record or none, writing puts a new stamp on the fields a caller changed,
 * and merging takes from another copy the fields it lacks or holds in an older version. Nothing
 * here touches the disk: callers pass text in and take text out.
 */
#include "platform/cloud/RecordFile.hpp"

#include <nlohmann/json.hpp>

namespace cloud {

using nlohmann::json;

RecordFile::RecordFile(std::string recordType, std::string recordName)
    : recordType_(std::move(recordType)), recordName_(std::move(recordName)) {}

std::optional<RecordFile> RecordFile::parse(std::string_view text) {
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object, so
    // the next check turns it away like any other wrong shape.
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    auto type = root.find("recordType");
    auto name = root.find("recordName");
    auto fields = root.find("fields");
    if (type == root.end() || !type->is_string() || name == root.end() || !name->is_string() ||
        fields == root.end() || !fields->is_object())
        return std::nullopt;
    RecordFile file(type->get<std::string>(), name->get<std::string>());
    for (const auto& [key, entry] : fields->items()) {
        // One malformed field rejects the whole file; dropping just that field would make a
        // damaged record look complete.
        if (!entry.is_object()) return std::nullopt;
        auto value = entry.find("value");
        auto modified = entry.find("modified");
        auto client = entry.find("client");
        if (value == entry.end() || !value->is_string() || modified == entry.end() ||
            !modified->is_number() || client == entry.end() || !client->is_string())
            return std::nullopt;
        auto parsed = foundation::PropertyValue::parse(value->get<std::string>());
        if (!parsed) return std::nullopt;
        file.fields_.emplace(key,
                             Field{std::move(*parsed), modified->get<double>(), client->get<std::string>()});
    }
    return file;
}

std::string RecordFile::serialize() const {
    json fields = json::object();
    for (const auto& [key, field] : fields_)
        fields[key] = {
            {"value", field.value.serialize()}, {"modified", field.modified}, {"client", field.client}};
    json root = {{"recordType", recordType_}, {"recordName", recordName_}, {"fields", std::move(fields)}};
    // Invalid UTF-8 in a string is replaced here instead of making dump throw.
    return root.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void RecordFile::write(const CloudRecord& record, double modified, const std::string& client) {
    recordType_ = record.recordType;
    recordName_ = record.recordID.recordName;
    for (const auto& [key, value] : record.fields)
        fields_.insert_or_assign(key, Field{value, modified, client});
}

bool RecordFile::isNewer(const Field& a, const Field& b) {
    // Stamps 10 and 12 give the field to 12 whoever wrote it; at 12 and 12, client "b" beats "a".
    // With stamp and client both equal neither is newer, and merge keeps the value it has.
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.client > b.client;
}

void RecordFile::merge(const RecordFile& other) {
    if (recordType_.empty()) recordType_ = other.recordType_;
    if (recordName_.empty()) recordName_ = other.recordName_;
    for (const auto& [key, field] : other.fields_) {
        auto it = fields_.find(key);
        if (it == fields_.end())
            fields_.emplace(key, field);
        else if (isNewer(field, it->second))
            it->second = field;
    }
}

CloudRecord RecordFile::record(const RecordID& id) const {
    CloudRecord r{recordType_, id, {}};
    for (const auto& [key, field] : fields_)
        r.fields.emplace(key, field.value);
    return r;
}

} // namespace cloud
