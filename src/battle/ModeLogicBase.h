#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

class ArmyInfo;
class FieldBase;
class MonterBase;
class Play;
class MonterGuardTower;
class PlayBase;
class PlayGuardTower;
class ResistBase;

// The state of a running battle and the base of the battle mode. The controller makes the one mode at
// start-up and keeps it for the run, so every field outlives a battle; the battle start resets what it
// must. The mode owns both live unit lists (kept in ascending army-type order), both bases and the
// barricades; everything else refers to them weakly.
class ModeLogicBase : public std::enable_shared_from_this<ModeLogicBase> {
public:
    using ObjectArray = ModeLogicManager::ObjectArray;

    ModeLogicBase();
    virtual ~ModeLogicBase();
    ModeLogicBase(const ModeLogicBase&) = delete;
    ModeLogicBase& operator=(const ModeLogicBase&) = delete;

    // The 21 virtual operations, in slot order.
    // The start analytics.
    virtual void StartGame(const ObjectArray& paras);
    // The end analytics.
    virtual void EndGame(const ObjectArray& paras);
    virtual void ExitGame(const ObjectArray& /*paras*/) {}
    virtual void PauseGame(const ObjectArray& /*paras*/) {}
    virtual void ResumeGame(const ObjectArray& /*paras*/) {}
    virtual void ReliveGame(const ObjectArray& /*paras*/) {}
    // Marks the coming start as a restart.
    virtual void ResetGame(const ObjectArray& paras);
    virtual void Update(float /*SecTime*/) {}
    virtual void Destroy() {}
    virtual void UpdateUiLevel() {}
    // Sorts playBaseList by army type; exchanged units swap their end positions and charge.
    virtual void PlayBaseListShort();
    virtual void MonterBaseListShort();
    virtual void NextLevel() {}
    virtual void ChangeArmyState(ArmyStateType /*armyStateType*/) {}
    virtual void cleanGame() {}
    virtual void PlayendlessLevel() {}
    // An ordinary soldier of army type 0 to 3, while the fight is on: its stats from the unit table at
    // the board's army level (raised after a revive or by the super start), the formation laid out
    // anew, placed behind the headquarters or, under the super start or the guided opening, in its slot.
    virtual void CreateArmy(ArmyType armyType, bool IsStart);
    // A super soldier (sword, archer or mage): the big model, five times the stats, no population.
    virtual void CreateOurBigArmy(ArmyType armyType, bool isTouch);
    // The monster spawner; not built yet, so it logs and makes nothing.
    virtual void MoterCreateArmy(MonterArmyType armyType);
    // The enemy's purchase decision; buys nothing so far.
    virtual void MonterInstans() {}
    virtual engine::Vector3 GetPlayGuardPos() { return engine::Vector3::Zero(); }

    // A bomber with the archer's stats at the higher of the archer's level and the monster grade; it
    // shares the id of the last unit made. The position is not used.
    void CreateZhaDanRen(const engine::Vector3& pos);
    // The opening batch of a super-start battle: the rampage effect, and 1.5 s later 12 to 15 soldiers
    // by the unlocked army types; then the super start is over.
    void TrudgeInstans();
    // The monster spawners that the battle tick calls. Until they are built they make nothing: the raid
    // check turns no request into a raid, and no leader or boss is spawned.
    void MonsterQiXiCreatArmy() {}
    void MonterLingTouCreatArmy(MonterArmyType /*armyType*/, const engine::Vector3& /*endPos*/) {}
    void InstansBoss(BossType /*type*/, const engine::Vector3& /*endPos*/) {}

    // The arrow-tower template names from the chosen tower skin (0 to 8); clears IsReset.
    void InitName();
    // The arrow-tower templates, looked up on every call in their own bundles (loaded on demand).
    const engine::GameObject* jianTa();
    const engine::GameObject* jianTaMonter();
    MonterGuardTower* GetMonterGuard() const { return monsterTower.get(); }
    PlayGuardTower* GetPlayGuardTower() const { return playTower.get(); }

    // The battlefield's structures, built at a battle start in this order.
    void CreateEnemyCrystal();
    void ShowEnemyCrystal();
    void CreateEnemyFence();
    void startPlayJianTa();
    void startMonterJianTa();

    // Counts over the live lists; miners are army type 3 on both sides.
    int32_t MonterAttackNum() const;
    int32_t GetMonterPeoductNum() const;
    int32_t GetMonterAttackNum() const;
    int32_t GetAllMonterAttackNum() const;
    int32_t GetPlayerAttackNum() const;
    int32_t PlayAttackNum() const;
    int32_t PlayAttackAllNum() const;
    int32_t GetArmyCount(ArmyType type) const;
    // The population of recruit slot uiid (0 miner, 1 sword, 2 archer, 3 mage); 0 outside 0 to 3.
    int32_t GetArmyCountById(int32_t uiid) const;

    bool IsEnemyBackDeath() const;
    bool IsQixiDeath() const;
    std::vector<MonterArmyType> ShowFailedHint();
    void playIsNodown();

    // The break-move order of each side: clears the random-retreat flag of some or all fighters.
    void PlayBreakMove();
    void MonterBreakMove();

    engine::Ref<engine::GameObject> jidiPanrt;
    engine::Ref<engine::GameObject> jidiPanrt1;
    std::vector<std::shared_ptr<PlayBase>> playBaseList;
    std::vector<std::shared_ptr<MonterBase>> monterBaseList;
    int32_t jingYingNum = 0;
    int32_t InstansJingYingNum = 0;
    // The player's barricades still standing, as the enemy director's weak-defence test reads it.
    int32_t zhaLanNum = 0;
    std::array<engine::Vector3, 3> jingYinv3;
    std::vector<std::weak_ptr<MonterBase>> jinyingList;
    engine::Ref<engine::GameObject> Content;
    std::vector<std::shared_ptr<FieldBase>> fieldList;
    std::vector<std::shared_ptr<ResistBase>> resistBaseList;
    int32_t modeLogicPlayId = 0;
    std::shared_ptr<MonterGuardTower> monsterTower;
    std::shared_ptr<PlayGuardTower> playTower;
    bool IsMonter = false;
    int32_t randomNum = 0;
    float InstansTime = 2.0f;
    int32_t leveTypeNext = 0;
    bool IsInstansEnmy = true;
    int32_t monterDeadNum = 0;
    float SoldierMoveSpeed = 6.0f;
    float SoldierAttackSpeed = 0.3f;
    int32_t InstansKuanBingNum = 0;
    int32_t InstansMonterKuangbingNum = 0;
    bool Is_levelTime = false;
    std::vector<engine::Vector3> oilFieldPos;
    int32_t MaxLevel = 490;
    int32_t MnterCreatHaveCount = 0;
    bool playIs_zao = false;
    bool monterIs_zao = false;
    std::array<engine::Vector3, 2> playjiantaPos{{{2.2f, 0.0f, 26.0f}, {-2.2f, 0.0f, 26.0f}}};
    std::array<engine::Vector3, 2> monterjiantaPos{{{2.2f, 0.0f, 63.0f}, {-2.2f, 0.0f, 63.0f}}};
    bool Ismonter_blood = false;
    bool Isplay_bloofd = false;
    bool Is_NoDown = false;
    float playMax = 38.0f;
    std::string mAranyTowerName;
    std::string mMonsterTowerName;
    bool IsReset = false;
    std::string _play_id;
    bool IsJingYing = false;
    float MonsterAttackNum = 0.0f;
    float MonsterHp = 0.0f;
    float MonsterAttSpeed = 0.0f;
    std::vector<MonterArmyType> mCurMonsterTypesList;
    float RandomMonsterPostionX = 0.0f;
    float RandomMonsterPostionZ = 0.0f;

    // The highest arrow-tower skin index.
    static constexpr int32_t kMaxTowerSkin = 8;

private:
    // A unit of the template on a pooled copy, appended to playBaseList; null when the template is
    // missing. advanceId gives the unit a new running id.
    std::shared_ptr<Play> SpawnUnit(const engine::GameObject* model, ArmyType armyType, float scale,
                                    bool advanceId);
    // The player's formation laid out anew: the list sorted by type, each unit on its index's slot.
    void LayOutPlayers();
    // A spawn's unit level: the board's level of the row's type, +2 after a revive, else +2 to 4 under
    // the super start from level 16 on.
    float SpawnLevel(const ArmyInfo& row) const;
    void GiveStats(Play& unit, const ArmyInfo& row, float level, float moveSpeed, int32_t weight, bool big);

    // Builds the barricades of one row into resistBaseList and appends its slots to `slots`; returns
    // how many it built.
    int32_t BuildFenceRow(engine::GameObject* row, std::vector<engine::Vector3>& slots);
    const engine::GameObject* TowerTemplate(const std::string& name);
};
