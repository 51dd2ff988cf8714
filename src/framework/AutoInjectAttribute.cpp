/*
 * Searches a subtree by exact name, depth first and including the root, so a match deep under an
 * earlier child wins over a later direct child.
 */
#include "framework/AutoInjectAttribute.h"

using namespace engine;

GameObject* Tools::FindSceneObject(GameObject* rootObject, std::string_view goName) {
    if (rootObject == nullptr) return nullptr;
    if (rootObject->Name() == goName) return rootObject;
    Transform* transform = rootObject->GetTransform();
    for (int32_t i = 0; i < transform->ChildCount(); ++i) {
        if (GameObject* found = FindSceneObject(transform->GetChild(i)->GetGameObject(), goName))
            return found;
    }
    return nullptr;
}
