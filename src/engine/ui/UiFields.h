#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Script.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Reading the UI components' fields from prefab files, beyond the shared ReadField overloads.

// An enumeration written as its value's name ("Sliced") or as its index in `names`. Anything else is
// logged with the file and object path and keeps the value.
template <class E>
bool ReadEnumField(const nlohmann::json& fields, std::string_view key, E& out,
                   std::initializer_list<std::pair<std::string_view, E>> names, const LoadContext& context) {
    if (!fields.is_object()) return false;
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        for (const auto& [name, value] : names) {
            if (name == text) {
                out = value;
                return true;
            }
        }
    } else if (it->is_number_integer()) {
        const int64_t index = it->get<int64_t>();
        if (index >= 0 && static_cast<size_t>(index) < names.size()) {
            out = (names.begin() + index)->second;
            return true;
        }
    }
    std::string expected = "one of";
    for (const auto& entry : names)
        expected += " \"" + std::string(entry.first) + "\"";
    WarnField(context, key, expected);
    return false;
}

// [x, y, z, w] (borders: left, bottom, right, top).
bool ReadVector4Field(const nlohmann::json& fields, std::string_view key, Vector4& out,
                      const LoadContext& context);

// "enabled": false disables a script read from a file.
void ReadEnabledField(const nlohmann::json& fields, Script& script, const LoadContext& context);

// A TextAnchor by name ("UpperLeft" ... "LowerRight") or index, as text alignment and layout child
// alignment are written.
bool ReadAnchorField(const nlohmann::json& fields, std::string_view key, TextAnchor& out,
                     const LoadContext& context);

}  // namespace engine
