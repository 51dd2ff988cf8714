/*
 * Sets an animator's boolean parameters by walking a copy of its parameter list. The constructor
 * takes the copy that HasParamter and SetAnimtorParamter rely on, while the two methods that are
 * handed an animator bring the caller's list up to date or read a temporary one.
 */
#include "battle/units/Character.h"

#include <algorithm>

using namespace engine;

namespace {

// The list to walk: the animator's current one when the given list is missing or stale; null when the
// animator has no parameters to read and no list was given.
const Character::Parameters* FreshList(Animator* animator, Character::Parameters* given,
                                       Character::Parameters& scratch) {
    const Character::Parameters& current = animator->Parameters();
    if (given != nullptr) {
        // Staleness is judged by length alone; a list of equal length is used as given.
        if (given->size() != current.size()) *given = current;
        return given;
    }
    if (current.empty()) return nullptr;
    // The returned pointer refers to the caller's scratch list, which must live as long as the
    // walk.
    scratch = current;
    return &scratch;
}

}  // namespace

Character::Character(GameObject* obj) : mObj(obj) {
    // Without an object or an animator the list stays empty, so every later name lookup fails and
    // nothing is set.
    if (obj == nullptr) return;
    if (Animator* animator = obj->GetComponent<Animator>()) {
        CachedAnimator = Ref<Animator>(animator);
        AnimtorParameters = animator->Parameters();
    }
}

bool Character::HasParamter(const std::string& paramterName) const {
    return std::any_of(AnimtorParameters.begin(), AnimtorParameters.end(),
                       [&](const AnimatorControllerParameter& p) { return p.name == paramterName; });
}

bool Character::HasParamter(const Parameters& /*animatorControllerParameters*/,
                            const std::string& paramterName) const {
    // The list passed in is ignored; the answer comes from the copy made at construction.
    return HasParamter(paramterName);
}

void Character::SetAnimtorParamter(const std::string& paramterName, bool value) {
    // Only the name is checked, not the type, so the caller has to name a bool parameter.
    if (!HasParamter(paramterName) || !CachedAnimator) return;
    CachedAnimator->SetBool(paramterName, value);
}

void Character::ResetAnimatorBoolParamter(Animator* animator, Parameters* animatorControllerParameters) {
    if (animator == nullptr) return;
    Parameters scratch;
    const Parameters* list = FreshList(animator, animatorControllerParameters, scratch);
    if (list == nullptr) return;
    for (const AnimatorControllerParameter& p : *list) {
        if (p.type == AnimatorParameterType::Bool) animator->SetBool(p.name, false);
    }
}

void Character::SetAnimatorBoolParamter(Animator* animator, Parameters* animatorControllerParameters,
                                        const std::string& paramterName) {
    if (animator == nullptr) return;
    Parameters scratch;
    const Parameters* list = FreshList(animator, animatorControllerParameters, scratch);
    if (list == nullptr) return;
    for (const AnimatorControllerParameter& p : *list) {
        // One pass both clears and sets, leaving on only the named bool. A name that matches no
        // bool therefore switches all of them off.
        if (p.type == AnimatorParameterType::Bool) animator->SetBool(p.name, p.name == paramterName);
    }
}
