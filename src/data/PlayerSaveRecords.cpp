/*
 * Turns typed player values into the keys of one JSON record and back, with StorageExtension doing
 * the storing and loading. A RecordWriter opens its record in the constructor, its setters add
 * keys to whichever record StorageExtension opened last, and the destructor stores the text, so
 * two writers must not be alive at the same time. A RecordReader loads its record once in the
 * constructor; its getters then look up a key, check its JSON type and range, and change the
 * caller's field only on success. A missing key returns false silently; a wrong form is also
 * logged.
 */
#include "data/PlayerSaveRecords.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "data/StorageExtension.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

using namespace engine;

namespace PlayerSaveRecords {

namespace {

using StorageType = StorageExtension::StorageType;

// The decimal digits of a whole, non-negative JSON number; nothing for any other number.
std::optional<std::string> WholeNumberDigits(const nlohmann::json& value) {
    // nlohmann counts an unsigned number as an integer too, so it is handled first; get<int64_t>
    // would turn values above 2^63 - 1 negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < 0) return std::nullopt;
        return std::to_string(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < 0 || number != std::trunc(number)) return std::nullopt;
        // A whole double prints exactly in fixed notation: 1.25E+15 gives its 16 digits back.
        char buffer[400];
        // The largest double has 309 digits before the point, so the 400-byte buffer holds any
        // value that gets here.
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        return std::string(buffer);
    }
    return std::nullopt;
}

}  // namespace

RecordWriter::RecordWriter(std::string name) : name_(std::move(name)) {
    StorageExtension::BeginSaveJson(name_, StorageType::KeyValue, false);
}

RecordWriter::~RecordWriter() {
    StorageExtension::EndSaveJson(name_);
}

RecordWriter& RecordWriter::Int(std::string_view key, int32_t value) {
    StorageExtension::SetJsonData(key, value);
    return *this;
}

RecordWriter& RecordWriter::Seconds(std::string_view key, float value) {
    StorageExtension::SetJsonData(key, value);
    return *this;
}

RecordWriter& RecordWriter::Flag(std::string_view key, bool value) {
    // Passing an int picks the number overload; a bool would be stored as true or false.
    StorageExtension::SetJsonData(key, value ? 1 : 0);
    return *this;
}

RecordWriter& RecordWriter::Amount(std::string_view key, const std::string& value) {
    // The wrapped value takes the overload that stores it as it is. The plain string overload
    // would read "1234567890123456789" as a number and store a double.
    StorageExtension::SetJsonData(key, nlohmann::ordered_json(value));
    return *this;
}

RecordWriter& RecordWriter::Text(std::string_view key, const std::string& value) {
    // The string overload picks the JSON type from the text: "5|" stays a string, but "5" would
    // become a number, which RecordReader::Text refuses. A list text therefore keeps its "|".
    StorageExtension::SetJsonData(key, value);
    return *this;
}

RecordWriter& RecordWriter::Date(std::string_view key, const DateTime& value) {
    StorageExtension::SetJsonData(key, DateText(value));
    return *this;
}

RecordWriter& RecordWriter::Object(std::string_view key, const std::string& objectText) {
    // Text in braces is parsed and stored as a nested object; if it does not parse it is stored as
    // a string, which RecordReader::Object refuses.
    StorageExtension::SetJsonData(key, objectText);
    return *this;
}

RecordReader::RecordReader(const std::string& name)
    : name_(name), record_(StorageExtension::Load(StorageType::KeyValue, name, "txt", false)) {}

const nlohmann::json* RecordReader::Find(std::string_view key) const {
    // Null means either no record or no such key. The pointer leads into record_, so it is valid
    // only as long as this reader.
    if (!record_) return nullptr;
    auto found = record_->find(key);
    return found == record_->end() ? nullptr : &*found;
}

bool RecordReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void RecordReader::Warn(std::string_view key, std::string_view problem) const {
    Log::Warning("PlayerDate: record '" + name_ + "' key '" + std::string(key) + "' " + std::string(problem));
}

bool RecordReader::Int(std::string_view key, int32_t& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_number()) {
        const double number = value->is_number_float() ? std::trunc(value->get<double>())
                                                       : static_cast<double>(value->get<int64_t>());
        // This test must come before the range check: 18446744073709551615 read as int64_t becomes
        // -1, which would pass as an int32_t.
        if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
            Warn(key, "is out of range; keeps " + std::to_string(field));
            return false;
        }
        if (std::isfinite(number) && number >= static_cast<double>(INT32_MIN) &&
            number <= static_cast<double>(INT32_MAX)) {
            // The range was checked on the truncated double, so the cast cannot overflow; 7.9
            // gives 7.
            field = static_cast<int32_t>(number);
            return true;
        }
        Warn(key, "is out of range; keeps " + std::to_string(field));
        return false;
    }
    Warn(key, "expects a number; keeps " + std::to_string(field));
    return false;
}

bool RecordReader::Seconds(std::string_view key, float& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_number()) {
        const double number = std::trunc(value->get<double>());
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
            field = static_cast<float>(number);
            return true;
        }
    }
    Warn(key, "expects a number of seconds; keeps " + ToText(field));
    return false;
}

bool RecordReader::Flag(std::string_view key, bool& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_number()) {
        // Any other number, 0 or 2 alike, reads as false and still counts as read.
        field = value->get<double>() == 1.0;
        return true;
    }
    if (value->is_boolean()) {
        field = value->get<bool>();
        return true;
    }
    Warn(key, std::string("expects 1 or 0; keeps ") + (field ? "1" : "0"));
    return false;
}

bool RecordReader::Amount(std::string_view key, std::string& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    std::optional<std::string> digits;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (CoinUnit::IsAllNumInStr(text)) digits = text;
    } else {
        // A record may hold the amount as a number; negative, fractional and non-numeric values
        // give no digits here.
        digits = WholeNumberDigits(*value);
    }
    if (!digits) {
        Warn(key, "expects a digit text; keeps " + field);
        return false;
    }
    field = *digits;
    return true;
}

bool RecordReader::Text(std::string_view key, std::string& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_string()) {
        field = value->get<std::string>();
        return true;
    }
    Warn(key, "expects a text; keeps its default");
    return false;
}

bool RecordReader::Date(std::string_view key, DateTime& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_string()) {
        if (std::optional<DateTime> parsed = ParseDateText(value->get_ref<const std::string&>())) {
            field = *parsed;
            return true;
        }
    }
    Warn(key, "expects a date-time text; keeps " + DateText(field));
    return false;
}

bool RecordReader::Object(std::string_view key, std::string& objectText) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return false;
    if (value->is_object()) {
        // The replace handler swaps bytes that are not UTF-8 for U+FFFD, where the default would
        // throw. The nlohmann::json type sorts its keys, so the text lists them alphabetically.
        objectText = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return true;
    }
    Warn(key, "expects an object; keeps its defaults");
    return false;
}

std::optional<std::vector<int32_t>> RecordReader::IntList(std::string_view key, std::string_view text) const {
    std::vector<int32_t> entries;
    for (const std::string& piece : Split(text, '|', SplitOptions::OmitFinalEmpty)) {
        std::optional<int32_t> entry = ParseInt(piece);
        if (!entry) {
            Warn(key, "has the list entry '" + piece + "' that is not an integer; keeps its defaults");
            // One bad piece drops the entries already read, so the caller sees a full list or
            // none, and an empty list stays distinct from a failure.
            return std::nullopt;
        }
        entries.push_back(*entry);
    }
    return entries;
}

std::string DateText(const DateTime& value) {
    return value.ToString(PlayerDate::kDateTimePattern);
}

std::optional<DateTime> ParseDateText(std::string_view text) {
    if (std::optional<DateTime> exact = DateTime::ParseExact(text, PlayerDate::kDateTimePattern))
        return exact;
    return DateTime::Parse(text);
}

}  // namespace PlayerSaveRecords
