#pragma once

#include <cstddef>

#include "engine/core/EnabledList.h"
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
    size_t AnimatorCount() const { return animators_.Count(); }

private:
    friend class Animator;
    AnimatorSystem();
    void Add(Animator* animator);
    void Remove(Animator* animator);

    EnabledList<Animator> animators_;  // compacted before each pass
};

// Attaches the animator system to the world's Animators stage.
void InstallAnimation();

}  // namespace engine
