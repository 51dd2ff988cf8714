/*
 * Looks up an attack's template by name among the loaded assets, loads its bundle on a miss and
 * tries once more, returning null if that fails too.
 */
#include "battle/units/UnitPrefab.h"

#include <set>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

std::shared_ptr<PrefabAsset> FindUnitPrefab(const std::string& name) {
    static std::set<std::string> reported;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const std::string key = "single/prefab/" + name;
    std::shared_ptr<PrefabAsset> found = loader->GetResource<PrefabAsset>(key, name);
    if (!found) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        found = loader->GetResource<PrefabAsset>(key, name);
    }
    // The name is recorded just on failure, so a later successful lookup is unaffected.
    if (!found && reported.insert(name).second)
        Log::Error("Unit attack: the content has no template '" + name + "' (" + key +
                   "); that attack is skipped");
    return found;
}
