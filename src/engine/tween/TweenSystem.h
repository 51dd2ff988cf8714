#pragma once

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// Owns every running tween and advances them once a frame at FrameStage::Tweens, each by scaled or
// unscaled frame time as it asks. Tweens started during the pass (from callbacks) run from next frame.
// Ended tweens are swept after the pass and recycled (Tween::Recycle).
class TweenSystem : public FrameSystem {
public:
    static TweenSystem& Instance();

    void Advance() override;
    // One pass with explicit frame times (tests and benchmarks; Advance reads them from Time).
    void Step(double scaledSeconds, double unscaledSeconds);

    void Add(std::shared_ptr<Tween> tween);
    // Hands a tween over to another owner (a sequence); it no longer runs on its own.
    void Release(const std::shared_ptr<Tween>& tween);
    // Ends every tween without completing it.
    void KillAll();
    size_t ActiveCount() const;

private:
    // Moves the ended tweens out and gives them back to their pools.
    void Sweep();

    std::vector<std::shared_ptr<Tween>> running_;
    std::vector<std::shared_ptr<Tween>> ended_;    // being recycled by Sweep
    std::vector<std::shared_ptr<Tween>> pending_;  // added during a pass
    bool inPass_ = false;
};

// Attaches the tween system to the current world at FrameStage::Tweens.
void InstallTweens();

}  // namespace engine
