#pragma once
// One record as a file of a sync folder: its type, name and fields, each field stamped with when
// and by which client it was last written. Two copies of one record (a sync tool's conflict copy
// beside the original) merge field by field, the later stamp winning, so edits of different
// fields made on two machines both survive.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/CloudRecord.hpp"
#include "platform/foundation/PropertyValue.hpp"

namespace cloud {

class RecordFile {
  public:
    struct Field {
        foundation::PropertyValue value;
        double modified = 0; // seconds since 2001-01-01
        std::string client;  // breaks ties between equal stamps

        bool operator==(const Field&) const = default;
    };

    RecordFile() = default;
    RecordFile(std::string recordType, std::string recordName);

    // None when the text is not a record file.
    static std::optional<RecordFile> parse(std::string_view text);
    std::string serialize() const;

    const std::string& recordType() const { return recordType_; }
    const std::string& recordName() const { return recordName_; }
    const std::map<std::string, Field, std::less<>>& fields() const { return fields_; }

    // Writes the record's fields with one stamp; fields it does not carry stay.
    void write(const CloudRecord& record, double modified, const std::string& client);
    // Takes every field of `other` that is newer than this one's.
    void merge(const RecordFile& other);
    // The record under `id`, whatever name the file gives inside.
    CloudRecord record(const RecordID& id) const;

    bool operator==(const RecordFile&) const = default;

  private:
    static bool isNewer(const Field& a, const Field& b);

    std::string recordType_;
    std::string recordName_;
    std::map<std::string, Field, std::less<>> fields_;
};

} // namespace cloud
