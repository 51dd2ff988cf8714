#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "framework/Single.h"

enum class UseLanguage : int32_t { English = 0, Chinese = 1 };

class ResourceManager;

// The game's language: the language asked for on the command line, else the stored choice, else the
// device language. It loads that language's text table ("language/Chinese" or "language/English"),
// answers texts by key and switches at the player's request. The preference "UseLanguage" stores 0 for
// Chinese and 1 for English (the opposite of the enumeration).
class LocalizationManager : public Single<LocalizationManager> {
public:
    void InIt();
    // The current table's text for a key; empty when the key is missing.
    std::string GetValue(const std::string& key) const;
    void OnclickChinaEnglish(UseLanguage language);
    void ChangeConfig();
    // The language-dependent picture at position `key` of the scene's ResourceManager lists.
    std::shared_ptr<engine::Sprite> chinaEnglishGame(const std::string& key);
    bool IsChinese() const { return useLanguage == UseLanguage::Chinese; }

    // Reads a table text: one "key=value" a line (LF separated; a CR before it is not kept).
    static std::map<std::string, std::string> ParseTable(const std::string& text);

    std::shared_ptr<engine::TextAsset> Chinese;
    std::shared_ptr<engine::TextAsset> English;
    std::shared_ptr<engine::TextAsset> CurrentLanguage;
    UseLanguage useLanguage = UseLanguage::English;
    // Set by the first switch of the run: from then on every localised label refreshes each frame.
    bool IsUpadeLanguage = false;
    std::map<std::string, std::string> dict;
    engine::Ref<ResourceManager> manageGame;

    // The language of this run when the command line names one (--language): it wins over the stored
    // choice without replacing it, until the player switches language in the game.
    static inline std::optional<UseLanguage> runLanguage;

private:
    void Load(UseLanguage language);
};
