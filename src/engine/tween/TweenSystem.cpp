#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

TweenSystem& TweenSystem::Instance() {
    static TweenSystem system;
    return system;
}

void TweenSystem::Advance() {
    Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::Step(double scaledSeconds, double unscaledSeconds) {
    inPass_ = true;
    // Index loop: a callback may add tweens (they wait in pending_) or release or kill any tween, so
    // entries are only marked dead during the pass and swept after it.
    for (size_t i = 0; i < running_.size(); ++i) {
        const std::shared_ptr<Tween> tween = running_[i];
        if (!tween || !tween->IsAlive()) continue;
        tween->Advance(tween->IsUnscaled() ? unscaledSeconds : scaledSeconds);
    }
    inPass_ = false;
    Sweep();
}

void TweenSystem::Sweep() {
    // One pass: the live tweens close up in their order, the ended ones move to ended_.
    auto kept = running_.begin();
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (*it && (*it)->IsAlive()) {
            if (kept != it) *kept = std::move(*it);
            ++kept;
        } else if (*it) {
            ended_.push_back(std::move(*it));
        }
    }
    running_.erase(kept, running_.end());
    // Letting go of a tween's callbacks may destroy what they captured, and a destructor may start a
    // tween: those wait in pending_ like the ones started during the pass.
    inPass_ = true;
    for (std::shared_ptr<Tween>& tween : ended_)
        Tween::Recycle(std::move(tween));
    ended_.clear();
    inPass_ = false;
    running_.insert(running_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    (inPass_ ? pending_ : running_).push_back(std::move(tween));
}

void TweenSystem::Release(const std::shared_ptr<Tween>& tween) {
    for (auto* list : {&running_, &pending_}) {
        for (std::shared_ptr<Tween>& entry : *list) {
            if (entry == tween) entry.reset();
        }
    }
    if (!inPass_) std::erase(running_, nullptr);
    std::erase(pending_, nullptr);
}

void TweenSystem::KillAll() {
    for (const std::shared_ptr<Tween>& tween : running_) {
        if (tween) tween->Kill(false);
    }
    pending_.clear();
    if (!inPass_) Sweep();
}

size_t TweenSystem::ActiveCount() const {
    size_t count = pending_.size();
    for (const std::shared_ptr<Tween>& tween : running_) {
        if (tween && tween->IsAlive()) ++count;
    }
    return count;
}

void InstallTweens() {
    World::Current().Attach(FrameStage::Tweens, &TweenSystem::Instance());
}

}  // namespace engine
