/*
 * Chooses the language, loads its table into dict and answers lookups for texts and pictures. InIt
 * takes the language set for this run first, then the stored choice, then the system's language,
 * and Load replaces the whole table. A switch by the player goes through OnclickChinaEnglish,
 * which stores the choice, runs InIt again, raises the flag that labels poll and has the task and
 * icon data updated.
 */
#include "framework/LocalizationManager.h"

#include "battle/interface/GameIconArmyManager.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationComponents.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/TaskManager.h"

using namespace engine;

std::map<std::string, std::string> LocalizationManager::ParseTable(const std::string& text) {
    std::map<std::string, std::string> table;
    for (std::string& line : Split(text, '\n')) {
        // Tables written with CR LF line ends would otherwise keep a CR at the end of every value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested after the CR is removed, so a blank line in a CR LF table is skipped without a
        // warning.
        if (line.empty()) continue;
        // The value ends at a second '=', if any.
        std::vector<std::string> fields = Split(line, '=');
        if (fields.size() < 2) {
            Log::Warning("language table: line without '=' skipped: " + line);
            continue;
        }
        const std::string& key = fields[0];
        if (!table.emplace(key, std::move(fields[1])).second)
            Log::Warning("language table: repeated key '" + key + "'; first kept");
    }
    return table;
}

void LocalizationManager::Load(UseLanguage language) {
    const std::string path = language == UseLanguage::Chinese ? "language/Chinese" : "language/English";
    std::string why;
    const std::optional<std::string> text = Resources::LoadText(path, &why);
    if (!text) Log::Warning("language table '" + path + "' cannot be read (" + why + "); texts stay empty");
    auto asset = std::make_shared<TextAsset>(language == UseLanguage::Chinese ? "Chinese" : "English",
                                             text.value_or(""));
    CurrentLanguage = asset;
    (language == UseLanguage::Chinese ? Chinese : English) = asset;
    useLanguage = language;
    // Replaced even when the file could not be read: the language still changes, and lookups give
    // empty texts instead of those of the previous language.
    dict = ParseTable(asset->Text());
    if (text && dict.empty()) Log::Warning("language table '" + path + "' holds no texts; texts stay empty");
}

void LocalizationManager::InIt() {
    if (runLanguage) {
        Load(*runLanguage);
        return;
    }
    if (PlayerPrefs::HasKey("UseLanguage")) {
        Load(PlayerPrefs::GetInt("UseLanguage") == 0 ? UseLanguage::Chinese : UseLanguage::English);
        return;
    }
    const SystemLanguage system = Application::SystemLanguage();
    if (system == SystemLanguage::Chinese || system == SystemLanguage::ChineseSimplified ||
        system == SystemLanguage::ChineseTraditional) {
        // The system's language is stored on first use, so a later change of it no longer has an
        // effect here.
        PlayerPrefs::SetInt("UseLanguage", 0);
        Load(UseLanguage::Chinese);
    } else {
        PlayerPrefs::SetInt("UseLanguage", 1);
        Load(UseLanguage::English);
    }
}

std::string LocalizationManager::GetValue(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? std::string() : it->second;
}

void LocalizationManager::OnclickChinaEnglish(UseLanguage language) {
    // The player's own choice ends the run's language and is stored even when the run already shows it.
    const bool runChosen = runLanguage.has_value();
    // Cleared before InIt, which would otherwise load the run's language again.
    runLanguage.reset();
    // If the run shows English while 0 is stored and the player picks English, the language is
    // unchanged but runChosen is true, so 1 is stored. Without that test InIt would read the 0 and
    // load Chinese.
    if (language != useLanguage || runChosen)
        PlayerPrefs::SetInt("UseLanguage", language == UseLanguage::English ? 1 : 0);
    InIt();
    // Raised once the new table is in dict, so labels that see the flag read the new texts.
    IsUpadeLanguage = true;
    ChangeConfig();
}

void LocalizationManager::ChangeConfig() {
    TaskManager* tasks = TaskManager::m_Instance();
    if (tasks->IsMerItem) {
        if (auto* panel = ABUIManagerDepend::m_Instance()->GetUI<KUI_TaskPanel>("KUI_TaskPanel"))
            panel->merItemEnter();
    }
    GameIconArmyManager::m_Instance()->ChangeIconArmyConfig();
    tasks->ChangeTaskConfig();
}

std::shared_ptr<Sprite> LocalizationManager::chinaEnglishGame(const std::string& key) {
    // The object is searched for by name only while the reference is empty; a failed search is
    // repeated on the next call.
    if (!manageGame) {
        if (GameObject* go = GameObject::Find("ResourceManager"))
            manageGame = Ref<ResourceManager>(go->GetComponent<ResourceManager>());
    }
    ResourceManager* resources = manageGame.Get();
    const std::optional<int32_t> index = ParseInt(key);
    if (resources == nullptr || !index || *index < 0) return nullptr;
    const auto& list = IsChinese() ? resources->ChineseSpriteList : resources->EnglishSpriteList;
    // Key "3" gives the fourth sprite of the current language's list. A key that is no number,
    // negative or past the end gives null, as does an entry whose sprite was not found at load.
    return static_cast<size_t>(*index) < list.size() ? list[static_cast<size_t>(*index)] : nullptr;
}
