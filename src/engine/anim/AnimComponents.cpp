/*
 * Ties the animation and audio types to the content system: two functions enter component types
 * and asset loaders into registries under fixed text names. Each loader turns an AssetLoadContext
 * into a list of assets, and an empty list stands for failure. Audio has three routes, chosen by
 * the entry's file name: no file, a JSON description, or a sound file.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNesting.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

// Wraps a loader's single result in the list that loaders return. A null asset gives an empty
// list, so no null element is passed on.
std::vector<std::shared_ptr<Asset>> One(std::shared_ptr<Asset> asset) {
    std::vector<std::shared_ptr<Asset>> list;
    if (asset) list.push_back(std::move(asset));
    return list;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::shared_ptr<Asset>> LoadAudio(const AssetLoadContext& c) {
    if (c.info->file.empty()) {
        if (c.info->entry.contains("wave")) {
            return One(AudioClip::FromJson(c.info->name, c.info->entry, c.folder + "/bundle.json"));
        }
        Log::Warning(c.folder + "/bundle.json: audio asset '" + c.info->name +
                     "' needs a \"file\" or a synthesis description (\"wave\", \"pitch\", \"length\")");
        return {};
    }
    // The suffix test is case-sensitive: "beep.json" is read as a description, "beep.JSON" goes to
    // LoadFile.
    if (!EndsWith(c.info->file, ".json")) return One(AudioClip::LoadFile(c.info->name, c.FilePath()));
    const std::optional<std::string> text = ContentRoot::ReadText(c.FilePath());
    if (!text) {
        Log::Warning(c.FilePath() + ": sound description is missing");
        return {};
    }
    // Checked on the raw text, before the parser has to build the nested document.
    if (!CheckJsonNesting(*text, c.FilePath())) return {};
    // With exceptions turned off, bad input comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(c.FilePath() + ": sound description is not valid JSON");
        return {};
    }
    return One(AudioClip::FromJson(c.info->name, doc, c.FilePath()));
}

}  // namespace

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

void RegisterAnimAssetLoaders() {
    AssetLoaders::Register("controller", [](const AssetLoadContext& c) {
        return One(AnimatorController::Load(c.info->name, c.FilePath()));
    });
    AssetLoaders::Register(
        "curve", [](const AssetLoadContext& c) { return One(CurveAsset::Load(c.info->name, c.FilePath())); });
    AssetLoaders::Register("material", [](const AssetLoadContext& c) {
        return One(Material::Load(c.info->name, c.FilePath()));
    });
    AssetLoaders::Register("audio", LoadAudio);
}

}  // namespace engine
