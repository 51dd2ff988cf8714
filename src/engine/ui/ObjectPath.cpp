/*
 * Walks the transform hierarchy one path segment at a time and gives up with null at the first
 * parent or child that is missing.
 */
#include "engine/ui/ObjectPath.h"

#include <string>

#include "engine/scene/Transform.h"

namespace engine {

Transform* FindRelative(Transform* from, std::string_view path) {
    Transform* current = from;
    while (current != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Doubled and trailing slashes produce empty parts, so "A//B/" leads to the same object as
        // "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->Parent();
        } else {
            current = current->Find(part);
        }
    }
    return current;
}

}  // namespace engine
