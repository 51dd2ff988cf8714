/*
 * Binds scene objects to the current language. Labels and pictures fetch their content from
 * LocalizationManager by key, once in Start and again in Update while its IsUpadeLanguage flag is
 * set. The drop-down sends the player's choice to that manager, which raises the flag; the sprite
 * lists loaded here are what the manager picks pictures from.
 */
#include "framework/LocalizationComponents.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"

using namespace engine;

namespace {

std::vector<std::shared_ptr<Sprite>> ResolveSprites(const std::vector<std::string>& names,
                                                    const LoadContext& context) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const std::string& name : names) {
        std::shared_ptr<Sprite> sprite = ABManagerDepend::m_Instance()->ResolveSprite(name);
        if (!sprite)
            Log::Warning(context.file + ": " + context.objectPath + ": sprite '" + name + "' not found");
        // A sprite that is not found is still added, as null, because keys are positions: with the
        // second of three names missing, key 2 still means the third.
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace

void ResourceManager::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    std::vector<std::string> names;
    if (ReadField(fields, "ChineseSpriteList", names, context))
        ChineseSpriteList = ResolveSprites(names, context);
    if (ReadField(fields, "EnglishSpriteList", names, context))
        EnglishSpriteList = ResolveSprites(names, context);
}

void LocalizitionText::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "key", key, context);
}

void LocalizitionText::OnEnable() {
    // The first refresh is left to Start. On a later enable this picks up a language switch made
    // while the label was off, when the flag may no longer be set.
    if (IsStarted()) Refresh();
}

void LocalizitionText::Update() {
    if (LocalizationManager::m_Instance()->IsUpadeLanguage) Refresh();
}

void LocalizitionText::Refresh() {
    if (Text* text = GetComponent<Text>()) text->SetText(LocalizationManager::m_Instance()->GetValue(key));
}

void LocalizitionImage::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "key", key, context);
}

void LocalizitionImage::Update() {
    if (LocalizationManager::m_Instance()->IsUpadeLanguage) Refresh();
}

void LocalizitionImage::Refresh() {
    // A key that is not a valid position yields a null sprite, which is passed on to the image.
    if (Image* image = GetComponent<Image>())
        image->SetSprite(LocalizationManager::m_Instance()->chinaEnglishGame(key));
}

void DropDownManager::Start() {
    GameObject* switcher = GameObject::Find("Switchlanguage");
    Dropdown* dropdown = switcher != nullptr ? switcher->GetComponent<Dropdown>() : nullptr;
    if (dropdown == nullptr) {
        Log::Warning("DropDownManager: no drop-down 'Switchlanguage'");
        return;
    }
    // The callback captures this, so the connection is kept as a member of the component.
    changed_ = dropdown->onValueChanged.Add([this](int32_t value) { OnValueChanged(value); });
    // Set without notifying, so showing the current language is not taken for a choice by the
    // player and stored.
    dropdown->SetValueWithoutNotify(LocalizationManager::m_Instance()->IsChinese() ? 0 : 1);
}

void DropDownManager::OnValueChanged(int32_t value) {
    if (value == 1) {
        Log::Info("English");
        LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
    } else if (value == 0) {
        Log::Info("Chinese");
        LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::Chinese);
    }
}
