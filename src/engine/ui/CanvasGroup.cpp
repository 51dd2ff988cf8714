/*
 * Works out the alpha, interactability and raycast blocking that canvas groups give an object.
 * Combine folds one object's groups into its parent's effect, which suits a walk down the tree;
 * EffectOn does the whole walk for a single object.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/UiFields.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& parent, const GameObject& object) {
    Effect effect = parent;
    for (const Component* component : object.ComponentsWithRole(ComponentRole::CanvasGroup)) {
        const auto* group = static_cast<const CanvasGroup*>(component);
        if (!group->Enabled()) continue;
        if (group->ignoreParentGroups_) {
            // Replaces everything gathered so far, including earlier groups on the same object.
            effect = Effect{group->alpha_, group->interactable_, group->blocksRaycasts_};
        } else {
            // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while one false flag is enough to
            // switch the others off.
            effect.alpha *= group->alpha_;
            effect.interactable = effect.interactable && group->interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
        }
    }
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = object != nullptr ? object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        chain.push_back(t->GetGameObject());
    Effect effect;
    // Folded from the root down because a group that ignores its parents makes the order matter. A
    // null object keeps the default effect.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        effect = Combine(effect, **it);
    return effect;
}

void CanvasGroup::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    if (ReadField(fields, "alpha", alpha_, context)) alpha_ = Mathf::Clamp01(alpha_);
    ReadField(fields, "interactable", interactable_, context);
    ReadField(fields, "blocksRaycasts", blocksRaycasts_, context);
    ReadField(fields, "ignoreParentGroups", ignoreParentGroups_, context);
}

}  // namespace engine
