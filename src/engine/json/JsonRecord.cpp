/*
 * Holds the non-template half of record reading: a guarded parse, the texts of numbers and values,
 * and the warnings that carry a member path. ParseText comes first; as the templates then descend,
 * each Scope appends to the context's one path string. Its destructor cuts the path back to the
 * length saved here, so scopes must end in reverse order.
 */
#include "engine/json/JsonRecord.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/json/JsonNesting.h"

namespace engine::json_detail {

void ReadContext::Warn(std::string_view problem) const {
    std::string line = recordName_;
    line += ": ";
    if (!path_.empty()) {
        line += "member '";
        line += path_;
        line += "' ";
    }
    line += problem;
    Log::Warning(line);
}

ReadContext::Scope::Scope(ReadContext& context, size_t index)
    : context_(context), size_(context.path_.size()) {
    context_.path_ += '[';
    context_.path_ += std::to_string(index);
    context_.path_ += ']';
}

ReadContext::Scope::Scope(ReadContext& context, MapKey key) : context_(context), size_(context.path_.size()) {
    context_.path_ += '[';
    // Dumping the key as JSON quotes and escapes it: key a.b reads ["a.b"], distinct from a nested
    // member. Replacing invalid UTF-8 keeps the dump from throwing.
    context_.path_ +=
        nlohmann::json(std::string(key.key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    context_.path_ += ']';
}

double FloatForJson(float value) {
    // JSON has no NaN or infinity; the library writes such a value as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double nearest = 0.0;
    std::from_chars(buffer, written.ptr, nearest);
    return nearest;
}

std::string DescribeNumber(int64_t value) {
    return ToText(value);
}
std::string DescribeNumber(uint64_t value) {
    return ToText(value);
}
std::string DescribeNumber(double value) {
    return ToText(value);
}
std::string DescribeNumber(float value) {
    return ToText(value);
}

std::string DescribeValue(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ParseText(std::string_view text, std::string_view recordName, nlohmann::json& out) {
    // Runs before the parse, so a document too deep never becomes a value that later code would
    // recurse through.
    if (!JsonNestingWithin(text, kMaxContentNesting)) {
        Log::Warning(std::string(recordName) + ": nests arrays and objects deeper than " +
                     std::to_string(kMaxContentNesting) + " levels; keeps its defaults");
        return false;
    }
    try {
        // A failed parse throws before the assignment, so `out` keeps its old value.
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& error) {
        Log::Warning(std::string(recordName) + ": malformed JSON (" + error.what() + "); keeps its defaults");
        return false;
    }
}

}  // namespace engine::json_detail
