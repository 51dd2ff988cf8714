/*
 * Indexes a bundle's assets by unique name when the record is built, and unloads the bundle when
 * its last reference goes. A null bundle gives an empty record on which the calls here still work.
 */
#include "framework/AssetbBundleDependPacket.h"

#include <set>

AssetbBundleDependPacket::AssetbBundleDependPacket(std::string name,
                                                   std::shared_ptr<engine::AssetBundle> bundle)
    : mName(std::move(name)), mAssetBundle(std::move(bundle)) {
    if (!mAssetBundle) return;
    for (const auto& asset : mAssetBundle->AllAssets()) {
        std::string key = asset->Name();
        // With assets X, Xsp and X in that order, the last X first tries Xsp, finds it taken and
        // becomes Xsp_sp.
        if (mResourcesList.count(key) != 0) {
            key += "sp";
            while (mResourcesList.count(key) != 0)
                key += "_sp";
        }
        mResourcesList.emplace(key, asset);
    }
}

bool AssetbBundleDependPacket::Realease(bool isRealeaseInstance) {
    --refCount;
    // A locked record still gives up its reference here; the lock only holds back the unload.
    if (refCount > 0 || isLock) return false;
    if (mAssetBundle) mAssetBundle->Unload(isRealeaseInstance);
    return true;
}

std::vector<std::shared_ptr<engine::Sprite>> AssetbBundleDependPacket::GetSprites() const {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    if (!mAssetBundle) return sprites;
    // The table's order is the bundle's order of its entries.
    for (const auto& asset : mAssetBundle->AllAssets()) {
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset)) sprites.push_back(sprite);
    }
    return sprites;
}
