#pragma once

#include <string_view>

namespace engine {

class Transform;

// Finds an object by a path relative to `from`, as UI components name their partners in prefab files:
// child names separated by '/', ".." for a parent, "." or "" for `from` itself ("../Group",
// "Viewport/Content"). Null when a step does not exist.
Transform* FindRelative(Transform* from, std::string_view path);

}  // namespace engine
