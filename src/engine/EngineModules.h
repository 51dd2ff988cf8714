#pragma once

#include <memory>
#include <string>

#include "engine/content/AssetBundle.h"

namespace engine {

// Wires every module of the engine into the current world: component types for scene and prefab files,
// asset loaders for bundles, the frame systems (event system, physics, animators, tweens, frame renderer,
// world sprites and particles), the animator's "alpha" and "color" properties, and resolution of sprites and
// animator controllers that a prefab names plainly (in the bundle being loaded). A game installs its own
// resolvers on top when its files name assets in other ways.
void InstallModules();

// The asset called `name` in the bundle being loaded, or null outside a load.
template <class T>
std::shared_ptr<T> FindInLoadingBundle(const std::string& name) {
    const AssetBundle* loading = AssetBundle::Loading();
    return loading != nullptr ? loading->Find<T>(name) : nullptr;
}

}  // namespace engine
