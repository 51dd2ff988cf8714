#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// One entry of a bundle's bundle.json.
struct AssetInfo {
    std::string name;
    std::string
        type;  // "prefab", "text", "data", "sprite", "texture", "controller", "material", "curve", "audio"
    std::string file;
};

// A folder under content/assets named by its key path ("multi/kui_compoundpanel"), holding bundle.json
// ({"assets": [{"name": ..., "type": ..., "file": ...}, ...]}) and the asset files. Assets are read on
// first request and kept until the bundle is unloaded.
class AssetBundle {
public:
    // Null (logged with the file and the reason) when the bundle is missing or its bundle.json malformed.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& keyPath);

    const std::string& KeyPath() const { return keyPath_; }
    const std::vector<AssetInfo>& Assets() const { return assets_; }
    const AssetInfo* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    // The template of a prefab asset (belongs to the bundle; copy it with Instantiate). Null when absent.
    const GameObject* LoadPrefab(std::string_view name);
    std::optional<std::string> LoadText(std::string_view name);
    // A data record asset as JSON; null when absent or malformed (logged).
    const nlohmann::json* LoadData(std::string_view name);

    // Forgets the loaded assets; templates are destroyed when `unloadAllLoadedObjects` is set.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

private:
    std::string FilePath(const AssetInfo& info) const;

    std::string keyPath_;
    std::string folder_;
    std::vector<AssetInfo> assets_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prefabs_;
    std::map<std::string, nlohmann::json, std::less<>> data_;
    bool unloaded_ = false;
};

// Built-in resources by path below content/resources ("language/Chinese" finds language/Chinese.txt).
class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
