#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/MessageArg.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class Script;

// An object of a scene: a name, a tag, a layer, an active flag, a transform and components.
// It owns its components (the transform first) and its children, in sibling order. A scene owns its
// root objects; a template (prefab asset) belongs to no scene, never wakes and is only copied.
class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates an object that belongs to no scene (a template); its owner keeps the pointer.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    explicit GameObject(std::string name);
    ~GameObject() override;

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    bool IsTemplate() const { return scene_ == nullptr; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t Layer() const { return layer_; }
    void SetLayer(int32_t layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Activating wakes and enables the scripts of the subtree that become active; deactivating disables
    // them and stops their routines.
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }
    // How many times a pool has handed this object out; each spawn raises it (PoolUse). A copy starts
    // at 0.
    uint32_t UseCount() const { return useCount_; }
    void RaiseUseCount() { ++useCount_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_base_of_v<Transform, T>) {
            return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
        } else {
            return static_cast<T*>(AddComponent(std::make_unique<T>()));
        }
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Replaces the plain transform by a subclass (a rect transform), keeping local values and children.
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The components that have `role`, in the order they were added (see ComponentRole).
    const std::vector<Component*>& ComponentsWithRole(ComponentRole role) const {
        return byRole_[static_cast<size_t>(role)];
    }

    // Calls the operation `name` on every script of this object (when it is active); BroadcastMessage
    // also on every active descendant. Returns whether any script had it.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});
    bool BroadcastMessage(std::string_view name, const MessageArg& arg = {});

    // The first active object with that name, or at that '/'-separated path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Appends a detached object (a template being built) as the last child of this template.
    void AdoptChild(std::unique_ptr<GameObject> child);

    // A deep copy of this object, its components and children, belonging to no scene yet.
    std::unique_ptr<GameObject> CloneTree(RefRemap& remap) const;

protected:
    void DestroyNow() override;
    void MarkDestroyPending() override;

private:
    // The component as a T, or null. A final class has no subclasses, so comparing the exact type
    // tells the same as the cast and costs far less (lookups of agents and the like run every frame).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return c != nullptr && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class World;
    friend class Component;
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);

    static void WakeAndEnable(Script& script);
    static void DisableInWorld(Script& script);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        for (const auto& child : children_)
            child->CollectInChildren<T>(found, includeInactive);
    }

    // Runs Awake/OnEnable on the subtree's scripts that are now active (after a tree was built,
    // attached or activated).
    void Activate();
    void Deactivate();
    void SetSceneRecursive(Scene* scene);
    void RemoveComponent(Component* component);
    // After this object was attached to a parent: the scene changed, and the canvas pass must find what
    // waits in the subtree (see RectTransform).
    void NoteAttached();
    void AddToRoleLists(Component* component);
    void RemoveFromRoleLists(const Component* component);
    // Takes this object out of its parent's children or its scene's roots and hands over ownership.
    std::unique_ptr<GameObject> Detach();

    std::vector<std::unique_ptr<Component>> components_;
    std::array<std::vector<Component*>, static_cast<size_t>(ComponentRole::Count)> byRole_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    uint32_t useCount_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
};

// Makes a copy of a template or a scene object; the copy is named "<name>(Clone)" and wakes at once when
// active. With a parent, `worldPositionStays` false keeps the template's local values under the parent.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Component::GetComponent() const {
    return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
