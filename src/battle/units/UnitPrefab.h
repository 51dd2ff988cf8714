#pragma once

#include <memory>
#include <string>

namespace engine {
class PrefabAsset;
}  // namespace engine

// The object template `name` of a unit's attack (a shot, a wave, a bomb) from the bundle
// "single/prefab/" + name, loading that bundle when the asset is not there yet. Null when the content
// lacks it; each missing name is logged once, so the attack that needs it is skipped quietly after that.
std::shared_ptr<engine::PrefabAsset> FindUnitPrefab(const std::string& name);
