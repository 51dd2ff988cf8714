#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "battle/ModeLogicBase.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {
class PrefabAsset;
}  // namespace engine

struct SpeArmy;

// The one battle mode (`nomalType`): the battle's course on top of the mode state. The battle start sets
// the field up by level type; the tick runs every structure, unit, tower and rule once per frame; pause
// and resume freeze and wake the units; the relive brings the headquarters back behind a 10 s shield
// and schedules the enemy's counter-attack; the restart, the end and the exit clear the field.
class ModeLogic_1 : public ModeLogicBase {
public:
    ModeLogic_1() = default;

    void StartGame(const ObjectArray& paras) override;
    void EndGame(const ObjectArray& paras) override;
    void ExitGame(const ObjectArray& paras) override;
    void PauseGame(const ObjectArray& paras) override;
    void ResumeGame(const ObjectArray& paras) override;
    void ReliveGame(const ObjectArray& paras) override;
    void ResetGame(const ObjectArray& paras) override;
    void Update(float SecTime) override;
    void ChangeArmyState(ArmyStateType armyStateType) override {
        ModeLogicBase::ChangeArmyState(armyStateType);
    }
    // The headquarters' HP text point, where the player's floating numbers start.
    engine::Vector3 GetPlayGuardPos() override;

    // Seconds the bought monster has waited.
    float addTime = 0.0f;
    // Seconds since the headquarters' and the enemy base's last gold tick.
    float playGoldTime = 0.0f;
    float monterGoldTime = 0.0f;
    // The relive shield runs, and for how long it has.
    bool IsRelive = false;
    float reliveTime = 0.0f;
    // The 15 s after a relive: no bought monster and no special army is spawned.
    bool isReliveWait = false;
    // Game time of the battle start.
    float startTime = 0.0f;
    // The enemy's first move is still due.
    bool StartAttack = true;
    // The delayed call that starts the counter-attack schedule after a relive.
    int32_t Diex = 0;
    // The portal marker, the second portal marker and the red line: made once, kept for the run.
    engine::Ref<engine::GameObject> BlackHolePanrt;
    engine::Ref<engine::GameObject> HeiDong1;
    engine::Ref<engine::GameObject> TipHongxin;
    // The entered scene set's four ore-field objects.
    std::array<engine::Ref<engine::GameObject>, 4> oilFieldEnemy;
    // Is_NoDown of the previous tick.
    bool Is_lastIsNodown = false;
    // The special-army cursor: seconds towards the next one, its index and its row (null past the end).
    float speTime = 0.0f;
    int32_t mCurCreateSpeIndex = 0;
    std::shared_ptr<SpeArmy> mCurCreateSpeArmy;
    // The G test key's formation counter.
    int32_t typeNUm = 0;

    // Ore in every field of a battle.
    static constexpr int32_t kFieldOre = 100000;
    // The relive shield's and the relive wait's lengths.
    static constexpr float kReliveShield = 10.0f;
    static constexpr float kReliveWait = 15.0f;

private:
    // The test keys: K 1000 gold and speed 3, Q speed 1, G the enemy's next formation.
    void TestShortcuts();
    void CreateHeiDong();
    // The four end fields on the scene set's ore-field objects, or the fourteen middle fields.
    void OnlineStart();
    void OnlineMineStart();
    void AttackTypeJudge();
    void Level1Monster();
    void Level2Monster();
    void Level3Monster();
    // Every entry of the level's wave list.
    void WaveMonsters();
    void NextBattleBonus();
    void CreateOreSoldier(float SecTime);
    void CreateEnemySoldier(float SecTime);
    void MonsterPacing(float SecTime);
    void GoldTicks(float SecTime);
    void ReliveShield(float SecTime);
    void IsMonterBreakFlase();
    void monterArmyTypeCut();
    void FirstBlood();
    void UpdateCreateSpeArmy(float SecTime);
    // The counter-attack after a relive, 5 s in.
    void ReliveCounterAttack();
    // Returns every active child of the scene object `name` to its pool.
    static void ReturnChildren(const char* name);
    void ShowMarkers(bool portal, bool secondPortal, bool redLine);
    void HideBarricadeRows();
    // Every unit's object back to its pool, moved to z and deactivated; both lists emptied.
    void ReturnUnits(float playerZ, float monsterZ);
    // A template of its own bundle, kept once found.
    struct TemplateSlot {
        std::shared_ptr<engine::PrefabAsset> prefab;
        bool looked = false;
    };
    // The template `name` of its own bundle, loaded on demand; null (logged the first time) when missing.
    const engine::GameObject* Template(const char* name, TemplateSlot& slot);

    TemplateSlot heiDongPrefab_, heiDong2Prefab_, hongXinPrefab_, oilFieldPrefab_;
    // A missing scroll content is logged once per run.
    bool contentMissingLogged_ = false;
};
