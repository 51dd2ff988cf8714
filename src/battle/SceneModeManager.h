#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "framework/BaseManager.h"

namespace engine {
class PrefabAsset;
}  // namespace engine

// The battlefield's four scene sets: which set a level belongs to, loading a set's bundles and
// registering its six templates (scene, both barricade rows, headquarters, enemy base, oil field),
// the set's scene as the home backdrop, entering a set for a battle, and the oil fields. Every template
// gets one instance, made on first need below "GameModelRoot" and kept for the run; sets that share a
// template share its instance.
class SceneModeManager : public BaseManager<SceneModeManager> {
public:
    // The columns of a set's row.
    enum Column : int32_t {
        kScene = 0,
        kObsMonster = 1,
        kObsArmy = 2,
        kTowerArmy = 3,
        kTowerMonster = 4,
        kOilfield = 5,
    };
    using SetNames = std::array<std::string, 6>;
    using Oilfields = std::array<engine::Ref<engine::GameObject>, 4>;

    // The scene-set index of a player level (1 and more): ten levels per set, the sets in a cycle.
    int32_t GetSceneId(int32_t level) const;
    // At start-up: loads and registers the set of the player's level; stores its id under "CurModeId"
    // when that key is missing.
    void LoadSceneMode();
    // Loads the bundles of set `id` and registers its templates.
    void LoadOnceMode(int32_t id);
    // Registers the templates of set `id`; a name already registered keeps its first template, one the
    // bundle lacks is logged and registered as empty.
    void InitMode(int32_t id);
    // Shows the scene of set `sceneID` as the home backdrop (campaign mode only).
    void ChangeHallScene(int32_t sceneID);
    // Enters set `sceneId` for a battle: only its scene stays shown; the structures wait hidden.
    void ChangeGameScene(int32_t sceneId);
    void ShowObject(const std::string& name, bool IsShow);
    void HideObject(const std::string& name);
    void HideScene();
    void HideAllHallObject();

    int32_t GetCurShowSceneID() const { return mCurShowSceneID; }
    engine::GameObject* GetCurShowTowerMonster() const { return mCurShowTowerMonster.Get(); }
    engine::GameObject* GetCurShowTowerArmy() const { return mCurShowTowerArmy.Get(); }
    // The entered set's barricade rows, made active first.
    engine::GameObject* GetCurShowObsMonster() const;
    engine::GameObject* GetCurShowObsArmy() const;
    // Makes the entered set's four oil-field copies once.
    void UpdateOilfield();
    Oilfields* Getoilfield();
    // The instance made of template `name`, or null.
    engine::GameObject* Instance(const std::string& name) const;

    int32_t mMaxSceneCount = 4;
    int32_t mChangeSceneByLevel = 10;
    std::array<SetNames, 4> mSceneNameList{{
        {"scene0", "new_zhalan_monster", "new_zhalan_army", "scene0_tower_army", "scene0_tower_monster",
         "scene0_oilfield"},
        {"scene2", "new_zhalan_monster", "new_zhalan_army", "scene1_tower_army", "scene1_tower_monster",
         "scene2_oilfield"},
        {"scene3", "new_zhalan_monster", "new_zhalan_army", "scene3_tower_army", "scene3_tower_monster",
         "scene3_oilfield"},
        {"scene1", "new_zhalan_monster", "new_zhalan_army", "scene1_tower_army", "scene1_tower_monster",
         "scene1_oilfield"},
    }};
    std::string path = "single/prefab/";
    std::map<std::string, std::shared_ptr<engine::PrefabAsset>> mSceneModeInfoDictionary;
    std::map<std::string, engine::Ref<engine::GameObject>> mSceneModeDictionary;
    engine::Ref<engine::Transform> GameModeRoot;
    int32_t mCurShowSceneID = -1;
    engine::Ref<engine::GameObject> mCurShowSceneMode;
    engine::Ref<engine::GameObject> mCurShowTowerMonster;
    engine::Ref<engine::GameObject> mCurShowTowerArmy;
    engine::Ref<engine::GameObject> mCurShowObsMonster;
    engine::Ref<engine::GameObject> mCurShowObsArmy;
    Oilfields scene0_oilfield;
    Oilfields scene1_oilfield;
    Oilfields scene2_oilfield;
    Oilfields scene3_oilfield;

    static constexpr const char* kRootName = "GameModelRoot";
    static constexpr const char* kCurModeIdKey = "CurModeId";

private:
    // An id outside the table, logged and replaced by 0.
    int32_t CheckedId(int32_t id, const char* caller) const;
    void LoadBundles(int32_t id);
    // The oil-field array named after the template of set `id`.
    Oilfields* OilfieldsOf(int32_t id);
};
