#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class Animator;

// Advances every enabled animator on an active object once a frame, in the Animators stage (after the
// routines, before the tweens), by the frame's scaled time (or unscaled, per animator) times its speed.
// Animators join when enabled and leave when disabled; one enabled during the pass starts next frame.
class AnimatorSystem final : public FrameSystem {
public:
    static AnimatorSystem& Instance();

    void Advance() override;
    // Animators that are enabled now.
    size_t AnimatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Compact();

    std::vector<Ref<Animator>> animators_;  // in enable order; a disabled one leaves a hole until compaction
    size_t holes_ = 0;
    std::vector<Ref<Animator>> batch_;  // the pass's snapshot, kept to reuse its memory
};

// Attaches the animator system to the world's Animators stage.
void InstallAnimation();

}  // namespace engine
