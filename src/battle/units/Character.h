#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

// The base of every fighting actor of a battle: the player's units, the monsters and the arrow towers.
// It binds the actor to its pooled scene object (which the pool owns; the actor only refers to it),
// caches the object's animator and that animator's parameter list, and sets the animator's bool flags.
// Actors live in shared ownership (the battle's lists), so delayed calls can hold them weakly.
class Character : public std::enable_shared_from_this<Character> {
public:
    using Parameters = std::vector<engine::AnimatorControllerParameter>;

    virtual ~Character() = default;

    void SetObj(engine::GameObject* obj) { mObj = engine::Ref<engine::GameObject>(obj); }
    engine::GameObject* GetObj() const { return mObj.Get(); }

    // Whether the parameter list cached at construction holds `paramterName`; the overload with a list
    // searches the cached list too.
    bool HasParamter(const std::string& paramterName) const;
    bool HasParamter(const Parameters& animatorControllerParameters, const std::string& paramterName) const;
    // Sets a bool flag of the cached animator when the cached list has it; trusts that list.
    void SetAnimtorParamter(const std::string& paramterName, bool value);
    // Every bool parameter of `animator` false. The list is refreshed from the animator first when it is
    // stale (another length than the animator's) or not given.
    static void ResetAnimatorBoolParamter(engine::Animator* animator,
                                          Parameters* animatorControllerParameters);
    // The bool parameter `paramterName` true and every other bool parameter false, with the same refresh.
    static void SetAnimatorBoolParamter(engine::Animator* animator, Parameters* animatorControllerParameters,
                                        const std::string& paramterName);

    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::Animator> CachedAnimator;
    Parameters AnimtorParameters;

protected:
    // Binds the actor to obj: caches the animator on obj's root and its parameter list.
    explicit Character(engine::GameObject* obj);
};
