#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"

// The language-dependent pictures of the scene, addressed by position; both lists have the same order.
class ResourceManager : public engine::Script {
    LANEKEEP_COMPONENT(ResourceManager)

public:
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    std::vector<std::shared_ptr<engine::Sprite>> ChineseSpriteList;
    std::vector<std::shared_ptr<engine::Sprite>> EnglishSpriteList;
};

// A fixed label bound to a language-table key; it refreshes itself after a language switch.
class LocalizitionText : public engine::Script {
    LANEKEEP_COMPONENT(LocalizitionText)

public:
    void Start() override { Refresh(); }
    void OnEnable() override;
    void Update() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;
    void Refresh();

    std::string key;
};

// A language-dependent picture: `key` is the decimal position in the ResourceManager lists.
class LocalizitionImage : public engine::Script {
    LANEKEEP_COMPONENT(LocalizitionImage)

public:
    void Start() override { Refresh(); }
    void Update() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;
    void Refresh();

    std::string key;
};

// The language drop-down of the settings: entry 0 is Chinese, 1 English.
class DropDownManager : public engine::Script {
    LANEKEEP_COMPONENT(DropDownManager)

public:
    void Start() override;
    void OnValueChanged(int32_t value);

private:
    engine::ScopedConnection changed_;
};
