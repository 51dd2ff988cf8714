#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Instance() {
    // Never destroyed, like the world: animators still alive at exit must find it.
    static AnimatorSystem* system = new AnimatorSystem();
    return *system;
}

void AnimatorSystem::Add(Animator* animator) {
    if (animator->systemIndex_ >= 0) return;
    animator->systemIndex_ = static_cast<int32_t>(animators_.size());
    animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    const int32_t index = animator->systemIndex_;
    animator->systemIndex_ = -1;
    if (index < 0 || static_cast<size_t>(index) >= animators_.size()) return;
    Ref<Animator>& slot = animators_[static_cast<size_t>(index)];
    if (slot.GetHandle() != animator->GetHandle()) return;
    slot.Reset();
    ++holes_;
}

void AnimatorSystem::Compact() {
    size_t out = 0;
    for (const Ref<Animator>& ref : animators_) {
        Animator* animator = ref.Get();
        if (animator == nullptr || animator->systemIndex_ < 0) continue;
        animator->systemIndex_ = static_cast<int32_t>(out);
        animators_[out++] = ref;
    }
    animators_.resize(out);
    holes_ = 0;
}

void AnimatorSystem::Advance() {
    if (holes_ > 0) Compact();
    batch_ = animators_;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    for (const Ref<Animator>& ref : batch_) {
        Animator* animator = ref.Get();
        if (animator == nullptr || !animator->IsActiveAndEnabled()) continue;
        animator->Update(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
}

void InstallAnimation() {
    World::Current().Attach(FrameStage::Animators, &AnimatorSystem::Instance());
}

}  // namespace engine
