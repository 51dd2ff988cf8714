#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

// The stored form of the player state: one preferences entry per record, the record name its key and
// the text of one JSON object its value. PlayerDate rewrites one record at a time through these two
// helpers, and reads them back once at start-up.
namespace PlayerSaveRecords {

// Writes one record: opened when made, its keys set in call order, written when it goes out of scope.
class RecordWriter {
public:
    explicit RecordWriter(std::string name);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Form N: a JSON number.
    RecordWriter& Int(std::string_view key, int32_t value);
    // Form F: the float's shortest text as a JSON number.
    RecordWriter& Seconds(std::string_view key, float value);
    // Form 1/0.
    RecordWriter& Flag(std::string_view key, bool value);
    // Form A. Kept as a JSON string: the number form keeps only 15 significant digits.
    RecordWriter& Amount(std::string_view key, const std::string& value);
    // Forms L and T: the list text, a JSON string.
    RecordWriter& Text(std::string_view key, const std::string& value);
    // Form D: the date-time text, a JSON string.
    RecordWriter& Date(std::string_view key, const engine::DateTime& value);
    // Form O: a JSON object text, nested.
    RecordWriter& Object(std::string_view key, const std::string& objectText);

private:
    std::string name_;
};

// Reads one record. A key of the wrong form logs the record and the key and leaves the field as it was;
// every getter returns whether it read the key.
class RecordReader {
public:
    explicit RecordReader(const std::string& name);

    bool Present() const { return record_.has_value(); }
    bool Has(std::string_view key) const;

    bool Int(std::string_view key, int32_t& field) const;
    // Whole seconds: the stored number truncated.
    bool Seconds(std::string_view key, float& field) const;
    // True when the number is 1.
    bool Flag(std::string_view key, bool& field) const;
    // The digit text of an amount stored as a JSON string or as a JSON number.
    bool Amount(std::string_view key, std::string& field) const;
    bool Text(std::string_view key, std::string& field) const;
    bool Date(std::string_view key, engine::DateTime& field) const;
    // The nested object's text.
    bool Object(std::string_view key, std::string& objectText) const;

    // The entries of a list text: every piece before the final "|" as a 32-bit integer. A piece that is
    // not an integer makes the whole list unreadable (logged).
    std::optional<std::vector<int32_t>> IntList(std::string_view key, std::string_view text) const;

    const std::string& Name() const { return name_; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    void Warn(std::string_view key, std::string_view problem) const;

    std::string name_;
    std::optional<nlohmann::json> record_;
};

// The date-time text of the stored pattern, and its reading (the pattern first, then the usual forms).
std::string DateText(const engine::DateTime& value);
std::optional<engine::DateTime> ParseDateText(std::string_view text);

}  // namespace PlayerSaveRecords
