/*
 * Keeps sprites in a map by name, entered singly or from a loaded bundle, and answers lookups from
 * it. The map shares ownership, so an entered sprite lives at least as long as its entry.
 */
#include "framework/EmojiSpriteManger.h"

#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"

namespace {

constexpr const char* kFallbackSprite = "em1";

}  // namespace

void EmojiSpriteManger::AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
    if (sprite == nullptr) return;
    // Because emplace leaves an existing entry alone, a bundle entered later cannot replace a
    // sprite already shown under the same name.
    mSpriteDic.emplace(name, std::move(sprite));
}

void EmojiSpriteManger::AddSprite(const std::string& assetBundleKeyPath) {
    auto sprites = ABManagerDepend::m_Instance()->GetSprites(assetBundleKeyPath);
    if (!sprites) return;
    for (const std::shared_ptr<engine::Sprite>& sprite : *sprites) {
        if (sprite != nullptr) AddSprite(sprite->Name(), sprite);
    }
}

std::shared_ptr<engine::Sprite> EmojiSpriteManger::GetSprite(const std::string& name) const {
    if (auto it = mSpriteDic.find(name); it != mSpriteDic.end()) return it->second;
    // Searching with find adds no entry for an unknown name, so a sprite entered later under it is
    // still accepted.
    if (auto it = mSpriteDic.find(kFallbackSprite); it != mSpriteDic.end()) return it->second;
    engine::Log::Warning("EmojiSpriteManger: no sprite \"" + name + "\" and no fallback \"em1\"");
    return nullptr;
}
