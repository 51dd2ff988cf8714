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
class Monter;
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
    // Sorts monterBaseList the same way, then gives each monster the formation slot of its list index
    // (GameManager.monterPosList, as far as it reaches) and its index.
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
    // One ordinary monster of type 0 to 3 (another type is logged and makes nothing): on an elite level
    // some swords, shooters and mages take the model of a level 15 higher; it enters by the level type
    // (in front of the enemy base when it answers a call for help), the formation is laid out anew and
    // every monster takes the slot of its list index. It does not test whether the fight goes on.
    virtual void MoterCreateArmy(MonterArmyType armyType);
    // The enemy's purchase decision: the next entry of the level's attack list, the seconds until it
    // comes (InstansTime) and, when the budget allows and the level type buys at all, the purchase
    // (IsMonter). An entry of no monster type is logged with its level, skipped and buys nothing.
    virtual void MonterInstans();
    virtual engine::Vector3 GetPlayGuardPos() { return engine::Vector3::Zero(); }

    // A bomber with the archer's stats at the higher of the archer's level and the monster grade; it
    // shares the id of the last unit made. The position is not used.
    void CreateZhaDanRen(const engine::Vector3& pos);
    // The opening batch of a super-start battle: the rampage effect, and 1.5 s later 12 to 15 soldiers
    // by the unlocked army types; then the super start is over.
    void TrudgeInstans();
    // A monster's stats from its table row at the monster level of GetNewMonsterValue; the other
    // arguments are not used.
    void SetMonsterAttributeByID(Monter& monster, const ArmyInfo& armyInfo, float ranNumFloat,
                                 MonterArmyType armyType, int32_t LevelID);
    // The monster level (MonsterLevel) by the campaign level, and from it MonsterAttackNum, MonsterHp and
    // MonsterAttSpeed: level 1 up to campaign level 3 (a miner the player's miner level), a draw of 147
    // to 151 with a factor of 0.8 to 1.2 on each stat beyond MaxLevel, else the battle's monster level,
    // on eased level digits a fraction of the player's army level, for a miner at least 0.8 of it.
    void GetNewMonsterValue(const Monter& monster, const ArmyInfo& armyInfo);
    // The offset in front of the enemy base of a call-for-help monster.
    void RandomMonsterNumber();
    // Turns the enemy director's raid or strike request into its announcement (once per request).
    void MonsterQiXiCreatArmy();
    // 0: the raid warning, the camera locked and 1.5 s later Is_StartQixi; 2: Is_AttackRow 1.5 s later.
    void AttackQiXi(int32_t index);
    // The groups the camera launches: 2 or 3 raiders, 4 to 8 swords in an attack row, or 2 or 3 swords
    // at the headquarters; each starts where its template stands.
    void LaunchRaid();
    void LaunchStrike();
    void LaunchAttackTower();
    // A leader (big and elite) of type 0 to 2 behind the enemy lines that walks to endPos; nothing below
    // campaign level 4.
    void MonterLingTouCreatArmy(MonterArmyType armyType, const engine::Vector3& endPos);
    // The boss of type 0 to 2 with its table's stats at the campaign level, walking to endPos.
    void InstansBoss(BossType type, const engine::Vector3& endPos);
    // One bomb thrower with the shooter's row, entering as an ordinary monster.
    void InstansZhaDanren();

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

    // The monsters' formation laid out around (0, 0, guardZ), the list sorted, each monster on the slot of
    // its list index.
    void LayOutMonsters(float guardZ);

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
    // The monster level GetNewMonsterValue used last.
    float MonsterLevel = 0.0f;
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
    // An ordinary or super soldier while the fight is on: the template spawned, its stats given at its
    // spawn level (returned in `level`) and the formation laid out anew; null when nothing is spawned.
    std::shared_ptr<Play> SpawnSoldier(ArmyType armyType, bool big, float& level);
    // The player's formation laid out anew: the list sorted by type, each unit on its index's slot.
    void LayOutPlayers();
    // A spawn's unit level: the board's level of the row's type, +2 after a revive, else +2 to 4 under
    // the super start from level 16 on.
    float SpawnLevel(const ArmyInfo& row) const;
    void GiveStats(Play& unit, const ArmyInfo& row, float level, float moveSpeed, int32_t weight, bool big);

    // A monster of the template on a pooled copy with its behaviour, appended to monterBaseList (and
    // jinyingList when big); null when the template or the behaviour is missing.
    std::shared_ptr<Monter> SpawnMonster(const engine::GameObject* model, MonterArmyType type, int32_t id,
                                         float scale);
    // A group of swords for the camera's surprise attacks; raid and tuxi set the flags.
    void LaunchSwords(int32_t count, bool raid, bool tuxi);
    // Attack-list entries logged as holding no monster type, for the level they were logged on.
    std::vector<int32_t> loggedBadEntries_;
    int32_t loggedBadLevel_ = -1;

    // Builds the barricades of one row into resistBaseList and appends its slots to `slots`; returns
    // how many it built.
    int32_t BuildFenceRow(engine::GameObject* row, std::vector<engine::Vector3>& slots);
    const engine::GameObject* TowerTemplate(const std::string& name);
};
