/*
 * Steps the listed animators once per frame, each by scaled or unscaled time, when the world runs
 * the stage that InstallAnimation attaches the single instance to.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Instance() {
    // Never destroyed, like the world: animators still alive at exit must find it.
    static AnimatorSystem* system = new AnimatorSystem();
    return *system;
}

AnimatorSystem::AnimatorSystem() : animators_(&Animator::systemIndex_) {}

void AnimatorSystem::Add(Animator* animator) {
    animators_.Add(*animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    animators_.Remove(*animator);
}

void AnimatorSystem::Advance() {
    animators_.Compact();
    // Both times are read before the pass, so every animator in it gets the same step.
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    animators_.ForEach([scaled, unscaled](Animator& animator) {
        // Being listed is not enough: an inactive animator is passed over and its time stands
        // still.
        if (!animator.IsActiveAndEnabled()) return;
        animator.Update(animator.UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    });
}

void InstallAnimation() {
    World::Current().Attach(FrameStage::Animators, &AnimatorSystem::Instance());
}

}  // namespace engine
