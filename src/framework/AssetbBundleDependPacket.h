#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/render/Texture.h"

// The record of one loaded bundle: its handle, its assets by (unique) name, a reference count and a lock.
class AssetbBundleDependPacket {
public:
    AssetbBundleDependPacket(std::string name, std::shared_ptr<engine::AssetBundle> bundle);

    void SetLock(bool value) { isLock = value; }
    void AddRefCount(int32_t count) { refCount += count; }
    // Lowers the count; unloads the bundle (with its templates when asked) and returns true once the
    // count is at or below zero and the record is not locked.
    bool Realease(bool isRealeaseInstance);

    // Asset names are made unique in the bundle's order: a second asset named X is "Xsp", a third
    // "Xsp_sp", and so on.
    const std::map<std::string, std::shared_ptr<engine::Asset>>& GetAllResource() const {
        return mResourcesList;
    }
    // Every asset whose exact type is a sprite, in the table's order.
    std::vector<std::shared_ptr<engine::Sprite>> GetSprites() const;
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& ObjectName) const {
        auto it = mResourcesList.find(ObjectName);
        return it == mResourcesList.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    bool isLock = false;
    std::string mName;
    std::shared_ptr<engine::AssetBundle> mAssetBundle;
    std::map<std::string, std::shared_ptr<engine::Asset>> mResourcesList;
    int32_t refCount = 1;
    // Whether this record holds one reference on each bundle of its dependency list (it does unless it
    // was itself loaded as a dependency of another bundle, which then holds them).
    bool holdsDependencies = true;
};
