#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

// Reading one member of a component's fields in a scene or prefab file. A missing member returns
// false and leaves the value; a member of the wrong shape is logged with the file and object path and
// leaves the value too.
void WarnField(const LoadContext& context, std::string_view key, std::string_view expected);

bool ReadField(const nlohmann::json& fields, std::string_view key, bool& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, int32_t& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, int64_t& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, float& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, double& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, std::string& out,
               const LoadContext& context);
// Vectors are arrays of numbers: [x, y] and [x, y, z].
bool ReadField(const nlohmann::json& fields, std::string_view key, Vector2& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, Vector3& out, const LoadContext& context);
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with components 0..1.
bool ReadField(const nlohmann::json& fields, std::string_view key, Color& out, const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, std::vector<std::string>& out,
               const LoadContext& context);
bool ReadField(const nlohmann::json& fields, std::string_view key, std::vector<float>& out,
               const LoadContext& context);

}  // namespace engine
