#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonRecordMacros.h"

// Plain data records as JSON, the way the game's saved records and tables are written and read.
//
// Writing: the fields in declaration order, floats with their shortest text (0.1f is 0.1).
// Reading is tolerant, since saved records outlive the code that wrote them:
// - a missing member keeps its value (the record's default);
// - a member of the wrong type keeps its default and logs one warning that names the record and
//   the member: "PlayerData: member 'mLevel' expects an integer; keeps 1";
// - integer members take integral numbers (3.0 is 3) but not fractions; float members take integers;
//   a number beyond the member's range keeps the default with a warning;
// - a vector or map member is replaced by what the text holds (an element of the wrong type is a
//   default element, with a warning); a fixed array reads what the text has and keeps the
//   defaults of the rest; unknown members are ignored.
//
// Usage, in the namespace of the record, after its definition:
//     struct PlayerData { int32_t mLevel = 1; std::vector<int32_t> mSlots; };
//     LANEKEEP_RECORD(PlayerData, mLevel, mSlots);
// Member types: bool, integers, enums (as integers), float, double, std::string, std::vector,
// std::array, std::map<std::string, T> and other records, nested freely.

namespace engine {
namespace json_detail {

// Where a read is, so that a warning can name the record and the member path ("mBoxes[2].mTime").
class ReadContext {
public:
    explicit ReadContext(std::string_view recordName) : recordName_(recordName) {}

    std::string_view RecordName() const { return recordName_; }
    const std::string& Path() const { return path_; }
    // Logs "<record>: member '<path>' <problem>", or "<record>: <problem>" at the top level.
    void Warn(std::string_view problem) const;

    // Extends the path for the life of the scope.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view member)
            : context_(context), size_(context.path_.size()) {
            if (!context_.path_.empty()) context_.path_ += '.';
            context_.path_ += member;
        }
        Scope(ReadContext& context, size_t index);
        struct MapKey {
            std::string_view key;
        };
        Scope(ReadContext& context, MapKey key);
        ~Scope() { context_.path_.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& context_;
        size_t size_;
    };

private:
    std::string recordName_;
    std::string path_;
};

// The JSON value of a float: the double nearest to the float's shortest text, so that the text
// reads "0.1" and not "0.10000000149011612", and still reads back as the same float.
double FloatForJson(float value);

// Texts of default values for warnings.
std::string DescribeNumber(int64_t value);
std::string DescribeNumber(uint64_t value);
std::string DescribeNumber(double value);
std::string DescribeNumber(float value);
std::string DescribeValue(const ::nlohmann::json& value);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// A record declared with LANEKEEP_RECORD (its functions are found by argument-dependent lookup).
template <typename T>
concept Record = requires(const T& constRecord, T& record, ::nlohmann::ordered_json& out,
                          const ::nlohmann::json& in, ReadContext& context) {
    ToJson(out, constRecord);
    LanekeepReadRecord(in, record, context);
};

template <typename T>
std::string DescribeDefault(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return DescribeDefault(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return DescribeNumber(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return DescribeNumber(static_cast<uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return DescribeNumber(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ::nlohmann::json(value).dump(-1, ' ', false, ::nlohmann::json::error_handler_t::replace);
    } else if constexpr (Record<T>) {
        return "its defaults";
    } else {
        return "its default";
    }
}

template <typename T>
void WriteValue(::nlohmann::ordered_json& out, const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatForJson(value);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        out = ::nlohmann::ordered_json::array();
        for (const auto& element : value) {
            ::nlohmann::ordered_json item;
            WriteValue(item, element);
            out.push_back(std::move(item));
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = ::nlohmann::ordered_json::object();
        for (const auto& [key, element] : value)
            WriteValue(out[key], element);
    } else if constexpr (Record<T>) {
        ToJson(out, value);
    } else {
        static_assert(Record<T>, "LANEKEEP_RECORD: unsupported member type (declare nested records first)");
    }
}

template <typename T>
void ReadValue(const ::nlohmann::json& in, T& value, ReadContext& context);

// Reads an integral number into an integer of type T, or warns and keeps the value.
template <typename T>
void ReadInteger(const ::nlohmann::json& in, T& value, ReadContext& context, const std::string& keeps) {
    if (in.is_number_unsigned()) {
        const auto number = in.get<uint64_t>();
        if (std::in_range<T>(number)) {
            value = static_cast<T>(number);
        } else {
            context.Warn("value " + DescribeValue(in) + " is out of range; keeps " + keeps);
        }
    } else if (in.is_number_integer()) {
        const auto number = in.get<int64_t>();
        if (std::in_range<T>(number)) {
            value = static_cast<T>(number);
        } else {
            context.Warn("value " + DescribeValue(in) + " is out of range; keeps " + keeps);
        }
    } else if (in.is_number_float()) {
        const double number = in.get<double>();
        if (!std::isfinite(number) || number != std::trunc(number)) {
            context.Warn("expects an integer; keeps " + keeps);
        } else if (number >= -9223372036854775808.0 && number < 9223372036854775808.0 &&
                   std::in_range<T>(static_cast<int64_t>(number))) {
            value = static_cast<T>(static_cast<int64_t>(number));
        } else if (number >= 0 && number < 18446744073709551616.0 &&
                   std::in_range<T>(static_cast<uint64_t>(number))) {
            value = static_cast<T>(static_cast<uint64_t>(number));
        } else {
            context.Warn("value " + DescribeValue(in) + " is out of range; keeps " + keeps);
        }
    } else {
        context.Warn("expects an integer; keeps " + keeps);
    }
}

template <typename T>
void ReadValue(const ::nlohmann::json& in, T& value, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        if (in.is_boolean()) {
            value = in.get<bool>();
        } else {
            context.Warn("expects a boolean; keeps " + DescribeDefault(value));
        }
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(value);
        ReadInteger(in, raw, context, DescribeDefault(value));
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(in, value, context, DescribeDefault(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) {
            context.Warn("expects a number; keeps " + DescribeDefault(value));
            return;
        }
        const double number = in.get<double>();
        if (!std::isfinite(number) ||
            (std::is_same_v<T, float> && std::fabs(number) > std::numeric_limits<float>::max())) {
            context.Warn("value " + DescribeValue(in) + " is out of range; keeps " + DescribeDefault(value));
            return;
        }
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.is_string()) {
            value = in.get_ref<const std::string&>();
        } else {
            context.Warn("expects a string; keeps " + DescribeDefault(value));
        }
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            context.Warn("expects an array; keeps its default");
            return;
        }
        T elements;
        elements.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            ReadContext::Scope scope(context, i);
            ReadValue(in[i], element, context);
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (IsStdArray<T>::value) {
        if (!in.is_array()) {
            context.Warn("expects an array; keeps its default");
            return;
        }
        const size_t count = std::min(in.size(), value.size());
        if (in.size() > value.size()) {
            context.Warn("has " + std::to_string(in.size()) + " elements for " +
                         std::to_string(value.size()) + " places; reads the first " +
                         std::to_string(value.size()));
        }
        for (size_t i = 0; i < count; ++i) {
            ReadContext::Scope scope(context, i);
            ReadValue(in[i], value[i], context);
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!in.is_object()) {
            context.Warn("expects an object; keeps its default");
            return;
        }
        T entries;
        for (const auto& [key, item] : in.items()) {
            typename T::mapped_type element{};
            ReadContext::Scope scope(context, ReadContext::Scope::MapKey{key});
            ReadValue(item, element, context);
            entries.emplace(key, std::move(element));
        }
        value = std::move(entries);
    } else if constexpr (Record<T>) {
        if (!in.is_object()) {
            context.Warn("expects an object; keeps its defaults");
            return;
        }
        LanekeepReadRecord(in, value, context);
    } else {
        static_assert(Record<T>, "LANEKEEP_RECORD: unsupported member type (declare nested records first)");
    }
}

template <typename T>
void ReadMember(const ::nlohmann::json& in, std::string_view name, T& value, ReadContext& context) {
    auto found = in.find(name);
    if (found == in.end()) return;
    ReadContext::Scope scope(context, name);
    ReadValue(*found, value, context);
}

// Parses text for FromJsonText; logs and returns false when it is not JSON.
bool ParseText(std::string_view text, std::string_view recordName, ::nlohmann::json& out);

}  // namespace json_detail

// Compact JSON text of a record: {"a":1,"b":"x"}. Text that is not UTF-8 is written with U+FFFD.
template <json_detail::Record T>
std::string ToJsonText(const T& record) {
    ::nlohmann::ordered_json out;
    ToJson(out, record);
    return out.dump(-1, ' ', false, ::nlohmann::ordered_json::error_handler_t::replace);
}

// Reads a record from JSON text by the tolerant rules above. Text that is not JSON, or not a JSON
// object, logs one warning naming the record, leaves the record as it was and returns false.
template <json_detail::Record T>
bool FromJsonText(std::string_view text, T& record, std::string_view recordName) {
    ::nlohmann::json in;
    if (!json_detail::ParseText(text, recordName, in)) return false;
    FromJson(in, record, recordName);  // warns about anything but an object
    return in.is_object();
}

}  // namespace engine

#define LANEKEEP_RECORD_WRITE_FIELD(field) \
    ::engine::json_detail::WriteValue(lanekeepOut[#field], lanekeepRecord.field);
#define LANEKEEP_RECORD_READ_FIELD(field) \
    ::engine::json_detail::ReadMember(lanekeepIn, #field, lanekeepRecord.field, lanekeepContext);

// Declares a plain record's JSON form: its fields, in declaration order. Place it after the
// struct, in the struct's namespace, and end it with a semicolon.
#define LANEKEEP_RECORD(Type, ...)                                                           \
    inline void ToJson(::nlohmann::ordered_json& lanekeepOut, const Type& lanekeepRecord) {  \
        lanekeepOut = ::nlohmann::ordered_json::object();                                    \
        LANEKEEP_JSON_FOR_EACH(LANEKEEP_RECORD_WRITE_FIELD, __VA_ARGS__)                     \
    }                                                                                        \
    inline void LanekeepReadRecord(const ::nlohmann::json& lanekeepIn, Type& lanekeepRecord, \
                                   ::engine::json_detail::ReadContext& lanekeepContext) {    \
        LANEKEEP_JSON_FOR_EACH(LANEKEEP_RECORD_READ_FIELD, __VA_ARGS__)                      \
    }                                                                                        \
    inline void FromJson(const ::nlohmann::json& lanekeepIn, Type& lanekeepRecord,           \
                         std::string_view lanekeepRecordName) {                              \
        ::engine::json_detail::ReadContext lanekeepContext(lanekeepRecordName);              \
        ::engine::json_detail::ReadValue(lanekeepIn, lanekeepRecord, lanekeepContext);       \
    }                                                                                        \
    static_assert(std::is_class_v<Type>, #Type " must be a class")
