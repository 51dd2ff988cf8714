/*
 * Keeps the state of a running battle: reports its start and end to analytics, builds both bases,
 * the barricade rows and the arrow towers, and sorts and counts the live units. Both unit lists go
 * through the same templates, so the two sides follow one set of rules. The towers and barricade
 * slots are stored in ModeLogicManager, while the bases, barricades and unit lists stay here.
 * InitName has to run before the towers are made, because it composes the names under which their
 * templates are looked up. Sorting also hands out formation slots and indices, so a change of list
 * order changes where units walk.
 */
#include "battle/ModeLogicBase.h"

#include <algorithm>
#include <string>

#include "battle/GameManager.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABManagerDepend.h"
#include "framework/PoolManager.h"
#include "meta/SkinManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

constexpr const char* kPrefabPath = "single/prefab/";
// Miners have this type number in both the player's and the monsters' enum, which is why both are
// compared as integers.
constexpr int32_t kMillType = 3;
// A full barricade row: its barricades, then two children that are not barricades.
constexpr int32_t kRowTrailingChildren = 2;
// The last three barricades use the right-hand effect.
constexpr int32_t kRightEffectCount = 3;

// An exchange sort by ascending type that works in place. Types 2, 0, 1 become 0, 2, 1 and then 0,
// 1, 2. Units of equal type are not exchanged with each other, yet their relative order can
// change: with A and B of type 1 and C of type 0, the list A, B, C ends as C, B, A.
template <class List>
void SortByType(List& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (static_cast<int32_t>(list[j]->type) >= static_cast<int32_t>(list[i]->type)) continue;
            // The slots stay with the list positions: each unit takes the slot of the place it moves to.
            const Vector3 slotI = list[i]->mEndPos;
            // Both slots are read before the swap; afterwards the same positions hold the other
            // unit, and its slot would be taken for the old one.
            const Vector3 slotJ = list[j]->mEndPos;
            std::swap(list[i], list[j]);
            list[i]->mEndPos = slotI;
            list[j]->mEndPos = slotJ;
            // Both units now have a different place to reach, so both are set to charge, even one
            // that already stood in its slot.
            list[i]->stateType = PlayStateType::charge;
            list[j]->stateType = PlayStateType::charge;
        }
    }
}

// Counts units as heads, one per list entry, whatever their population weight.
template <class List, class Pred>
int32_t CountUnits(const List& list, Pred pred) {
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [&](const auto& u) { return pred(*u); }));
}

// The population weight of one unit.
int32_t Weight(const PlayBase& p) {
    return p.mCreatHaveCount;
}
int32_t Weight(const MonterBase& m) {
    return m.CreatHaveCount;
}

// Adds up weights instead of heads: two matching units of weight 3 give 6 here and 2 in
// CountUnits. An empty list gives 0.
template <class List, class Pred>
int32_t Population(const List& list, Pred pred) {
    int32_t total = 0;
    for (const auto& unit : list) {
        if (pred(*unit)) total += Weight(*unit);
    }
    return total;
}

bool IsMill(const PlayBase& p) {
    return static_cast<int32_t>(p.type) == kMillType;
}
bool IsMill(const MonterBase& m) {
    return static_cast<int32_t>(m.type) == kMillType;
}

// Clears the random-retreat flag of the side's fighters: with at least 5 of them only those whose list
// index is a multiple of a draw from 2 to 4, else all.
template <class List>
void BreakMove(List& list, int32_t fighters) {
    // The upper bound 5 is exclusive. With 6 fighters and a draw of 3, the units at indices 0 and
    // 3 are released; a step of 1 matches every index.
    const int32_t step = fighters >= 5 ? Random::Range(2, 5) : 1;
    for (size_t i = 0; i < list.size(); ++i) {
        // Miners keep their flag but still take up an index. In a sorted list they come last, so
        // they do not shift the fighters' indices.
        if (IsMill(*list[i])) continue;
        if (static_cast<int32_t>(i) % step == 0) list[i]->IsRondomMoveBeak = false;
    }
}

GameObject* DirectChild(GameObject* row, const char* name) {
    Transform* found = row->GetTransform()->Find(name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

}  // namespace

// The three positions are computed once, from the GameManager values at construction, so
// GameManager must be set up before the mode is made. Later changes to those values do not move
// them.
ModeLogicBase::ModeLogicBase() {
    const GameManager* game = GameManager::m_Instance();
    const float z = game->monterGuardZ - 2.0f + game->monterGuDingNum;
    jingYinv3 = {Vector3{0.0f, 0.0f, z}, Vector3{1.5f, 0.0f, z}, Vector3{-1.5f, 0.0f, z}};
}

ModeLogicBase::~ModeLogicBase() = default;

void ModeLogicBase::StartGame(const ObjectArray& /*paras*/) {
    // The result starts as failed, so a battle that ends before anything else sets it is reported
    // that way by EndGame from level 4 on.
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    // EndGame sends the same id, which ties the start and end events of one battle together.
    _play_id = analytics->GetNewAdsId();
    const auto& levels = NewCompositeManager::m_Instance()->itemMaxLevelAry;
    // Four board levels and then the arrow-tower level: 3, 2, 5, 1 and tower level 4 give
    // "3_2_5_1_4".
    const std::string soilderLevel = std::to_string(levels[0]) + "_" + std::to_string(levels[1]) + "_" +
                                     std::to_string(levels[2]) + "_" + std::to_string(levels[3]) + "_" +
                                     std::to_string(PlayerDate::playjianTaLevel);
    const auto& buffs = PlayerDate::mTakeBuffs;
    const std::string frontBuff =
        std::to_string(buffs[0]) + "_" + std::to_string(buffs[1]) + "_" + std::to_string(buffs[2]);
    const int32_t isAdjust = PlayerPrefs::GetInt("NanDuTiaoZheng", 0);
    // Cleared at the start so that a revive in an earlier battle is not reported in this one's end
    // event.
    PlayerDate::isRelive = false;
    // InitName clears the restart mark read here, so calling it between ResetGame and this point
    // would report an ordinary start.
    analytics->Level_Start(_play_id, PlayerDate::mPlayLevel, soilderLevel, frontBuff, IsReset ? 1 : 0,
                           isAdjust);
}

void ModeLogicBase::EndGame(const ObjectArray& /*paras*/) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Levels 1 to 3 report 1 whatever the outcome; from level 4 on the number of the actual result
    // is sent.
    const int32_t result = PlayerDate::mPlayLevel < 4 ? 1 : static_cast<int32_t>(battle->gameResult);
    const KUI_GamePanel* hud = KUI_GamePanel::Current();
    // The time is cut to whole seconds, so 75.9 is sent as 75; without a game panel both the time
    // and the super-soldier count are 0.
    const int32_t stageTime = hud != nullptr ? static_cast<int32_t>(hud->mGameTime) : 0;
    const int32_t superTimes = hud != nullptr ? hud->SuperSoliderTimes : 0;
    AnalyzeManager::m_Instance()->Level_Over(_play_id, result, stageTime, battle->harmEnd, superTimes,
                                             PlayerDate::isRelive ? 1 : 0);
}

void ModeLogicBase::ResetGame(const ObjectArray& /*paras*/) {
    IsReset = true;
}

void ModeLogicBase::PlayBaseListShort() {
    SortByType(playBaseList);
}

void ModeLogicBase::MonterBaseListShort() {
    SortByType(monterBaseList);
    const std::vector<Vector3>& slots = GameManager::m_Instance()->monterPosList;
    for (size_t i = 0; i < monterBaseList.size(); ++i) {
        // This overrides the slots exchanged during the sort. With 10 slots and 12 monsters, the
        // last two keep the slot the sort left them, but still get indices 10 and 11.
        if (i < slots.size()) monterBaseList[i]->mEndPos = slots[i];
        monterBaseList[i]->SetIdex = static_cast<int32_t>(i);
    }
}

void ModeLogicBase::InitName() {
    // Entry 3 of the chosen skins is the arrow tower's.
    int32_t skin = SkinManager::m_Instance()->mCurChooseSkin[3];
    // An out-of-range skin is logged and moved to the nearest end: 11 becomes 8 and -2 becomes 0.
    if (skin < 0 || skin > kMaxTowerSkin) {
        Log::Warning("ModeLogicBase: arrow-tower skin " + std::to_string(skin) + " is outside 0 to " +
                     std::to_string(kMaxTowerSkin) + "; using " +
                     std::to_string(std::clamp(skin, 0, kMaxTowerSkin)));
        skin = std::clamp(skin, 0, kMaxTowerSkin);
    }
    mAranyTowerName = "eff_jianta_army_" + std::to_string(skin);
    // The enemy's towers take the player's skin number too, so both sides show the same tower
    // level.
    mMonsterTowerName = "eff_jianta_monster_" + std::to_string(skin);
    IsReset = false;
}

const GameObject* ModeLogicBase::TowerTemplate(const std::string& name) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const std::string key = kPrefabPath + name;
    std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
    // A miss here may only mean that the bundle is not loaded yet, so it is loaded and asked once
    // more before the tower counts as missing.
    if (!prefab) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        prefab = loader->GetResource<PrefabAsset>(key, name);
    }
    if (!prefab || prefab->Template() == nullptr) {
        Log::Error("ModeLogicBase: " + key + " has no arrow tower '" + name + "'");
        return nullptr;
    }
    return prefab->Template();
}

const GameObject* ModeLogicBase::jianTa() {
    return TowerTemplate(mAranyTowerName);
}

const GameObject* ModeLogicBase::jianTaMonter() {
    return TowerTemplate(mMonsterTowerName);
}

void ModeLogicBase::CreateEnemyCrystal() {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    UIStringCounter* counter = UIStringCounter::m_Instance();
    GameObject* enemyBase = scenes->GetCurShowTowerMonster();
    GameObject* headquarters = scenes->GetCurShowTowerArmy();
    // A missing scene object is only logged; both guards are still created, and ShowEnemyCrystal
    // copes with a base that has no model.
    if (enemyBase == nullptr || headquarters == nullptr)
        Log::Warning("ModeLogicBase: no scene set entered; the bases have no scene object");
    monsterTower = MonterGuardTower::Create(enemyBase, static_cast<float>(counter->GetShuijingHP()), 10.0f);
    playTower = PlayGuardTower::Create(headquarters, static_cast<float>(counter->GetShuijingHP()), 10.0f,
                                       Vector3{0.0f, 0.0f, 15.8f});
    monsterTower->HideHpShow();
    playTower->HideHpShow();
    // Comes last because it needs monsterTower, and returns without effect while that is null.
    ShowEnemyCrystal();
}

void ModeLogicBase::ShowEnemyCrystal() {
    if (!monsterTower) return;
    GameObject* model = monsterTower->GetModeGame();
    if (model == nullptr) return;
    // The enemy base is visible on the level types where the player attacks it and hidden on
    // defence, wave and boss levels. Another type leaves the model as it was.
    switch (LevelMessage::m_Instance()->mAttacktype) {
        case LevelAttackType::LevelAttack:
        case LevelAttackType::LevelElite:
        case LevelAttackType::LevelStrike:
            model->SetActive(true);
            break;
        case LevelAttackType::LevelDefemd:
        case LevelAttackType::LevelAwave:
        case LevelAttackType::LevelBoss:
            model->SetActive(false);
            break;
        default:
            break;
    }
}

int32_t ModeLogicBase::BuildFenceRow(GameObject* row, std::vector<Vector3>& slots) {
    Transform* rowTransform = row->GetTransform();
    const int32_t count = rowTransform->ChildCount();
    const int32_t barricades = count - kRowTrailingChildren;
    // The minimum of 4 barricades leaves at least one for the left effect, which makes 6 children
    // with the two trailing ones. A shorter row is still built: 5 children give 3 barricades, all
    // with the right effect. With fewer than 2 children the count is negative and the loop does
    // not run.
    if (barricades < kRightEffectCount + 1) {
        Log::Warning("ModeLogicBase: barricade row '" + row->Name() + "' has " + std::to_string(count) +
                     " children, fewer than a row needs (" +
                     std::to_string(kRightEffectCount + 1 + kRowTrailingChildren) + "); it gets " +
                     std::to_string(std::max(barricades, 0)) + " barricades");
    }
    GameObject* left = DirectChild(row, "eff_left");
    GameObject* right = DirectChild(row, "eff_right");
    if (left == nullptr || right == nullptr)
        Log::Warning("ModeLogicBase: barricade row '" + row->Name() + "' lacks 'eff_left' or 'eff_right'");
    int32_t built = 0;
    for (int32_t i = 0; i < barricades; ++i) {
        GameObject* child = rowTransform->GetChild(i)->GetGameObject();
        child->SetActive(false);
        // Records where the barricade stands now, so the row must already be moved and turned, as
        // CreateEnemyFence does before calling.
        slots.push_back(child->GetTransform()->Position());
        // With 10 children there are 8 barricades: 0 to 4 share the left effect, 5 to 7 the right
        // one.
        GameObject* effect = i < barricades - kRightEffectCount ? left : right;
        resistBaseList.push_back(ResistBase::Create(
            child, static_cast<float>(UIStringCounter::m_Instance()->GetZhalanHP()), effect));
        ++built;
    }
    return built;
}

void ModeLogicBase::CreateEnemyFence() {
    // The old barricades are dropped before either row is built, since both rows append to this
    // one list, the player's first.
    resistBaseList.clear();
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    const GameManager* game = GameManager::m_Instance();
    GameObject* army = scenes->GetCurShowObsArmy();
    GameObject* monster = scenes->GetCurShowObsMonster();
    jidiPanrt = Ref<GameObject>(army);
    jidiPanrt1 = Ref<GameObject>(monster);
    // Each battle counts the player's barricades afresh; fallen ones lower the count again.
    zhaLanNum = 0;
    if (army != nullptr) {
        army->GetTransform()->SetPosition({0.0f, 0.0f, 27.1f});
        zhaLanNum = BuildFenceRow(army, battle->playzhalanV3List);
    } else {
        Log::Warning("ModeLogicBase: no player barricade row to build");
    }
    if (monster != nullptr) {
        monster->GetTransform()->SetPosition({-0.2f, 0.0f, game->monterJidiZ + game->monterGuDingNum - 6.0f});
        // The half turn makes the enemy's row face the player's; it also mirrors the order of its
        // slots from left to right.
        monster->GetTransform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
        // The number built is not kept, because zhaLanNum counts the player's barricades only.
        BuildFenceRow(monster, battle->monterzhalanV3List);
    } else {
        Log::Warning("ModeLogicBase: no enemy barricade row to build");
    }
}

// Both towers share one set of stats from the player's tower level. Side 0 marks them as the
// player's, and the loop index picks the position. Without a template neither tower is made.
void ModeLogicBase::startPlayJianTa() {
    const GameManager* game = GameManager::m_Instance();
    const float level = static_cast<float>(PlayerDate::playjianTaLevel);
    const float hp = game->JianTaHP(level);
    const float attack = game->JianTaAttack(level);
    const GameObject* prefab = jianTa();
    if (prefab == nullptr) return;
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* tower = PoolManager::Instance()->Spawn(prefab);
        ModeLogicManager::m_Instance()->playjian.push_back(
            JianTaBase::Create(tower, 0, hp, hp, 0.8f, attack, playjiantaPos[static_cast<size_t>(i)], i));
    }
}

void ModeLogicBase::startMonterJianTa() {
    // The first level has no enemy arrow towers.
    if (PlayerDate::mPlayLevel == 1) return;
    const GameManager* game = GameManager::m_Instance();
    const float level = game->MonterLevel();
    // The enemy's towers use their own formulas, fed with the monster level instead of the
    // player's tower level; side 1 marks them as the monsters'.
    const float hp = game->JianTaHPmonter(level);
    const float attack = game->JianTaAttackmonter(level);
    const GameObject* prefab = jianTaMonter();
    if (prefab == nullptr) return;
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* tower = PoolManager::Instance()->Spawn(prefab);
        ModeLogicManager::m_Instance()->monterjian.push_back(
            JianTaBase::Create(tower, 1, hp, hp, 0.8f, attack, monterjiantaPos[static_cast<size_t>(i)], i));
    }
}

// Heads without miners. Three swords of weight 2 and one miner give 3 here, while
// GetMonterAttackNum gives 6.
int32_t ModeLogicBase::MonterAttackNum() const {
    return CountUnits(monterBaseList, [](const MonterBase& m) { return !IsMill(m); });
}

int32_t ModeLogicBase::GetMonterPeoductNum() const {
    return CountUnits(monterBaseList, [](const MonterBase& m) { return IsMill(m); });
}

int32_t ModeLogicBase::GetMonterAttackNum() const {
    return Population(monterBaseList, [](const MonterBase& m) { return !IsMill(m); });
}

// The population with miners included, unlike GetMonterAttackNum.
int32_t ModeLogicBase::GetAllMonterAttackNum() const {
    return Population(monterBaseList, [](const MonterBase&) { return true; });
}

int32_t ModeLogicBase::GetPlayerAttackNum() const {
    return Population(playBaseList, [](const PlayBase& p) { return !IsMill(p); });
}

int32_t ModeLogicBase::PlayAttackNum() const {
    return CountUnits(playBaseList, [](const PlayBase& p) { return !IsMill(p); });
}

// Heads with miners included, unlike PlayAttackNum.
int32_t ModeLogicBase::PlayAttackAllNum() const {
    return static_cast<int32_t>(playBaseList.size());
}

int32_t ModeLogicBase::GetArmyCount(ArmyType type) const {
    return Population(playBaseList, [type](const PlayBase& p) { return p.type == type; });
}

int32_t ModeLogicBase::GetArmyCountById(int32_t uiid) const {
    // Recruit slots are ordered differently from army types, so the slot is translated first; a
    // slot without an army type yields null and counts as 0.
    const ArmyType* type = BattleTables::ArmyOfBoardSlot(uiid);
    return type != nullptr ? GetArmyCount(*type) : 0;
}

// True when no monster in the list carries IsSaoRao, which includes an empty list.
bool ModeLogicBase::IsEnemyBackDeath() const {
    return std::none_of(monterBaseList.begin(), monterBaseList.end(),
                        [](const auto& m) { return m->IsSaoRao; });
}

// Either flag on a single monster is enough to make this false; an empty list gives true.
bool ModeLogicBase::IsQixiDeath() const {
    if (std::any_of(monterBaseList.begin(), monterBaseList.end(), [](const auto& m) { return m->Is_qixi; }))
        return false;
    return std::none_of(monterBaseList.begin(), monterBaseList.end(),
                        [](const auto& m) { return m->Is_tuxi; });
}

std::vector<MonterArmyType> ModeLogicBase::ShowFailedHint() {
    // The list is rebuilt on each call, with a type entered once, in order of first appearance:
    // monsters of types 0, 0, 2, 3 give 0, 2. The caller gets a copy.
    mCurMonsterTypesList.clear();
    for (const std::shared_ptr<MonterBase>& monter : monterBaseList) {
        if (IsMill(*monter)) continue;
        if (std::find(mCurMonsterTypesList.begin(), mCurMonsterTypesList.end(), monter->type) ==
            mCurMonsterTypesList.end())
            mCurMonsterTypesList.push_back(monter->type);
    }
    return mCurMonsterTypesList;
}

void ModeLogicBase::playIsNodown() {
    // Recomputed from scratch, so the flag drops again once no monster is at or below playMax.
    // With the default of 38, one monster at z 37.5 sets it.
    Is_NoDown = std::any_of(monterBaseList.begin(), monterBaseList.end(),
                            [this](const auto& m) { return m->GetPos().z <= playMax; });
}

void ModeLogicBase::PlayBreakMove() {
    // During an attack the flags stay as they are.
    if (ModeLogicManager::m_Instance()->armyStateType == ArmyStateType::eAttack) return;
    BreakMove(playBaseList, PlayAttackNum());
}

void ModeLogicBase::MonterBreakMove() {
    if (ModeLogicManager::m_Instance()->monterStateType == MonterStateType::eAttack) return;
    // The head count without miners decides between releasing all fighters and releasing a drawn
    // share of them.
    BreakMove(monterBaseList, MonterAttackNum());
}
