#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "framework/BaseManager.h"

// The icon sprites of the emoji text by name, filled by the battle interface from the emoji atlas
// before the first bubble shows. A name nobody registered shows the sprite "em1", which the atlas must
// hold.
class EmojiSpriteManger : public BaseManager<EmojiSpriteManger> {
public:
    bool Init(const ParamArray& pParas) override { return BaseManager<EmojiSpriteManger>::Init(pParas); }

    // The first sprite entered under a name wins; null sprites are not entered.
    void AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite);
    // Enters every sprite of the loaded bundle under its own name; nothing when it is not loaded.
    void AddSprite(const std::string& assetBundleKeyPath);
    // The sprite of that name, else "em1" (null, logged, when even that one is missing).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) const;

    std::map<std::string, std::shared_ptr<engine::Sprite>> mSpriteDic;
};
