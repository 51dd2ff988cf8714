/*
 * Turns members of a JSON object into typed values, with one overload per target type. A ReadField
 * finds its member through Member, directly or by way of another overload, tests the JSON type and
 * writes the output only once the whole value has passed, so the caller can fill in a default
 * beforehand and ignore the result. Absence is silent, while a wrong shape goes through WarnField.
 * The int32_t overload builds on the int64_t one, and the vector and colour overloads share
 * ReadNumbers.
 */
#include "engine/scene/JsonFields.h"

#include <cmath>

namespace engine {

namespace {

// The pointer borrows from `fields` and is good only while that JSON lives unchanged. Fields that
// are not an object count as lacking the key, so they raise no warning; a member holding JSON null
// is found and then fails the caller's type test.
const nlohmann::json* Member(const nlohmann::json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

// Demands exactly `count` numbers and checks them all before the second loop writes any, so `out`
// is untouched on failure. For a count of 2, [1, 2, 3] and [1, "2"] both fail, while integers and
// decimals may mix.
template <class T>
bool ReadNumbers(const nlohmann::json& value, T* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = value[i].get<T>();
    return true;
}

}  // namespace

void WarnField(const LoadContext& context, std::string_view key, std::string_view expected) {
    Log::Warning(context.file + ": " + context.objectPath + ": '" + std::string(key) + "' expects " +
                 std::string(expected) + "; keeps its default");
}

bool ReadField(const nlohmann::json& fields, std::string_view key, bool& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    // The comma operator logs first and then yields false, which keeps a refusal to one statement.
    // Only JSON booleans pass: 0, 1 and "true" are refused.
    if (!v->is_boolean()) return WarnField(context, key, "true or false"), false;
    out = v->get<bool>();
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, int32_t& out, const LoadContext& context) {
    // Reads through the 64-bit overload so that its whole-number rule applies here too, then
    // narrows. 3000000000 passes there but exceeds INT32_MAX, so it is warned about and `out`
    // stays. A wrong type has already been logged inside that call.
    int64_t wide = out;
    if (!ReadField(fields, key, wide, context)) return false;
    if (wide < INT32_MIN || wide > INT32_MAX) return WarnField(context, key, "a 32-bit integer"), false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, int64_t& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    if (v->is_number_integer()) {
        out = v->get<int64_t>();
        return true;
    }
    if (v->is_number_float()) {
        // Whole numbers written with a point or an exponent count; the range test comes first because
        // converting a double outside the range of int64_t is undefined.
        const double d = v->get<double>();
        // The upper bound is exclusive because 2^63 is exact as a double but the largest int64_t,
        // 2^63 - 1, is not. 1e3 passes and gives 1000; 2.5 differs from its truncation 2 and falls
        // through to the warning.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::trunc(d)) {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return WarnField(context, key, "an integer"), false;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, float& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    // Integers pass as well, so 3 reads as 3.0; text such as "3" does not.
    if (!v->is_number()) return WarnField(context, key, "a number"), false;
    out = v->get<float>();
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, double& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    if (!v->is_number()) return WarnField(context, key, "a number"), false;
    out = v->get<double>();
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, std::string& out,
               const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    if (!v->is_string()) return WarnField(context, key, "a text"), false;
    out = v->get<std::string>();
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, Vector2& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    float xy[2];
    if (!ReadNumbers(*v, xy, 2)) return WarnField(context, key, "[x, y]"), false;
    out = Vector2{xy[0], xy[1]};
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, Vector3& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    float xyz[3];
    if (!ReadNumbers(*v, xyz, 3)) return WarnField(context, key, "[x, y, z]"), false;
    out = Vector3{xyz[0], xyz[1], xyz[2]};
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, Color& out, const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    // Text is tried only as hex and anything else only as four numbers, so [1, 0, 0] without alpha
    // is refused. Both failures fall through to the shared warning at the end.
    if (v->is_string()) {
        if (auto c = Color::FromHex(v->get<std::string>())) {
            out = *c;
            return true;
        }
    } else {
        float rgba[4];
        if (ReadNumbers(*v, rgba, 4)) {
            out = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
            return true;
        }
    }
    return WarnField(context, key, "a colour (\"#RRGGBB[AA]\" or [r, g, b, a])"), false;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, std::vector<std::string>& out,
               const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    if (!v->is_array()) return WarnField(context, key, "a list of texts"), false;
    // Collected aside so that one wrong item leaves the caller's list whole instead of half
    // replaced. An empty array is valid and empties the list.
    std::vector<std::string> texts;
    for (const auto& item : *v) {
        if (!item.is_string()) return WarnField(context, key, "a list of texts"), false;
        texts.push_back(item.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

bool ReadField(const nlohmann::json& fields, std::string_view key, std::vector<float>& out,
               const LoadContext& context) {
    const nlohmann::json* v = Member(fields, key);
    if (v == nullptr) return false;
    if (!v->is_array()) return WarnField(context, key, "a list of numbers"), false;
    // [1, 2.5, "x"] stops at the third item; the two numbers gathered so far are dropped with this
    // local and `out` keeps its old contents.
    std::vector<float> numbers;
    for (const auto& item : *v) {
        if (!item.is_number()) return WarnField(context, key, "a list of numbers"), false;
        numbers.push_back(item.get<float>());
    }
    out = std::move(numbers);
    return true;
}

}  // namespace engine
