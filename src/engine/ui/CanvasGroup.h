#pragma once

#include "engine/core/Mathf.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"

namespace engine {

class GameObject;

// Settings shared by a whole UI subtree: an alpha that multiplies every graphic below, whether the
// selectables below can be used, and whether the graphics below are hit by pointer raycasts. Groups
// nest (alphas multiply, flags combine) unless a group ignores its parents.
class CanvasGroup : public Script {
    LANEKEEP_COMPONENT(CanvasGroup)

public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    ComponentRoles Roles() const override { return Script::Roles() | RoleBit(ComponentRole::CanvasGroup); }

    // The canvas traversal bakes these into what it hands out: a change counts as a scene change.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { Set(alpha_, Mathf::Clamp01(alpha)); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { Set(interactable_, value); }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { Set(blocksRaycasts_, value); }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { Set(ignoreParentGroups_, value); }

    // What the enabled groups on this object and above it say, as the canvases apply them.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* object);
    // Folds the enabled groups of one object into what its parent's groups gave.
    static Effect Combine(const Effect& parent, const GameObject& object);

    // "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    template <class T>
    static void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SceneRevision::Bump();
    }

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
