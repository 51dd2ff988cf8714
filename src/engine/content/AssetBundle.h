#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/scene/GameObject.h"

namespace engine {

// One entry of a bundle's bundle.json.
struct AssetInfo {
    std::string name;
    // "prefab", "text", "data", "sprite" (an image: gives a texture and then a sprite of the same name),
    // "shape" (a placeholder sprite drawn from its description), "texture", "controller", "material",
    // "curve", "audio", "manifest".
    std::string type;
    std::string file;
    nlohmann::json entry;  // the whole entry, for loaders that read more members (sprite borders, shapes)
};

// A prefab: an object tree that is only ever copied (Instantiate); it belongs to no scene and never wakes.
class PrefabAsset final : public Asset {
public:
    PrefabAsset(std::string name, std::unique_ptr<GameObject> root)
        : Asset(std::move(name)), root_(std::move(root)) {}
    const GameObject* Template() const { return root_.get(); }

private:
    std::unique_ptr<GameObject> root_;
};

// Where a loader finds what it reads: the bundle's folder below the content root, the entry, and the
// file name for messages.
struct AssetLoadContext {
    std::string bundleKey;
    std::string folder;  // relative to the content root, e.g. "assets/multi/normalaltas"
    const AssetInfo* info = nullptr;
    std::string FilePath() const { return folder + "/" + info->file; }
};

// Reads assets of one type. The engine registers "text", "data", "prefab", "texture" and "sprite";
// the modules that own the other types (shapes, controllers, materials, curves, audio) add theirs.
// A loader returns the assets the entry makes, in order (a sprite entry makes its texture and its sprite).
class AssetLoaders {
public:
    using Loader = std::function<std::vector<std::shared_ptr<Asset>>(const AssetLoadContext&)>;
    static void Register(const std::string& type, Loader loader);
    static const Loader* Find(std::string_view type);
};

// A folder under content/assets named by its key path ("multi/kui_compoundpanel"), holding bundle.json
// ({"assets": [{"name": ..., "type": ..., "file": ...}, ...]}) and the asset files. Loading a bundle
// reads every asset it lists, in order; one that cannot be read is logged with its file and left out.
class AssetBundle {
public:
    // Null (logged with the file and the reason) when the bundle is missing or its bundle.json malformed.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& keyPath);
    // The bundle being loaded right now, if any: prefabs resolve names of their own bundle through it.
    static const AssetBundle* Loading();

    const std::string& KeyPath() const { return keyPath_; }
    const std::vector<AssetInfo>& Entries() const { return entries_; }
    // Every asset, in the order the bundle lists them.
    const std::vector<std::shared_ptr<Asset>>& AllAssets() const { return assets_; }
    // The first asset of that name and type, or null.
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) const {
        for (const auto& a : assets_) {
            if (a->Name() != name) continue;
            if (auto typed = std::dynamic_pointer_cast<T>(a)) return typed;
        }
        return nullptr;
    }
    std::optional<std::string> LoadText(std::string_view name) const;
    const GameObject* LoadPrefab(std::string_view name) const;

    // Drops the bundle's own hold on its assets; templates and copies made from them stay with whoever
    // holds them, unless `unloadAllLoadedObjects` also destroys the templates.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

private:
    std::string keyPath_;
    std::vector<AssetInfo> entries_;
    std::vector<std::shared_ptr<Asset>> assets_;
    bool unloaded_ = false;
};

// Built-in resources by path below content/resources ("language/Chinese" finds language/Chinese.txt).
class Resources {
public:
    // The resource's text; nullopt when there is none or it cannot be read, with the reason in `why`.
    static std::optional<std::string> LoadText(std::string_view path, std::string* why = nullptr);
};

}  // namespace engine
