#pragma once

namespace engine {

// The anim module's component types for scene and prefab files: Animator, AudioSource, AudioListener.
void RegisterAnimComponents();

// The anim module's asset types for bundles: "controller" (AnimatorController), "curve" (CurveAsset),
// "material" (Material) and "audio" (AudioClip: a sound file, a ".json" synthesis description, or an
// entry that carries the description itself: {"name", "type": "audio", "wave", "pitch", "length"}).
void RegisterAnimAssetLoaders();

}  // namespace engine
