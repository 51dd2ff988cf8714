/*
 * Turns a bundle folder into a list of shared assets by running one loader per manifest entry,
 * chosen by the entry's type from a table that other modules can extend. LoadFromFile records
 * every entry first, then runs the loaders in manifest order and appends what each returns. While
 * they run, the bundle is published through Loading(), so code called by a loader can look up
 * assets already loaded. A failed entry normally costs only its own assets, whereas a bad manifest
 * yields no bundle. Resources reads plain text files separately, without a bundle.
 */
#include "engine/content/AssetBundle.h"

#include <algorithm>

#include "engine/content/ContentRoot.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNesting.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::map<std::string, AssetLoaders::Loader, std::less<>>& LoaderTable();

// Returns a reference to the pointer itself, so LoadFromFile can both set and restore it.
const AssetBundle*& CurrentlyLoading() {
    static const AssetBundle* bundle = nullptr;
    return bundle;
}

// A null asset becomes an empty list, so a failed decode adds nothing to the bundle instead of a
// null entry that Find would dereference.
std::vector<std::shared_ptr<Asset>> One(std::shared_ptr<Asset> asset) {
    std::vector<std::shared_ptr<Asset>> list;
    if (asset) list.push_back(std::move(asset));
    return list;
}

std::vector<std::shared_ptr<Asset>> LoadTextAsset(const AssetLoadContext& c) {
    const std::optional<std::string> text = ContentRoot::ReadText(c.FilePath());
    if (!text) {
        Log::Warning(c.FilePath() + ": text asset file is missing");
        return {};
    }
    return One(std::make_shared<TextAsset>(c.info->name, *text));
}

std::vector<std::shared_ptr<Asset>> LoadDataAsset(const AssetLoadContext& c) {
    const std::optional<std::string> text = ContentRoot::ReadText(c.FilePath());
    if (!text) {
        Log::Warning(c.FilePath() + ": data asset file is missing");
        return {};
    }
    // The nesting check runs before the parser, so text it rejects is never parsed.
    if (!CheckJsonNesting(*text, c.FilePath())) return {};
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before use.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(c.FilePath() + ": data asset is not valid JSON");
        return {};
    }
    return One(std::make_shared<DataAsset>(c.info->name, std::move(doc)));
}

std::vector<std::shared_ptr<Asset>> LoadPrefabAsset(const AssetLoadContext& c) {
    const std::optional<std::string> text = ContentRoot::ReadText(c.FilePath());
    if (!text) {
        Log::Warning(c.FilePath() + ": prefab file is missing");
        return {};
    }
    if (!CheckJsonNesting(*text, c.FilePath())) return {};
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(c.FilePath() + ": prefab is not valid JSON");
        return {};
    }
    // This runs while the bundle is still filling: a lookup through AssetBundle::Loading() finds
    // assets from earlier entries but not from later ones.
    std::unique_ptr<GameObject> root = ReadObjectTree(doc, c.FilePath());
    if (!root) return {};
    return One(std::make_shared<PrefabAsset>(c.info->name, std::move(root)));
}

std::shared_ptr<Texture2D> DecodeImage(const AssetLoadContext& c) {
    if (!ImageCodec::CanDecode()) {
        Log::Warning(c.FilePath() + ": no image decoder in this build");
        return nullptr;
    }
    auto texture = ImageCodec::Decode(ContentRoot::Resolve(c.FilePath()), c.info->name);
    if (!texture) Log::Warning(c.FilePath() + ": not a readable image");
    return texture;
}

std::vector<std::shared_ptr<Asset>> LoadTextureAsset(const AssetLoadContext& c) {
    return One(DecodeImage(c));
}

// An image entry gives its texture and then its sprite under the same name; the bundle index names the
// sprite "<name>sp" because the texture came first.
std::vector<std::shared_ptr<Asset>> LoadSpriteAsset(const AssetLoadContext& c) {
    std::shared_ptr<Texture2D> texture = DecodeImage(c);
    if (!texture) return {};
    Vector4 border{};
    if (auto b = c.info->entry.find("border"); b != c.info->entry.end()) {
        // The size and every element are checked before conversion, so a malformed border costs
        // the sprite its border and not the whole entry.
        const bool numbers = b->is_array() && b->size() == 4 &&
                             std::all_of(b->begin(), b->end(), [](const auto& v) { return v.is_number(); });
        if (numbers) {
            border = Vector4{(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                             (*b)[3].get<float>()};
        } else {
            Log::Warning(c.FilePath() + ": sprite '" + c.info->name +
                         "': \"border\" expects four numbers [left, bottom, right, top]; no border");
        }
    }
    auto sprite = std::make_shared<Sprite>(
        c.info->name, texture,
        Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        Vector2{0.5f, 0.5f}, border);
    // The sprite shares ownership of the texture passed to it above. Both have the same name, so a
    // lookup tells them apart by the requested type.
    return {texture, sprite};
}

std::map<std::string, AssetLoaders::Loader, std::less<>>& LoaderTable() {
    // Being local to the function, the table is built on first use, so a Register call made during
    // static initialisation still finds the built-in loaders in place. The transparent comparator
    // lets Find search with a string_view without building a string.
    static std::map<std::string, AssetLoaders::Loader, std::less<>> table = {
        {"text", LoadTextAsset},     {"data", LoadDataAsset},       {"manifest", LoadDataAsset},
        {"prefab", LoadPrefabAsset}, {"texture", LoadTextureAsset}, {"sprite", LoadSpriteAsset},
    };
    return table;
}

}  // namespace

// Registering a type again replaces its loader, built-in ones included. It affects only entries
// looked up afterwards.
void AssetLoaders::Register(const std::string& type, Loader loader) {
    LoaderTable()[type] = std::move(loader);
}

// The pointer refers into the table. Map nodes do not move, so later registrations of other types
// leave it valid.
const AssetLoaders::Loader* AssetLoaders::Find(std::string_view type) {
    auto it = LoaderTable().find(type);
    return it == LoaderTable().end() ? nullptr : &it->second;
}

const AssetBundle* AssetBundle::Loading() {
    return CurrentlyLoading();
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& keyPath) {
    const std::string folder = "assets/" + keyPath;
    if (ContentRoot::Resolve(folder).empty()) return nullptr;
    const std::string manifest = folder + "/bundle.json";
    const std::optional<std::string> text = ContentRoot::ReadText(manifest);
    if (!text) return nullptr;
    if (!CheckJsonNesting(*text, manifest)) return nullptr;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // Members are searched only in an object; any other document gets end(), and the test below
    // stops before dereferencing it.
    auto list = doc.is_object() ? doc.find("assets") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        Log::Warning(manifest + ": expects {\"assets\": [{\"name\", \"type\", \"file\"}, ...]}");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->keyPath_ = keyPath;
    // All entries are stored before any loader runs. Each context holds a pointer into entries_,
    // which growth of the vector could invalidate, and loaders can already see the complete entry
    // list.
    for (const auto& entry : *list) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("type") || !entry["type"].is_string()) {
            Log::Warning(manifest + ": an asset entry needs a \"name\" and a \"type\"; skipped");
            continue;
        }
        AssetInfo info;
        info.name = entry["name"].get<std::string>();
        info.type = entry["type"].get<std::string>();
        info.file =
            entry.contains("file") && entry["file"].is_string() ? entry["file"].get<std::string>() : "";
        info.entry = entry;
        bundle->entries_.push_back(std::move(info));
    }
    // Saving the previous bundle lets a loader load another bundle: the inner call puts the outer
    // one back when it finishes.
    const AssetBundle* previous = CurrentlyLoading();
    CurrentlyLoading() = bundle.get();
    for (const AssetInfo& info : bundle->entries_) {
        const AssetLoaders::Loader* loader = AssetLoaders::Find(info.type);
        if (loader == nullptr) {
            Log::Warning(manifest + ": asset '" + info.name + "' has an unknown type '" + info.type + "'");
            continue;
        }
        AssetLoadContext context{keyPath, folder, &info};
        // A loader that meets a value of an unexpected shape loses that one asset, not the bundle.
        std::vector<std::shared_ptr<Asset>> loaded;
        // Only JSON exceptions are caught here. When one is thrown the assignment never happens,
        // so loaded stays empty and the loop below adds nothing.
        try {
            loaded = (*loader)(context);
        } catch (const nlohmann::json::exception& error) {
            Log::Warning(manifest + ": asset '" + info.name + "' (" + context.FilePath() +
                         ") has a value of the wrong type (" + error.what() + "); skipped");
        }
        for (auto& asset : loaded)
            bundle->assets_.push_back(std::move(asset));
    }
    CurrentlyLoading() = previous;
    return bundle;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
    if (auto text = Find<TextAsset>(name)) return text->Text();
    return std::nullopt;
}

// The pointer is borrowed from the prefab asset, so it lasts only while the bundle or another
// holder keeps that asset alive.
const GameObject* AssetBundle::LoadPrefab(std::string_view name) const {
    auto prefab = Find<PrefabAsset>(name);
    return prefab ? prefab->Template() : nullptr;
}

// With false only the flag changes and lookups keep working. With true the bundle releases its
// references, and an asset survives only if someone else still holds it.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    unloaded_ = true;
    if (unloadAllLoadedObjects) assets_.clear();
}

// The first candidate that exists decides the result: "language/Chinese" tries Chinese.txt before
// Chinese.json, and if the .txt exists but cannot be read, the .json is not tried. On success why
// is left untouched.
std::optional<std::string> Resources::LoadText(std::string_view path, std::string* why) {
    for (const char* ext : {".txt", ".json", ".csv", ""}) {
        const std::string file = "resources/" + std::string(path) + ext;
        if (!ContentRoot::Exists(file)) continue;
        std::string reason;
        std::optional<std::string> text = ContentRoot::ReadText(file, &reason);
        if (!text && why != nullptr) *why = file + ": " + reason;
        return text;
    }
    if (why != nullptr) *why = "no such resource";
    return std::nullopt;
}

}  // namespace engine
