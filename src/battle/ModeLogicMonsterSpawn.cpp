// The battle mode's spawners of the monsters: the enemy's purchase decision, ordinary monsters, their
// stats by level, the surprise attacks that the camera launches, leaders, bosses and the bomb thrower.
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/enemies/MonterType1.h"
#include "battle/enemies/MonterType2.h"
#include "battle/enemies/MonterType3.h"
#include "battle/enemies/MonterType4.h"
#include "battle/enemies/MonterTypeBoss1.h"
#include "battle/enemies/MonterTypeBoss2.h"
#include "battle/enemies/MonterTypeBoss3.h"
#include "battle/enemies/MonterTypeZhaDan.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayGuardTower.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/BossInfo.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr float kMonsterScale = 1.3f;
constexpr float kBossScale = 1.0f;
// The purchase stops while this many monsters live or their population is above the cap.
constexpr size_t kMaxMonsters = 50;
// The test against this cap is strict: a population of 60 still lets the enemy buy and 61 stops
// it, while the count of monsters already stops it at 50 exactly.
constexpr int32_t kMaxPopulation = 60;
// Elites: one chance in ten, a model 15 levels higher, at most level 44.
constexpr int32_t kEliteDraw = 9;
constexpr int32_t kEliteLevelStep = 15;
constexpr int32_t kEliteMaxLevel = 44;
constexpr float kSpawnSideX = 1.5f;
// Depths from monterGuDingNum: ordinary monsters enter at 85 (held levels and leaders further back, at
// 90); bosses at an absolute 80.
constexpr float kEnterDepth = 85.0f;
constexpr float kEnterDepthBack = 90.0f;
constexpr Vector3 kBossEnter{0.0f, 0.0f, 80.0f};
// A wave level's formation stands 3 nearer the player.
constexpr float kWaveGuardShift = 3.0f;
constexpr int32_t kFirstLeaderLevel = 4;
constexpr float kAnnounceDelay = 1.5f;
// The monster level rules by campaign level.
constexpr int32_t kGentleLevels = 3;
// Past the last table level a monster's level is drawn from 147 to 151, both ends included,
// because the draw adds 1 to the upper bound.
constexpr int32_t kBeyondTableLevelFrom = 147;
constexpr int32_t kBeyondTableLevelTo = 151;
constexpr float kMinerLevelShare = 0.8f;
constexpr std::array<float, 5> kBeyondTableFactors{0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
constexpr std::array<float, 4> kEasedShares{0.7f, 0.75f, 0.8f, 0.85f};
constexpr std::array<float, 5> kCallOffsetX{-2.5f, 2.5f, -1.5f, 1.5f, 0.0f};
constexpr std::array<float, 3> kCallOffsetZ{-7.0f, -6.0f, -5.0f};

// The seconds a bought monster takes, in hundredths (both ends included), by campaign level.
struct PurchasePace {
    // The lowest campaign level the row serves. The row reaches up to the level before the
    // previous row's fromLevel, so 31 covers levels 31 to 50.
    int32_t fromLevel;
    int32_t from;
    int32_t to;
};
// The rows must stay in falling order of fromLevel, because the search takes the first one that
// the level reaches. Level 35 fails 51, passes 31 and gets 0.50 to 0.99 seconds. The last row
// accepts any level, so the search cannot come back empty.
constexpr std::array<PurchasePace, 5> kPurchasePace{
    {{51, 50, 149}, {31, 50, 99}, {20, 40, 49}, {3, 10, 49}, {std::numeric_limits<int32_t>::min(), 50, 99}}};

bool IsLevel(LevelAttackType type) {
    return LevelMessage::m_Instance()->mAttacktype == type;
}

// Defence, wave and boss levels: the monsters come from the back and the enemy buys nothing.
bool IsHeldLevel() {
    return IsLevel(LevelAttackType::LevelDefemd) || IsLevel(LevelAttackType::LevelAwave) ||
           IsLevel(LevelAttackType::LevelBoss);
}

// Tests the number behind the enum, so a raw entry of a level's attack list can be cast and
// checked here before it is used as a type.
bool IsOrdinary(MonterArmyType type) {
    return static_cast<int32_t>(type) >= 0 && type <= MonterArmyType::eArmyMill_4;
}

// Takes one entry with equal chance. Random::Range leaves out its upper bound for integers, so
// size() is the right limit and the last entry can be drawn. The array must not be empty.
template <class Array>
auto Pick(const Array& entries) {
    return entries[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(entries.size())))];
}

// The battle's monster grade cut to an integer.
int32_t Grade() {
    // The cast drops the fraction and does not round: 12.9 gives 12. GetNewMonsterValue works from
    // the uncut grade of GetMonsterGrader instead.
    return static_cast<int32_t>(LevelIncreNumManager::m_Instance()->MonsterGrade);
}

// Makes a new behaviour object at each call, so two monsters do not share one. A type without a
// case gives null, which SpawnMonster takes as a refusal to spawn.
std::shared_ptr<MonterType> MakeBehaviour(MonterArmyType type) {
    switch (type) {
        case MonterArmyType::eArmySword_1:
            return std::make_shared<MonterType1>();
        case MonterArmyType::eArmyShooter_2:
            return std::make_shared<MonterType2>();
        case MonterArmyType::eArmyMaster_3:
            return std::make_shared<MonterType3>();
        case MonterArmyType::eArmyMill_4:
            return std::make_shared<MonterType4>();
        case MonterArmyType::eArmyBoss_xingxing_6:
            return std::make_shared<MonterTypeBoss1>();
        case MonterArmyType::eArmyBoss_jianshi_7:
            return std::make_shared<MonterTypeBoss2>();
        case MonterArmyType::eArmyBoss_penghuo_8:
            return std::make_shared<MonterTypeBoss3>();
        case MonterArmyType::eArmyBoss_ZhaDanRen_9:
            return std::make_shared<MonterTypeZhaDan>();
        default:
            return nullptr;
    }
}

std::shared_ptr<ArmyInfo> MonsterRow(MonterArmyType type) {
    // A missing row is logged here, so the callers just return on null. They ask for the row
    // before they spawn, and a gap in the table therefore takes nothing from the pool.
    std::shared_ptr<ArmyInfo> row = ArmyManager::m_Instance()->GetMonterArmyInfo(static_cast<int32_t>(type));
    if (!row)
        Log::Error("ModeLogicBase: the monster table has no row for monster type " +
                   std::to_string(static_cast<int32_t>(type)));
    return row;
}

float EnemyDepth() {
    return GameManager::m_Instance()->monterGuDingNum;
}

float GuardLineZ() {
    // The enemy formation's line is held relative to monterGuDingNum, as the entry depths are, so
    // both move together when that number changes.
    const GameManager* game = GameManager::m_Instance();
    return game->monterGuardZ + game->monterGuDingNum;
}

}  // namespace

// The common path of ordinary monsters, swords, leaders, bosses and the bomb thrower. Behaviour
// and model are checked before the pool is asked, so a refused spawn changes no list. The monster
// returned is already in monterBaseList but has no position, stats or guards yet: the caller must
// set them.
std::shared_ptr<Monter> ModeLogicBase::SpawnMonster(const GameObject* model, MonterArmyType type, int32_t id,
                                                    float scale) {
    std::shared_ptr<MonterType> behaviour = MakeBehaviour(type);
    if (model == nullptr || !behaviour) return nullptr;
    GameObject* instance = PoolManager::Instance()->Spawn(model);
    if (instance == nullptr) return nullptr;
    auto monster = std::make_shared<Monter>(id, type, instance, std::move(behaviour), scale, false);
    monterBaseList.push_back(monster);
    // Is_big is read from the finished object. A big monster is then held by both lists, which
    // share the one object.
    if (monster->Is_big) jinyingList.push_back(monster);
    return monster;
}

void ModeLogicBase::LayOutMonsters(float guardZ) {
    // The formation is laid before MonterBaseListShort runs. MoterCreateArmy makes the same two
    // calls itself, because it sets the new monster's stats and guards between them.
    GameManager::m_Instance()->MonterChangeTheShape({0.0f, 0.0f, guardZ});
    MonterBaseListShort();
}

// Decides on the next monster but spawns nothing. The outcome is left in members: randomNum is the
// type, InstansTime the seconds it takes and IsMonter the sign that it has been paid for. A valid
// entry leaves leveTypeNext where it is; the cursor moves on here just for an entry that names no
// monster.
void ModeLogicBase::MonterInstans() {
    const LevelMessage* levels = LevelMessage::m_Instance();
    if (!IsInstansEnmy || levels->mAttackTypeList.empty() || monterBaseList.size() >= kMaxMonsters ||
        MnterCreatHaveCount > kMaxPopulation)
        return;
    const int32_t level = PlayerDate::mPlayLevel;
    const int32_t entries = static_cast<int32_t>(levels->mAttackTypeList.size());
    // The cursor may lie outside the list of the current level, for example when that list is
    // shorter than the one before, so it is brought back to 0 before it is used as an index.
    if (leveTypeNext < 0 || leveTypeNext >= entries) leveTypeNext = 0;
    randomNum = levels->GetLevelAtkTypeByIndex(leveTypeNext);
    // The range is tested first, so a number outside the ordinary types never reaches the table. A
    // valid type without a row ends up in the same branch as a bad number.
    const std::shared_ptr<ArmyInfo> row = IsOrdinary(static_cast<MonterArmyType>(randomNum))
                                              ? ArmyManager::m_Instance()->GetMonterArmyInfo(randomNum)
                                              : nullptr;
    if (!row) {
        // The entry names no monster: it is passed over, and told once per level.
        if (loggedBadLevel_ != level) {
            // The remembered entries belong to one level. On a new level they are cleared, so that
            // the same index can be reported again there.
            loggedBadLevel_ = level;
            loggedBadEntries_.clear();
        }
        if (std::find(loggedBadEntries_.begin(), loggedBadEntries_.end(), leveTypeNext) ==
            loggedBadEntries_.end()) {
            loggedBadEntries_.push_back(leveTypeNext);
            Log::Warning("ModeLogicBase: attack entry " + std::to_string(leveTypeNext) + " of level " +
                         std::to_string(level) + " has no monster type (" + std::to_string(randomNum) +
                         "); it buys nothing");
        }
        // Steps on with a wrap: in a list of 4, index 3 goes to 0. InstansTime and IsMonter keep
        // their values, and the next call tries the following entry.
        leveTypeNext = leveTypeNext + 1 >= entries ? 0 : leveTypeNext + 1;
        return;
    }
    const PurchasePace& pace = *std::find_if(kPurchasePace.begin(), kPurchasePace.end(),
                                             [level](const PurchasePace& p) { return level >= p.fromLevel; });
    // The upper bound is left out of the draw, hence the 1 added to include pace.to.
    const int32_t w = Random::Range(pace.from, pace.to + 1);
    // The draw is in hundredths of a second and the row's own MaskTime comes on top. At level 10 a
    // draw of 25 with a MaskTime of 2 gives 2.25 seconds.
    InstansTime = static_cast<float>(w) / 100.0f + row->MaskTime;
    // Held levels leave after the type and the time have been set, so those two are still fresh
    // there, but no gold is taken and IsMonter is not touched.
    if (IsHeldLevel()) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The enemy may run into debt: any budget of 1 or more buys.
    if (battle->monterGoldNum >= row->Price || battle->monterGoldNum >= 1) {
        // With 1 gold and a price of 5 the budget falls to -4, and buying waits until it is back
        // at 1. The comparison with the price decides alone just when the budget is below 1, for a
        // price that is no higher.
        battle->monterGoldNum -= row->Price;
        IsMonter = true;
    }
}

// Spawns one ordinary monster in a fixed order: row, elite draw, model, spawn, position,
// formation, stats, guards, population. The level worked out here picks the model; the level
// behind the stats is found separately in GetNewMonsterValue.
void ModeLogicBase::MoterCreateArmy(MonterArmyType armyType) {
    if (!IsOrdinary(armyType)) {
        Log::Warning("ModeLogicBase: no ordinary monster of type " +
                     std::to_string(static_cast<int32_t>(armyType)));
        return;
    }
    const std::shared_ptr<ArmyInfo> row = MonsterRow(armyType);
    if (!row) return;
    int32_t level = Grade();
    IsJingYing = false;
    // The conditions are tested from left to right, so the draw of 0 to 9 is made just on an elite
    // level with elites left to spawn, and never for eArmyMill_4.
    if (IsLevel(LevelAttackType::LevelElite) && InstansJingYingNum < jingYingNum &&
        armyType != MonterArmyType::eArmyMill_4 && Random::Range(0, 10) == kEliteDraw) {
        IsJingYing = true;
        // A grade of 20 becomes 35. A grade of 35 would become 50 and is cut to 44.
        level = std::min(level + kEliteLevelStep, kEliteMaxLevel);
    }
    const GameObject* model =
        GameModeManager::m_Instance()->GetObj(static_cast<int32_t>(armyType), false, level, false);
    const float x = Random::Range(0, 2) == 0 ? kSpawnSideX : -kSpawnSideX;
    // The offsets for a call for help are drawn for each monster, whether or not the branch below
    // uses them, so two callers in a row do not share an old draw.
    RandomMonsterNumber();
    const std::shared_ptr<Monter> monster = SpawnMonster(model, armyType, modeLogicPlayId, kMonsterScale);
    if (!monster) return;
    // Counted after the spawn has succeeded, so a failed one does not use up a place of
    // jingYingNum.
    if (IsJingYing) ++InstansJingYingNum;

    Transform* transform = monster->GetTrs();
    if (IsHeldLevel()) {
        transform->SetPosition({0.0f, 0.0f, EnemyDepth() + kEnterDepthBack});
    } else {
        // The normal entry comes first and stays in force unless the call for help below replaces
        // it.
        transform->SetPosition({x, 0.0f, EnemyDepth() + kEnterDepth});
        // A call for help with a shooter or mage among the fighters enters in front of the enemy base.
        const int32_t fighters = std::min(MonterAttackNum(), static_cast<int32_t>(monterBaseList.size()));
        // The new monster is already in the list, so it can count as one of the fighters itself.
        // Limiting fighters to the list's size keeps the end of the search inside the list.
        const bool ranged =
            std::any_of(monterBaseList.begin(), monterBaseList.begin() + fighters, [](const auto& m) {
                return m->type == MonterArmyType::eArmyShooter_2 || m->type == MonterArmyType::eArmyMaster_3;
            });
        if (EnemyAttacked::m_Instance()->IsCallChangePost && ranged && monsterTower)
            transform->SetPosition(monsterTower->GetPos() + Vector3{RandomMonsterPostionX, 0.0f,
                                                                    RandomMonsterPostionZ + EnemyDepth()});
    }
    // The shift applies to this call's formation alone: LaunchSwords and InstansZhaDanren lay out
    // on the unshifted line.
    const float guardZ = IsLevel(LevelAttackType::LevelAwave) ? GuardLineZ() - kWaveGuardShift : GuardLineZ();
    GameManager::m_Instance()->MonterChangeTheShape({0.0f, 0.0f, guardZ});
    SetMonsterAttributeByID(*monster, *row, 0.0f, armyType, PlayerDate::mPlayLevel);
    monster->SetGuard(playTower, monsterTower);
    MonterBaseListShort();
    // Added after the stats, since SetMonsterAttributeByID is what hands the row's CreatHaveCount
    // to the monster. MonterInstans compares this total with its population cap.
    MnterCreatHaveCount += monster->CreatHaveCount;
}

// GetNewMonsterValue leaves its results in members of the mode, and they are passed on at once.
// The next monster overwrites them, so they must not be read later as the stats of an earlier one.
// The unnamed parameters have no effect.
void ModeLogicBase::SetMonsterAttributeByID(Monter& monster, const ArmyInfo& armyInfo, float /*ranNumFloat*/,
                                            MonterArmyType /*armyType*/, int32_t /*LevelID*/) {
    GetNewMonsterValue(monster, armyInfo);
    monster.SetMonsterAttribute(armyInfo.MoveSpeed, MonsterAttSpeed, MonsterAttackNum, armyInfo.AttackRange,
                                armyInfo.AttackRayDistance, MonsterHp, armyInfo.TargetCount,
                                armyInfo.CreatHaveCount);
}

// Finds MonsterLevel first and then reads attack, hit points and attack speed from the row's
// curves at that level. The campaign level chooses the rule: beyond the table, the gentle opening
// levels, or the ordinary case with its exceptions for eArmyMill_4 and for two final digits.
void ModeLogicBase::GetNewMonsterValue(const Monter& monster, const ArmyInfo& armyInfo) {
    const int32_t campaignLevel = PlayerDate::mPlayLevel;
    const bool miner = monster.type == MonterArmyType::eArmyMill_4;
    const float armyLevel = armyInfo.Level();
    // Raiders keep their full attack: the raid flag is set after the stats.
    if (campaignLevel > MaxLevel) {
        // One level is drawn for the monster but each stat has a factor of its own, so the same
        // monster may have 0.8 of the attack and 1.2 of the hit points for, say, level 149.
        MonsterLevel = static_cast<float>(Random::Range(kBeyondTableLevelFrom, kBeyondTableLevelTo + 1));
        const float k1 = Pick(kBeyondTableFactors);
        const float k2 = Pick(kBeyondTableFactors);
        const float k3 = Pick(kBeyondTableFactors);
        MonsterAttackNum = armyInfo.mCurMonsterAttack(MonsterLevel) * k1;
        MonsterHp = armyInfo.mCurMonsterHp(MonsterLevel) * k2;
        MonsterAttSpeed = armyInfo.mCurMonsterAttackSpeed(MonsterLevel) * k3;
        return;
    }
    if (campaignLevel <= kGentleLevels) {
        // Up to campaign level 3 fighters have the stats of level 1, while eArmyMill_4 keeps the
        // level of its row.
        MonsterLevel = miner ? armyLevel : 1.0f;
    } else {
        const float grade = LevelIncreNumManager::m_Instance()->GetMonsterGrader(0);
        const EnemyAttacked* director = EnemyAttacked::m_Instance();
        // The final digit picks the eased levels: if rangNumOne is 7, levels 17, 27 and 37 are
        // eased.
        const int32_t digit = campaignLevel % 10;
        if (miner) {
            // The grade counts unless it falls below 80 percent of the row's level: with a row at
            // 20 and a grade of 12 the result is 16.
            MonsterLevel = std::max(grade, armyLevel * kMinerLevelShare);
        } else if (digit == director->rangNumOne || digit == director->rangNumTwo) {
            // The share is drawn anew for each monster, so neighbours on an eased level differ: a
            // row at 20 gives 14, 15, 16 or 17. The grade plays no part here.
            MonsterLevel = armyLevel * Pick(kEasedShares);
        } else {
            MonsterLevel = grade;
        }
    }
    MonsterAttackNum = armyInfo.mCurMonsterAttack(MonsterLevel);
    MonsterHp = armyInfo.mCurMonsterHp(MonsterLevel);
    MonsterAttSpeed = armyInfo.mCurMonsterAttackSpeed(MonsterLevel);
}

void ModeLogicBase::RandomMonsterNumber() {
    RandomMonsterPostionX = Pick(kCallOffsetX);
    RandomMonsterPostionZ = Pick(kCallOffsetZ);
}

// Takes up one request per call. If both flags are set the raid goes first and the other waits for
// the next call. A flag is cleared before its attack is announced, so one request leads to one
// announcement.
void ModeLogicBase::MonsterQiXiCreatArmy() {
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    if (director->IsRaid) {
        director->IsRaid = false;
        AttackQiXi(0);
    } else if (director->IsRaidInterdict) {
        director->IsRaidInterdict = false;
        AttackQiXi(2);
    }
}

// Spawns nothing itself: after 1.5 seconds it raises a flag on the battle manager. Index 0 also
// shows the hint and stops the camera at once; an index other than 0 or 2 does nothing.
void ModeLogicBase::AttackQiXi(int32_t index) {
    CoroutineHelper* delays = CoroutineHelper::Instance();
    if (index == 0) {
        // The panel and the camera may be absent. Each is then skipped, and the delayed flag is
        // still set.
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->ShowHint(GameHint::eAttackTowerTips);
        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->CameraCanNotMove();
        delays->DelayRunByTime(kAnnounceDelay, [] { ModeLogicManager::m_Instance()->Is_StartQixi = true; });
    } else if (index == 2) {
        delays->DelayRunByTime(kAnnounceDelay, [] { ModeLogicManager::m_Instance()->Is_AttackRow = true; });
    }
}

// The shared body of the three launches. Row and model are fetched once for the batch, but the
// stats are worked out per monster, so random factors can differ within one batch. These monsters
// carry the id 0.
void ModeLogicBase::LaunchSwords(int32_t count, bool raid, bool tuxi) {
    const std::shared_ptr<ArmyInfo> row = MonsterRow(MonterArmyType::eArmySword_1);
    if (!row) return;
    const GameObject* model = GameModeManager::m_Instance()->GetObj(0, false, Grade(), false);
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<Monter> monster =
            SpawnMonster(model, MonterArmyType::eArmySword_1, 0, kMonsterScale);
        // SpawnMonster gives null for a null model, so past this return the model can be used for
        // the position.
        if (!monster) return;
        // A copy back from the pool starts where a new one does: at its template's place.
        monster->GetTrs()->SetPosition(model->GetTransform()->Position());
        SetMonsterAttributeByID(*monster, *row, 0.0f, MonterArmyType::eArmySword_1, PlayerDate::mPlayLevel);
        monster->SetGuard(playTower, monsterTower);
        monster->Is_qixi = raid;
        monster->Is_tuxi = tuxi;
        MnterCreatHaveCount += monster->CreatHaveCount;
    }
    // One layout after the loop serves the whole batch, since the formation needs the finished
    // list and not each step towards it.
    LayOutMonsters(GuardLineZ());
    // A strike passes false for both flags and so leaves IsOverMidline as it was.
    if (raid || tuxi) EnemyAttacked::m_Instance()->IsOverMidline = true;
}

void ModeLogicBase::LaunchRaid() {
    // The upper bound is left out: 2 or 3 swords, marked with Is_qixi.
    LaunchSwords(Random::Range(2, 4), true, false);
}

void ModeLogicBase::LaunchStrike() {
    // 4 to 8 swords with neither mark.
    LaunchSwords(Random::Range(4, 9), false, false);
}

void ModeLogicBase::LaunchAttackTower() {
    // 2 or 3 swords, marked with Is_tuxi.
    LaunchSwords(Random::Range(2, 4), false, true);
}

// Below campaign level 4 the call ends without a message, as that is a normal case; a type outside
// the first three ordinary ones is logged. The leader goes to the endPos the caller gives, and no
// layout is made here.
void ModeLogicBase::MonterLingTouCreatArmy(MonterArmyType armyType, const Vector3& endPos) {
    if (PlayerDate::mPlayLevel < kFirstLeaderLevel) return;
    if (static_cast<int32_t>(armyType) < 0 || armyType > MonterArmyType::eArmyMaster_3) {
        Log::Warning("ModeLogicBase: no leader of monster type " +
                     std::to_string(static_cast<int32_t>(armyType)));
        return;
    }
    const std::shared_ptr<ArmyInfo> row = MonsterRow(armyType);
    if (!row) return;
    const GameObject* model =
        GameModeManager::m_Instance()->GetObj(static_cast<int32_t>(armyType), false, Grade(), true);
    const std::shared_ptr<Monter> monster = SpawnMonster(model, armyType, modeLogicPlayId, Monter::kBigScale);
    if (!monster) return;
    monster->GetTrs()->SetPosition({0.0f, 0.0f, EnemyDepth() + kEnterDepthBack});
    monster->mEndPos = endPos;
    SetMonsterAttributeByID(*monster, *row, 0.0f, armyType, PlayerDate::mPlayLevel);
    monster->SetGuard(playTower, monsterTower);
    MnterCreatHaveCount += monster->CreatHaveCount;
}

void ModeLogicBase::InstansBoss(BossType type, const Vector3& endPos) {
    const int32_t kind = static_cast<int32_t>(type);
    if (kind < 0 || kind > static_cast<int32_t>(BossType::boss_penhuoguai)) {
        Log::Warning("ModeLogicBase: no boss of type " + std::to_string(kind));
        return;
    }
    const std::shared_ptr<BossInfo> row = ArmyManager::m_Instance()->GetBossInfo(kind);
    if (!row) {
        Log::Error("ModeLogicBase: the boss table has no row for boss type " + std::to_string(kind));
        return;
    }
    // Boss kinds count from 0 and are added to the first boss type, so kind 0 gives
    // eArmyBoss_xingxing_6. This needs both enums to list the bosses in the same order without
    // gaps.
    const auto monsterType =
        static_cast<MonterArmyType>(static_cast<int32_t>(MonterArmyType::eArmyBoss_xingxing_6) + kind);
    const std::shared_ptr<Monter> monster =
        SpawnMonster(GameModeManager::m_Instance()->GetBoss(kind), monsterType, modeLogicPlayId, kBossScale);
    if (!monster) return;
    monster->GetTrs()->SetPosition(kBossEnter);
    monster->mEndPos = endPos;
    monster->SetGuard(playTower, monsterTower);
    const int32_t level = PlayerDate::mPlayLevel;
    // Boss stats come from the boss table at the campaign level itself, with no grade, easing or
    // random factor. MnterCreatHaveCount is not raised, so a boss does not bring the purchase cap
    // nearer.
    monster->SetMonsterAttribute(row->BossMoveSpeed, row->mCurAttackSpeed(level), row->mCurAttack(level),
                                 static_cast<float>(row->BossAttackRange),
                                 static_cast<float>(row->BossAttackRayDistion), row->mCurHp(level),
                                 row->BossTargetCount, row->mCurEveryCount(level));
}

// The bomb thrower takes its stats from the shooter's row but keeps its own type, which decides
// its behaviour. It enters at the depth and side of an ordinary monster and counts towards the
// population.
void ModeLogicBase::InstansZhaDanren() {
    const std::shared_ptr<ArmyInfo> row = MonsterRow(MonterArmyType::eArmyShooter_2);
    if (!row) return;
    // The bomber has a model of its own (its bomb and its death clip's return to the pool).
    const GameObject* model = MonterTypeZhaDan::Model();
    const float x = Random::Range(0, 2) == 0 ? kSpawnSideX : -kSpawnSideX;
    const std::shared_ptr<Monter> monster =
        SpawnMonster(model, MonterArmyType::eArmyBoss_ZhaDanRen_9, modeLogicPlayId, kMonsterScale);
    if (!monster) return;
    monster->GetTrs()->SetPosition({x, 0.0f, EnemyDepth() + kEnterDepth});
    SetMonsterAttributeByID(*monster, *row, 0.0f, MonterArmyType::eArmyBoss_ZhaDanRen_9,
                            PlayerDate::mPlayLevel);
    monster->SetGuard(playTower, monsterTower);
    MnterCreatHaveCount += monster->CreatHaveCount;
    LayOutMonsters(GuardLineZ());
}
