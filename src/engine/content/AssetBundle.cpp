#include "engine/content/AssetBundle.h"

#include "engine/content/ContentRoot.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& keyPath) {
    const std::string folder = ContentRoot::Resolve("assets/" + keyPath);
    if (folder.empty()) return nullptr;
    const std::string manifest = "assets/" + keyPath + "/bundle.json";
    const std::optional<std::string> text = ContentRoot::ReadText(manifest);
    if (!text) {
        Log::Warning(manifest + ": bundle not found");
        return nullptr;
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto list = doc.is_object() ? doc.find("assets") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        Log::Warning(manifest + ": expects {\"assets\": [{\"name\", \"type\", \"file\"}, ...]}");
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->keyPath_ = keyPath;
    bundle->folder_ = "assets/" + keyPath;
    for (const auto& entry : *list) {
        AssetInfo info;
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            info.name = entry["name"].get<std::string>();
            info.type = entry.value("type", "");
            info.file = entry.value("file", "");
            bundle->assets_.push_back(std::move(info));
        } else {
            Log::Warning(manifest + ": an asset entry needs a \"name\"; skipped");
        }
    }
    return bundle;
}

const AssetInfo* AssetBundle::Find(std::string_view name) const {
    for (const AssetInfo& a : assets_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

std::string AssetBundle::FilePath(const AssetInfo& info) const {
    return folder_ + "/" + info.file;
}

const GameObject* AssetBundle::LoadPrefab(std::string_view name) {
    if (unloaded_) return nullptr;
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second.get();
    const AssetInfo* info = Find(name);
    if (info == nullptr || info->type != "prefab") return nullptr;
    const std::string file = FilePath(*info);
    const std::optional<std::string> text = ContentRoot::ReadText(file);
    if (!text) {
        Log::Warning(file + ": prefab file is missing");
        return nullptr;
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(file + ": prefab is not valid JSON");
        return nullptr;
    }
    std::unique_ptr<GameObject> tree = ReadObjectTree(doc, file);
    if (!tree) return nullptr;
    const GameObject* raw = tree.get();
    prefabs_.emplace(std::string(name), std::move(tree));
    return raw;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) {
    if (unloaded_) return std::nullopt;
    const AssetInfo* info = Find(name);
    if (info == nullptr) return std::nullopt;
    return ContentRoot::ReadText(FilePath(*info));
}

const nlohmann::json* AssetBundle::LoadData(std::string_view name) {
    if (unloaded_) return nullptr;
    if (auto it = data_.find(name); it != data_.end()) return &it->second;
    const AssetInfo* info = Find(name);
    if (info == nullptr) return nullptr;
    const std::string file = FilePath(*info);
    const std::optional<std::string> text = ContentRoot::ReadText(file);
    if (!text) {
        Log::Warning(file + ": data file is missing");
        return nullptr;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(file + ": data is not valid JSON");
        return nullptr;
    }
    return &data_.emplace(std::string(name), std::move(doc)).first->second;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    unloaded_ = true;
    if (unloadAllLoadedObjects) prefabs_.clear();
    data_.clear();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    for (const char* ext : {".txt", ".json", ".csv", ""}) {
        const std::string file = "resources/" + std::string(path) + ext;
        if (ContentRoot::Exists(file)) return ContentRoot::ReadText(file);
    }
    return std::nullopt;
}

}  // namespace engine
