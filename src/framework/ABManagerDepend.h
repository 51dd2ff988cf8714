#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/AssetbBundleDependPacket.h"
#include "framework/BaseManager.h"

// The one loader of content bundles: it reads the dependency manifest at start-up, loads a bundle with
// everything it depends on, indexes every asset of a loaded bundle by name, counts references per
// bundle, honours a lock that keeps a bundle loaded, and unloads a bundle when its last reference goes.
class ABManagerDepend : public BaseManager<ABManagerDepend> {
public:
    static inline const std::string MulAssetBundleRootPath = "multi/";
    static inline const std::string SingleAssetBundleRootPath = "single/";

    bool Init(const ParamArray& pParas) override;
    int32_t AssetBundleNum() const { return static_cast<int32_t>(mABDictionary.size()); }

    // Loads by name (idempotent: a loaded key gains no reference); returns the key, also on failure.
    std::string LoadAssetBundle(const std::string& path, bool isMulAssetbundle, bool isLock);
    // Loads by key, or adds one reference when it is loaded already.
    void LoadAssetBundleWithKeyPath(const std::string& keyPath, bool isLock);
    engine::Routine AsyncLoadAssetBundle(std::string path, bool isMulAssetbundle, bool isLock);
    engine::Routine AsyncLoadAssetBundleWithKeyPath(std::string keyPath, bool isLock);
    void SetLock(const std::string& keyPath, bool isLock);

    const std::map<std::string, std::shared_ptr<engine::Asset>>* GetAllResources(
        const std::string& AssetBundleName, bool isMul) const;
    std::optional<std::vector<std::shared_ptr<engine::Sprite>>> GetSprites(const std::string& keyPath) const;
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& keyPath, const std::string& ResourceName) const {
        auto it = mABDictionary.find(keyPath);
        return it == mABDictionary.end() ? nullptr : it->second->GetResource<T>(ResourceName);
    }
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& AssetBundleName, const std::string& ResourceName,
                                   bool isMul) const {
        return GetResource<T>(KeyOf(AssetBundleName, isMul), ResourceName);
    }

    bool Realease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance);
    bool RealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance);
    void ForceRealease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance);
    void ForceRealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance);

    // The manifest's full dependency list of a key (direct and indirect), in the manifest's order.
    std::vector<std::string> GetAllDependencies(const std::string& keyPath) const;
    bool IsLoaded(const std::string& keyPath) const { return mABDictionary.count(keyPath) != 0; }
    const AssetbBundleDependPacket* Packet(const std::string& keyPath) const;

    // Resolves "key:asset" (or an asset of the bundle being loaded) to a sprite: how prefabs name pictures.
    std::shared_ptr<engine::Sprite> ResolveSprite(const std::string& reference) const;

    static std::string KeyOf(const std::string& name, bool isMul) {
        return (isMul ? MulAssetBundleRootPath : SingleAssetBundleRootPath) + name;
    }

    std::map<std::string, std::unique_ptr<AssetbBundleDependPacket>> mABDictionary;
    // Bundle key -> its full dependency list, from the manifest bundle "StreamingAssets".
    std::map<std::string, std::vector<std::string>> manifest;

private:
    // Loads a key that is not loaded yet; `holdDependencies` is false for a dependency loaded inside
    // another bundle's walk (that bundle holds the references).
    bool LoadNew(const std::string& keyPath, bool isLock, bool holdDependencies);
    void ReleaseDependencies(const std::string& keyPath, bool isRealeaseInstance);
};
