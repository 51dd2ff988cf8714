#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// Builds a detached object tree from its description in a scene or prefab file:
//   {"name": "Root", "active": true, "tag": "Untagged", "layer": 0,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "GameMain", ...fields}], "children": [ ...the same... ]}
// A component type that is not registered, or a member of the wrong shape, is logged with the file and the
// object path and left out; the rest of the tree is still built. Only a description that is not an object
// at all gives null. Objects below kMaxObjectTreeDepth levels (the root is level 1) are left out with a
// warning: reading, copying and destroying a tree recurse once per level.
inline constexpr int32_t kMaxObjectTreeDepth = 256;
std::unique_ptr<GameObject> ReadObjectTree(const nlohmann::json& description, const std::string& file,
                                           const std::string& parentPath = "");

}  // namespace engine
