/*
 * Turns a JSON description into a detached tree of game objects, depth first. ReadObjectTree
 * starts ReadObjectLevel at depth 1; each call creates its object, applies the plain fields,
 * attaches components made by ComponentRegistry, loads the transform's values and then calls
 * itself for the children. The object path grows on the way down and labels the warnings, while
 * finished subtrees are adopted on the way up.
 */
#include "engine/content/ObjectTreeReader.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonFields.h"

namespace engine {

namespace {

std::unique_ptr<GameObject> ReadObjectLevel(const nlohmann::json& description, const std::string& file,
                                            const std::string& parentPath, int32_t depth) {
    if (!description.is_object()) {
        Log::Warning(file + ": " + (parentPath.empty() ? "<root>" : parentPath) +
                     ": an object must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    // The object's own name is not known yet, so trouble with "name" is reported against the
    // parent; the context switches to the full path once the name is read. Below "Root", an object
    // named "Arm" becomes "Root/Arm".
    LoadContext context{file, parentPath.empty() ? "<root>" : parentPath};
    ReadField(description, "name", name, context);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    context.objectPath = path;

    auto object = GameObject::CreateDetached(name);
    bool active = true;
    ReadField(description, "active", active, context);
    object->SetActive(active);
    std::string tag = object->Tag();
    // The setters run only when ReadField succeeds; otherwise the new object keeps the tag and
    // layer it was created with.
    if (ReadField(description, "tag", tag, context)) object->SetTag(tag);
    int32_t layer = 0;
    if (ReadField(description, "layer", layer, context)) object->SetLayer(layer);

    if (auto it = description.find("components"); it != description.end()) {
        if (!it->is_array()) {
            WarnField(context, "components", "a list of components");
        } else {
            for (const auto& entry : *it) {
                std::string type;
                // The object test comes first so that ReadField is not asked for a member of a
                // non-object. A bad entry costs only itself; the loop goes on.
                if (!entry.is_object() || !ReadField(entry, "type", type, context)) {
                    Log::Warning(file + ": " + path + ": a component needs a \"type\"");
                    continue;
                }
                std::unique_ptr<Component> component = ComponentRegistry::Create(type);
                if (!component) {
                    Log::Warning(file + ": " + path + ": unknown component '" + type + "'");
                    continue;
                }
                // Fields are loaded while the component is still on its own, before the object
                // owns it.
                component->LoadFields(entry, context);
                // A transform type takes the place of the object's existing transform instead of
                // being added next to it. Ownership moves through release() because the pointer
                // type changes.
                if (dynamic_cast<Transform*>(component.get()) != nullptr) {
                    object->ReplaceTransform(
                        std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
                } else {
                    object->AddComponent(std::move(component));
                }
            }
        }
    }
    // The transform's values come last so that a replaced transform (a rect transform) gets them too.
    if (auto it = description.find("transform"); it != description.end()) {
        object->GetTransform()->LoadFields(*it, context);
    }
    if (auto it = description.find("children"); it != description.end()) {
        if (!it->is_array()) {
            WarnField(context, "children", "a list of objects");
        } else if (depth >= kMaxObjectTreeDepth && !it->empty()) {
            Log::Warning(file + ": " + path + ": objects nest deeper than " +
                         std::to_string(kMaxObjectTreeDepth) + " levels; its children are left out");
        } else {
            for (const auto& childDescription : *it) {
                std::unique_ptr<GameObject> child = ReadObjectLevel(childDescription, file, path, depth + 1);
                // A child that gave null has already been logged, and its siblings are still read.
                if (child) object->AdoptChild(std::move(child));
            }
        }
    }
    return object;
}

}  // namespace

std::unique_ptr<GameObject> ReadObjectTree(const nlohmann::json& description, const std::string& file,
                                           const std::string& parentPath) {
    return ReadObjectLevel(description, file, parentPath, 1);
}

}  // namespace engine
