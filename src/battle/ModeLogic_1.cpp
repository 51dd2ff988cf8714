/*
 * Runs a battle mode from setup to teardown. StartGame clears what the previous battle left, loads
 * the level, builds fields and markers, and lets the level's attack type choose the opening army.
 * Update then advances barricades, towers and units first, and afterwards the timers that create
 * miners, monsters and gold. The mode shares its state with the controller singleton, whose IsEnd
 * flag is true while a battle runs and false once EndGame or ExitGame is called. Delayed work goes
 * through CoroutineHelper, which ResetGame and ExitGame stop so that nothing scheduled in one
 * battle lands in the next.
 */
#include "battle/ModeLogic_1.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/MessageInfoManagr.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/FieldBase.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType.h"
#include "battle/units/ResistBase.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/MonsterNumerical.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/GameMain.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

using Controller = ModeLogicManager;

constexpr const char* kContentPath = "Canvas/Slider/Scroll View/Viewport/Content";
// Where the scroll content and the main camera stand on the way home.
constexpr Vector3 kContentHome{56.0f, 4905.0f, 0.0f};
constexpr float kCameraHeight = 12.0f;
// Where returned units are parked: the player's behind the headquarters, the monsters behind their base
// (further back at the end of a battle).
constexpr float kParkPlayerZ = 10.0f;
constexpr float kParkMonsterResetZ = 70.0f;
constexpr float kParkMonsterEndZ = 100.0f;

// The four end fields; the enemy's two count their depth from monterGuDingNum.
constexpr std::array<Vector3, 4> kEndFields{
    {{-2.379f, -0.1f, 23.0f}, {1.854f, -0.1f, 23.0f}, {-2.379f, -0.1f, 76.0f}, {2.7f, -0.1f, 76.0f}}};
// Entries of kEndFields from this index on, here 2 and 3, are moved back by the level's extra
// depth; entries 0 and 1 keep their listed positions.
constexpr int32_t kEnemyEndFieldsFrom = 2;
constexpr int32_t kMiddleFields = 14;
constexpr float kMiddleFieldX = 1.5f;
constexpr float kMiddleFieldFirstZ = 35.0f;
constexpr float kMiddleFieldStepZ = 5.0f;
constexpr float kFieldY = -0.1f;
// Beyond this depth a field lies on the enemy's side.
constexpr float kEnemySideZ = 50.0f;

constexpr float kMarkerY = 1.6f;
constexpr float kPortalZ = 82.0f;
constexpr float kRedLineZ = 73.5f;

// The enemy buys its first monster once this much of the battle has passed.
constexpr float kFirstPurchaseAfter = 2.0f;
// In seconds, and used for the opening miners of both sides.
constexpr float kMinerPeriod = 1.0f;
constexpr size_t kSpecialArmyMaxMonsters = 50;
constexpr int32_t kSpecialArmyMaxPopulation = 60;
constexpr Vector3 kSpecialArmyEnd{0.0f, 0.0f, 85.0f};

constexpr float kBonusDelay = 0.1f;
constexpr int32_t kReliveArmy = 5;
constexpr float kCounterAttackAfter = 5.0f;
constexpr float kCounterAttackWait = 15.0f;
constexpr float kCounterAttackExtra = 5.0f;

constexpr int32_t kShortcutGold = 1000;
constexpr float kShortcutSpeed = 3.0f;
constexpr int32_t kLastFormation = static_cast<int32_t>(FormationType::FormationSix);
// Indexed by the formation's number, so the order must follow FormationType and kLastFormation
// must not exceed 5.
constexpr std::array<const char*, 6> kFormationNames{"FormationOne",  "FormationTwo",  "FormationThree",
                                                     "FormationFour", "FormationFive", "FormationSix"};

constexpr std::array<ArmyType, 3> kFighters{ArmyType::eArmySword_1, ArmyType::eArmyShooter_2,
                                            ArmyType::eArmyMaster_3};

// The upper bound of the integer Range is exclusive: with three fighters the draw is 0, 1 or 2,
// which is always a valid index.
ArmyType RandomFighter() {
    return kFighters[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(kFighters.size())))];
}

// 2 or 3, as a draw of 1 or 2.
int32_t TwoOrThree() {
    return Random::Range(1, 3) == 1 ? 2 : 3;
}

// Reads the level that is loaded at the moment, so the answer is only meaningful after StartGame
// has called loadLevel.
bool IsLevel(LevelAttackType type) {
    return LevelMessage::m_Instance()->mAttacktype == type;
}

// Defence, wave and boss levels: no enemy base to attack, no enemy miners, no bought monsters.
bool IsHeldLevel() {
    return IsLevel(LevelAttackType::LevelDefemd) || IsLevel(LevelAttackType::LevelAwave) ||
           IsLevel(LevelAttackType::LevelBoss);
}

void SetActive(GameObject* obj, bool active) {
    if (obj != nullptr) obj->SetActive(active);
}

// Gives null both for a monster without an object and for an object without an agent; callers test
// the result before using it.
NavMeshAgent* AgentOf(const MonterBase& monter) {
    return monter.mObj ? monter.mObj->GetComponent<NavMeshAgent>() : nullptr;
}

template <class Tower>
void LowerTowers(const std::vector<std::shared_ptr<Tower>>& towers) {
    // The copy keeps the loop valid if ShowDown changes the list, and its shared pointers keep the
    // towers alive meanwhile.
    const auto snapshot = towers;
    for (const auto& tower : snapshot)
        tower->ShowDown();
}

template <class Tower>
void RaiseTowers(const std::vector<std::shared_ptr<Tower>>& towers) {
    const auto snapshot = towers;
    for (const auto& tower : snapshot)
        tower->ShowUp();
}

// Each entry runs with the count read again at every step; the entry is held while it runs, so a unit
// that removes itself from the list meanwhile stays alive until it returns.
template <class List, class Step>
void WalkByIndex(const List& list, Step step) {
    // An entry appended by a step is reached in the same walk. If entry 2 removes itself, the old
    // entry 3 slides into its place and gets its turn on the next walk.
    for (size_t i = 0; i < list.size(); ++i) {
        const auto entry = list[i];
        step(*entry);
    }
}

void HudHeroCount() {
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateTxt_HeroCount();
}

void HudGold(int32_t gold) {
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateTxt_GoldCount(gold, false);
}

void CameraCouldMove() {
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->CameraCouldMove();
}

}  // namespace

// Zero stands for a missing tower, so a caller cannot tell that case from a tower at the origin.
Vector3 ModeLogic_1::GetPlayGuardPos() {
    return playTower ? playTower->mHpShowPoint() : Vector3::Zero();
}

// Finds a prefab in three stages: the slot's cached copy, then a bundle that is already loaded,
// then a load of the bundle followed by a second lookup. The name "heidong" gives the key
// "single/prefab/heidong". The slot holds the prefab, so the returned pointer is borrowed, and
// null means the caller must do without the object.
const GameObject* ModeLogic_1::Template(const char* name, TemplateSlot& slot) {
    if (slot.prefab) return slot.prefab->Template();
    // A missing template is looked up and logged once per run.
    if (slot.looked) return nullptr;
    // Set before the lookup, so that a failure is remembered as well as a success.
    slot.looked = true;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const std::string key = std::string("single/prefab/") + name;
    slot.prefab = loader->GetResource<PrefabAsset>(key, name);
    if (!slot.prefab) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        slot.prefab = loader->GetResource<PrefabAsset>(key, name);
    }
    if (!slot.prefab) {
        Log::Error("ModeLogic_1: " + key + " has no template '" + name + "'");
        return nullptr;
    }
    return slot.prefab->Template();
}

// ---- The battle start

void ModeLogic_1::StartGame(const ObjectArray& paras) {
    Controller* controller = Controller::m_Instance();
    GameManager* game = GameManager::m_Instance();
    LevelMessage* levels = LevelMessage::m_Instance();
    KUI_GamePanel* hud = KUI_GamePanel::Current();

    // Has to come before anything is spawned for the new battle, because it takes back all pooled
    // objects.
    PoolManager::Instance()->UnspawnAll();
    game->coroutineDic.clear();
    controller->playzhalanV3List.clear();
    controller->monterzhalanV3List.clear();
    controller->monterjian.clear();
    controller->playjian.clear();

    controller->Isfuhuo = false;
    // These two controller flags record that the towers have already been raised, while the mode's
    // own flags of the same names are the triggers. FirstBlood needs both pairs cleared to work
    // once per side in the new battle.
    controller->Isplay_bloofd = false;
    controller->Ismonter_blood = false;
    Ismonter_blood = false;
    Isplay_bloofd = false;
    playIs_zao = true;
    monterIs_zao = true;
    // The zero point for both the enemy's first purchase and the waiting time before its attack.
    startTime = Time::Elapsed();
    controller->Is_Relive = false;
    // Cancels the counter-attack that a relive in the previous battle may have scheduled.
    CoroutineHelper::Instance()->StopEvent(Diex);

    // Everything below that asks for the attack type, time limit or formation depends on this
    // load, so it must stay ahead of them.
    levels->loadLevel(PlayerDate::GetCurLevel());
    MonsterNumerical::m_Instance()->IntoBaseNumerical();
    if (hud != nullptr) hud->ShowProGress();

    // Boss levels have a limit of their own. A limit of zero or less means that the level is not
    // timed.
    const float limit = IsLevel(LevelAttackType::LevelBoss) ? levels->bossLimitTime : levels->limitTime;
    Is_levelTime = limit > 0.0f;
    game->formationType = levels->FormationLevelType;
    // The soft-tutorial levels let the camera follow the first drag at once.
    if (PlayerDate::mPlayLevel != 1 && KUI_GamePanel::mGameTutorialLevel >= PlayerDate::mPlayLevel) {
        if (CameraMove* move = CameraMove::Instance()) move->IsStartCanMove = true;
    }

    CreateEnemyCrystal();
    CreateEnemyFence();
    startPlayJianTa();
    // The markers must exist before AttackTypeJudge switches them, since ShowMarkers passes over
    // missing ones.
    CreateHeiDong();

    EnemyAttacked::m_Instance()->ClearInfo();
    CameraCouldMove();
    StartCreateOre::m_Instance()->IntiCreateOre();
    LevelIncreNumManager::m_Instance()->IntiMonsterInfo();
    controller->InitQiXi();

    jingYingNum = Random::Range(1, 4);
    InstansJingYingNum = 0;
    monterDeadNum = 0;
    isReliveWait = false;
    IsRelive = false;
    reliveTime = 0.0f;
    // The two IsRelive flags are opposites: the mode's is true while the relive shield lasts, the
    // controller's is true while there is no shield. They must be changed together.
    controller->IsRelive = true;
    controller->isGaming = true;
    if (MessageInfoManagr* messages = MessageInfoManagr::Instance()) messages->IsStartGame = true;
    IsInstansEnmy = true;
    controller->monterGoldNum = controller->mBaseMonsterCount;

    Content = Ref<GameObject>(GameObject::Find(kContentPath));
    if (!Content && !contentMissingLogged_) {
        Log::Warning(std::string("ModeLogic_1: no scroll content '") + kContentPath +
                     "'; the battle runs without the camera drag");
        contentMissingLogged_ = true;
    }
    controller->harmEnd = 0;
    // True means that the battle is still running. MonsterPacing and UpdateCreateSpeArmy create no
    // monsters once it is false.
    controller->IsEnd = true;

    playGoldTime = 0.0f;
    monterGoldTime = 0.0f;
    // No purchase is pending, so MonsterPacing will ask for one after the first two seconds.
    IsMonter = false;
    // A purchase left pending by the previous battle does not carry its wait over.
    addTime = 0.0f;
    leveTypeNext = 0;
    // Arms the single opening order that monterArmyTypeCut gives to the enemy when the waiting
    // time is over.
    StartAttack = true;

    TrudgeInstans();
    controller->monterStateType = MonterStateType::eGuard;

    // Snatch levels spawn their fields in the middle of the map; other levels use the scene's four
    // end fields.
    if (IsLevel(LevelAttackType::LevelSnatch)) {
        OnlineMineStart();
    } else {
        OnlineStart();
    }
    // Needs the loaded level and the markers, and may already create monsters, so it stays behind
    // the resets above.
    AttackTypeJudge();

    const float now = Time::Elapsed();
    controller->SpecialAttackTime = now;
    controller->SpecialAttackMonterTime = now;
    // A whole number of seconds from 10 to 14, drawn separately for each side and counted from the
    // same start time.
    controller->SpecialRandom = static_cast<float>(Random::Range(10, 15));
    controller->SpecialRandomMonter = static_cast<float>(Random::Range(10, 15));
    controller->PlayAudioStart();

    controller->Is_rewardEnd = false;
    game->monterFormationType = FormationType::FormationTwo;
    jinyingList.clear();
    MnterCreatHaveCount = 0;

    NextBattleBonus();
    // Special army rows are timed one after another, so the timer, the index and the current row
    // must start together at the first row.
    speTime = 0.0f;
    mCurCreateSpeIndex = 0;
    mCurCreateSpeArmy = levels->GetCurArmySpe(0);

    HudGold(controller->goldNum);
    ModeLogicBase::StartGame(paras);
}

// Places the markers behind the enemy's end of the map, shifted by the level's depth: with a depth
// of 10 the portals stand at z 92 and the red line at z 83.5. New markers start hidden and
// AttackTypeJudge decides which are shown.
void ModeLogic_1::CreateHeiDong() {
    const float depth = GameManager::m_Instance()->monterGuDingNum;
    auto make = [this](Ref<GameObject>& marker, const char* name, TemplateSlot& cache, const Vector3& at) {
        // A marker that still exists is used again where it stands, so it is not spawned twice.
        if (marker) return;
        const GameObject* prefab = Template(name, cache);
        if (prefab == nullptr) return;
        GameObject* obj = PoolManager::Instance()->Spawn(prefab);
        if (obj == nullptr) return;
        obj->GetTransform()->SetPosition(at);
        obj->SetActive(false);
        marker = Ref<GameObject>(obj);
    };
    make(BlackHolePanrt, "heidong", heiDongPrefab_, {0.0f, kMarkerY, kPortalZ + depth});
    make(TipHongxin, "eff_xiantiao", hongXinPrefab_, {0.0f, 0.0f, kRedLineZ + depth});
    make(HeiDong1, "heidong_2", heiDong2Prefab_, {0.0f, kMarkerY, kPortalZ + depth});
}

void ModeLogic_1::ShowMarkers(bool portal, bool secondPortal, bool redLine) {
    SetActive(BlackHolePanrt.Get(), portal);
    SetActive(HeiDong1.Get(), secondPortal);
    SetActive(TipHongxin.Get(), redLine);
}

// Takes the scene's own four field objects instead of spawning any. fieldList and oilFieldPos are
// filled in step, and a missing object is left out of both.
void ModeLogic_1::OnlineStart() {
    fieldList.clear();
    oilFieldPos.clear();
    const float depth = GameManager::m_Instance()->monterGuDingNum;
    SceneModeManager::Oilfields* fields = SceneModeManager::m_Instance()->Getoilfield();
    if (fields == nullptr) Log::Warning("ModeLogic_1: the scene set has no ore fields; the battle has none");
    for (size_t i = 0; i < kEndFields.size(); ++i) {
        GameObject* obj = fields != nullptr ? (*fields)[i].Get() : nullptr;
        // Stored even when null, so that no reference from an earlier battle remains. ExitGame
        // hides the fields through this array.
        oilFieldEnemy[i] = Ref<GameObject>(obj);
        if (obj == nullptr) continue;
        Vector3 at = kEndFields[i];
        // With a depth of 10 the enemy's two fields move from z 76 to z 86.
        if (static_cast<int32_t>(i) >= kEnemyEndFieldsFrom) at.z += depth;
        obj->GetTransform()->SetPosition(at);
        fieldList.push_back(std::make_shared<FieldBase>(obj, kFieldOre));
        oilFieldPos.push_back(at);
        obj->SetActive(true);
    }
    if (!IsHeldLevel()) return;
    // Without an enemy base the enemy's fields are not shown; they stay in the list.
    for (const std::shared_ptr<FieldBase>& field : fieldList) {
        // The player's fields at z 23 stay visible; the enemy's at z 76 plus depth lie beyond the
        // limit of 50 and are hidden.
        if (field->GetPos().z > kEnemySideZ) SetActive(field->GetObj(), false);
    }
}

// Lays out 14 fields as seven rows of two, filling the same two lists as OnlineStart. Without the
// template both lists stay empty.
void ModeLogic_1::OnlineMineStart() {
    fieldList.clear();
    oilFieldPos.clear();
    const GameObject* prefab = Template("scene1_oilfield", oilFieldPrefab_);
    if (prefab == nullptr) return;
    for (int32_t i = 0; i < kMiddleFields; ++i) {
        GameObject* obj = PoolManager::Instance()->Spawn(prefab);
        if (obj == nullptr) continue;
        // Even indexes go left and odd ones right, and the integer division gives both the same
        // row: 0 is at x -1.5, z 35, and 13 is at x 1.5, z 65. A failed spawn leaves a gap without
        // moving the others.
        const Vector3 at{i % 2 == 1 ? kMiddleFieldX : -kMiddleFieldX, kFieldY,
                         kMiddleFieldFirstZ + kMiddleFieldStepZ * static_cast<float>(i / 2)};
        obj->GetTransform()->SetPosition(at);
        fieldList.push_back(std::make_shared<FieldBase>(obj, kFieldOre));
        oilFieldPos.push_back(at);
    }
}

// Chooses by attack type which markers are shown, how many opening miners each side gets, and
// which monsters stand ready. CreateOreSoldier and CreateEnemySoldier later work through the two
// miner counts.
void ModeLogic_1::AttackTypeJudge() {
    Controller* controller = Controller::m_Instance();
    const GameManager* game = GameManager::m_Instance();
    const int32_t level = PlayerDate::mPlayLevel;
    switch (LevelMessage::m_Instance()->mAttacktype) {
        case LevelAttackType::LevelAttack:
            ShowMarkers(false, false, false);
            InstansKuanBingNum = 2;
            InstansMonterKuangbingNum = 5;
            if (level == 1) Level1Monster();
            startMonterJianTa();
            break;
        case LevelAttackType::LevelDefemd:
            ShowMarkers(true, false, true);
            InstansKuanBingNum = 2;
            InstansMonterKuangbingNum = 5;
            SetActive(jidiPanrt1.Get(), false);
            break;
        case LevelAttackType::LevelAwave:
            ShowMarkers(false, true, false);
            // Only the player's count is set here and for boss levels, because CreateEnemySoldier
            // makes no miners on held levels.
            InstansKuanBingNum = TwoOrThree();
            SetActive(jidiPanrt1.Get(), false);
            if (level == 2) {
                Level2Monster();
            } else if (level == 3) {
                Level3Monster();
            } else {
                WaveMonsters();
            }
            break;
        case LevelAttackType::LevelBoss:
            ShowMarkers(true, false, false);
            InstansKuanBingNum = TwoOrThree();
            SetActive(jidiPanrt1.Get(), false);
            controller->bosstype = BattleTables::BossOfLevel(level, controller->BossCount);
            // The boss stands 8 in front of the guard line: with monterGuardZ at 80 and a depth of
            // 10 it appears at z 82.
            InstansBoss(controller->bosstype,
                        {0.0f, 0.0f, game->monterGuardZ - 8.0f + game->monterGuDingNum});
            break;
        case LevelAttackType::LevelElite:
        case LevelAttackType::LevelStrike:
            ShowMarkers(false, false, false);
            InstansKuanBingNum = 2;
            InstansMonterKuangbingNum = 5;
            startMonterJianTa();
            break;
        case LevelAttackType::LevelSnatch:
            ShowMarkers(false, false, false);
            InstansKuanBingNum = 18;
            InstansMonterKuangbingNum = 18;
            break;
        case LevelAttackType::LevelDomination:
            ShowMarkers(false, false, false);
            InstansKuanBingNum = 2;
            InstansMonterKuangbingNum = 5;
            break;
        case LevelAttackType::None:
            break;
    }
    // Must follow the switch, as it replaces the count chosen there, for example 5 on an attack
    // level.
    if (level == 1) InstansMonterKuangbingNum = 1;
}

// Prepares the tutorial's opening fight and does nothing outside the tutorial or after step 5. The
// zero waiting time lets monterArmyTypeCut release the enemy on its first tick, and the formation
// is set before the five monsters are created.
void ModeLogic_1::Level1Monster() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (!tutorial->isTutorial || tutorial->mCurtTutorialStep > 5) return;
    Controller* controller = Controller::m_Instance();
    controller->IsGuideGoballistic = true;
    LevelMessage::m_Instance()->mAttackWaiteTime = 0.0f;
    controller->Formationtransformation(FormationType::FormationSix);
    for (int32_t i = 0; i < 5; ++i)
        MoterCreateArmy(MonterArmyType::eArmyMaster_3);
}

// An ordinary wave, except that the enemy does not wait before it attacks.
void ModeLogic_1::Level2Monster() {
    LevelMessage::m_Instance()->mAttackWaiteTime = 0.0f;
    WaveMonsters();
}

// Uses five fixed shooters instead of the level's wave list, also without a waiting time.
void ModeLogic_1::Level3Monster() {
    LevelMessage::m_Instance()->mAttackWaiteTime = 0.0f;
    Controller::m_Instance()->monterStateType = MonterStateType::eGuard;
    for (int32_t i = 0; i < 5; ++i)
        MoterCreateArmy(MonterArmyType::eArmyShooter_2);
}

void ModeLogic_1::WaveMonsters() {
    // Works on a copy, so creating monsters cannot disturb the loop even if the level's list
    // changes.
    const auto waves = LevelMessage::m_Instance()->mAwaveTypeList;
    for (const std::shared_ptr<MonsterLV>& entry : waves) {
        if (!entry || entry->monsterType == MonsterType::None) {
            Log::Warning("ModeLogic_1: a wave entry without a monster type is skipped");
            continue;
        }
        // The number is carried over unchanged, so MonsterType and MonterArmyType must keep the
        // same values for the same monster.
        MoterCreateArmy(static_cast<MonterArmyType>(entry->monsterType));
    }
}

// Turns the bonuses stored in the preferences into extra units for this battle. A key that is
// absent reads as 0 and gives nothing, and a value other than 1 or 2 is consumed without giving
// units.
void ModeLogic_1::NextBattleBonus() {
    // Each key is read once and consumed: a non-zero value is set back to 0.
    auto take = [](const char* key) {
        const int32_t value = PlayerPrefs::GetInt(key, 0);
        if (value != 0) PlayerPrefs::SetInt(key, 0);
        return value;
    };
    const int32_t super = take("SuperBuff");
    // Value 1 gives three big units and value 2 gives six, each of a randomly drawn type.
    const int32_t superCount = super == 1 ? 3 : super == 2 ? 6 : 0;
    if (superCount > 0) {
        // Only a weak pointer is captured, so the waiting call does not keep the mode alive and
        // does nothing if the mode has gone.
        CoroutineHelper::Instance()->DelayRunByTime(kBonusDelay, [self = weak_from_this(), superCount] {
            const std::shared_ptr<ModeLogicBase> mode = self.lock();
            if (!mode) return;
            for (int32_t i = 0; i < superCount; ++i)
                mode->CreateOurBigArmy(RandomFighter(), false);
        });
    }
    const GameManager* game = GameManager::m_Instance();
    // Ties a preference key to the unit type it grants and to the number granted for a value of 1.
    struct Bonus {
        const char* key;
        ArmyType type;
        int32_t count;
    };
    const std::array<Bonus, 3> bonuses{{{"SoldierBuff", ArmyType::eArmySword_1, game->soliderNumbers},
                                        {"ArcherBuff", ArmyType::eArmyShooter_2, game->archerNumbers},
                                        {"MageBuff", ArmyType::eArmyMaster_3, game->mageNumbers}}};
    for (const Bonus& bonus : bonuses) {
        const int32_t value = take(bonus.key);
        // Value 2 doubles the number: with soliderNumbers at 4 the player gets 8 swordsmen.
        const int32_t count = value == 1 ? bonus.count : value == 2 ? 2 * bonus.count : 0;
        for (int32_t i = 0; i < count; ++i)
            CreateArmy(bonus.type, false);
    }
}

// ---- The tick

void ModeLogic_1::Update(float SecTime) {
    ModeLogicBase::Update(SecTime);
    TestShortcuts();
    Controller* controller = Controller::m_Instance();

    WalkByIndex(resistBaseList, [SecTime](ResistBase& barricade) { barricade.Run(SecTime); });
    if (monsterTower) monsterTower->Run(SecTime);
    if (playTower) playTower->Run(SecTime);
    WalkByIndex(playBaseList, [SecTime](PlayBase& unit) { unit.Run(SecTime); });
    WalkByIndex(monterBaseList, [SecTime](MonterBase& monter) { monter.Run(SecTime); });
    WalkByIndex(controller->playjian, [SecTime](JianTaBase& tower) { tower.Run(SecTime); });
    WalkByIndex(controller->monterjian, [SecTime](JianTaBase& tower) { tower.Run(SecTime); });

    EnemyAttacked* director = EnemyAttacked::m_Instance();
    director->TimeCallMethond(SecTime);
    director->PassFps(SecTime);
    director->ShowNewSoliderInfo(SecTime);
    director->SetGameContent(SecTime);
    director->GetLevelFailedPeople();

    CreateOreSoldier(SecTime);
    CreateEnemySoldier(SecTime);
    MonsterQiXiCreatArmy();
    MonsterPacing(SecTime);
    GoldTicks(SecTime);
    ReliveShield(SecTime);
    // A second walk, so that the health bars are updated after the units and towers have acted in
    // this tick.
    WalkByIndex(resistBaseList, [SecTime](ResistBase& barricade) { barricade.HpShow()->Run(SecTime); });

    playIsNodown();
    // Reacts to the change of Is_NoDown from true to false, so the towers are lowered once and not
    // on each tick. The previous value is updated whatever the army state, so a change that comes
    // while the army is not attacking is not made up for later.
    if (Is_lastIsNodown && !Is_NoDown && controller->armyStateType == ArmyStateType::eAttack)
        LowerTowers(controller->playjian);
    Is_lastIsNodown = Is_NoDown;

    IsMonterBreakFlase();
    monterArmyTypeCut();
    controller->PlayGraudType();
    controller->MonterGraudType();
    // Tested after monterArmyTypeCut, which may have changed the state in this same tick.
    if (controller->monterStateType == MonterStateType::eGuard) controller->IsGraudSit();
    FirstBlood();
    controller->SpecialAttack();
    controller->MonterSpecialAttack();
    controller->eArmyMill_audio();
    controller->SurroundAttack();
    controller->PlayZhaDanBeak();
    UpdateCreateSpeArmy(SecTime);
}

// K adds gold and speeds time up to 3, Q sets it back to 1, and G steps through the enemy's
// formations.
void ModeLogic_1::TestShortcuts() {
    if (!GameMain::ShortcutsAllowed()) return;
    Controller* controller = Controller::m_Instance();
    if (Input::GetKeyDown(KeyCode::K)) {
        controller->AddGold(kShortcutGold, true);
        Time::SetTimeScale(kShortcutSpeed);
    }
    if (Input::GetKeyDown(KeyCode::Q)) Time::SetTimeScale(1.0f);
    if (Input::GetKeyDown(KeyCode::G)) {
        // Steps before applying, so from 0 the first press selects 1, and after 5 it returns to 0.
        typeNUm = typeNUm >= kLastFormation ? 0 : typeNUm + 1;
        Log::Info(std::string("ModeLogic_1: enemy formation ") +
                  kFormationNames[static_cast<size_t>(typeNUm)]);
        controller->MonterFormation(static_cast<FormationType>(typeNUm));
    }
}

// Makes the player's opening miners one per second until the count is reached. With a count of 2
// they come after about one and two seconds, then the flag goes off. During the tutorial's first
// steps it returns before adding time, so the period starts fresh at step 6.
void ModeLogic_1::CreateOreSoldier(float SecTime) {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < 6) return;
    StartCreateOre* ore = StartCreateOre::m_Instance();
    if (!ore->IsOreSoldier) return;
    ore->solidProdoctTime += SecTime;
    if (ore->solidProdoctTime >= kMinerPeriod) {
        ore->solidProdoctTime = 0.0f;
        ++ore->OreIndex;
        CreateArmy(ArmyType::eArmyMill_4, false);
        HudHeroCount();
    }
    // Tested outside the timer, so a count of zero ends the production without creating a miner.
    if (ore->OreIndex >= InstansKuanBingNum) {
        ore->OreIndex = 0;
        ore->IsOreSoldier = false;
    }
}

// The enemy's counterpart of CreateOreSoldier, without the tutorial hold and the HUD. On held
// levels the time still adds up, but no miner is created.
void ModeLogic_1::CreateEnemySoldier(float SecTime) {
    StartCreateOre* ore = StartCreateOre::m_Instance();
    if (!ore->IsEnemySoldier) return;
    ore->enemyProdoctTime += SecTime;
    if (!IsHeldLevel() && ore->enemyProdoctTime >= kMinerPeriod) {
        ore->enemyProdoctTime = 0.0f;
        ++ore->EnemyIndex;
        MoterCreateArmy(MonterArmyType::eArmyMill_4);
    }
    if (ore->EnemyIndex >= InstansMonterKuangbingNum) {
        ore->EnemyIndex = 0;
        ore->IsEnemySoldier = false;
    }
}

// Alternates between two phases: while IsMonter is false it calls MonterInstans, and while it is
// true it waits for InstansTime before creating the monster. Boss levels and modes other than the
// normal one stop before the second phase.
void ModeLogic_1::MonsterPacing(float SecTime) {
    if (!IsMonter && Time::Elapsed() - startTime > kFirstPurchaseAfter) MonterInstans();
    Controller* controller = Controller::m_Instance();
    if (!IsMonter || controller->CurModeType != ModeType::nomalType || IsLevel(LevelAttackType::LevelBoss))
        return;
    addTime += SecTime;
    // The time has already been added at this point, so a purchase that falls due during the
    // relive wait is delivered as soon as that wait ends.
    if (addTime < InstansTime || isReliveWait) return;
    IsMonter = false;
    addTime = 0.0f;
    const int32_t entries = static_cast<int32_t>(LevelMessage::m_Instance()->mAttackTypeList.size());
    ++leveTypeNext;
    // Wraps round the attack list: three entries give 0, 1, 2 and then 0 again. An empty list
    // keeps the index at 0.
    if (leveTypeNext > entries - 1) leveTypeNext = 0;
    // Once the fight is decided the bought monster is dropped.
    if (controller->IsEnd) controller->MonterCreatArmy(static_cast<MonterArmyType>(randomNum));
}

// Each tower sets its own period and amount. A timer restarts from zero after paying, so one tick
// pays at most once per side however long it was.
void ModeLogic_1::GoldTicks(float SecTime) {
    playGoldTime += SecTime;
    monterGoldTime += SecTime;
    if (playTower && playGoldTime >= playTower->GetmGoidTime()) {
        playTower->AddGoid(playTower->GetMGoldNum());
        playGoldTime = 0.0f;
    }
    if (monsterTower && monterGoldTime >= monsterTower->GetmGoidTime()) {
        monsterTower->AddGoid(monsterTower->GetMGoldNum());
        monterGoldTime = 0.0f;
    }
}

// Ends the shield that ReliveGame started, turning both IsRelive flags back together with the
// visible effect.
void ModeLogic_1::ReliveShield(float SecTime) {
    if (!IsRelive) return;
    reliveTime += SecTime;
    if (reliveTime < kReliveShield) return;
    IsRelive = false;
    Controller::m_Instance()->IsRelive = true;
    if (playTower) playTower->ShowEffDef(false);
}

// Works out anew on each tick whether a unit on either side still holds a target. The links are
// weak, so a target that has been destroyed counts as none.
void ModeLogic_1::IsMonterBreakFlase() {
    const bool monsterHolds = std::any_of(monterBaseList.begin(), monterBaseList.end(),
                                          [](const auto& m) { return !m->mPlayBase.expired(); });
    const bool playerHolds = std::any_of(playBaseList.begin(), playBaseList.end(),
                                         [](const auto& p) { return !p->mMonterBase.expired(); });
    Controller::IsBreak = monsterHolds || playerHolds;
}

void ModeLogic_1::monterArmyTypeCut() {
    Controller* controller = Controller::m_Instance();
    // Until the waiting time is over the guard state is set again on each tick, which overrides
    // any other state given to the enemy meanwhile.
    if (Time::Elapsed() - startTime < LevelMessage::m_Instance()->mAttackWaiteTime) {
        controller->monterStateType = MonterStateType::eGuard;
        return;
    }
    if (StartAttack) {
        EnemyAttacked* director = EnemyAttacked::m_Instance();
        switch (LevelMessage::m_Instance()->mAttacktype) {
            case LevelAttackType::LevelDefemd:
                director->DefenseAttack();
                break;
            case LevelAttackType::LevelAwave:
            case LevelAttackType::LevelBoss:
                director->WaveType();
                break;
            case LevelAttackType::LevelAttack:
            case LevelAttackType::LevelElite:
            case LevelAttackType::LevelStrike:
                director->EnemyInto(true);
                break;
            // Other types, such as snatch and domination, get no opening order, but the flag below
            // is cleared for them too.
            default:
                break;
        }
        StartAttack = false;
    }
    controller->ChangeMonterArmyState();
}

// Raises each side's towers once per battle, after that side's trigger was set and while it is on
// guard. A trigger set in another state is kept and takes effect when the side returns to guard.
void ModeLogic_1::FirstBlood() {
    Controller* controller = Controller::m_Instance();
    if (!controller->Ismonter_blood && Ismonter_blood &&
        controller->monterStateType == MonterStateType::eGuard) {
        RaiseTowers(controller->monterjian);
        controller->Ismonter_blood = true;
    }
    if (!controller->Isplay_bloofd && Isplay_bloofd && controller->armyStateType == ArmyStateType::eGuard) {
        RaiseTowers(controller->playjian);
        controller->Isplay_bloofd = true;
    }
}

void ModeLogic_1::UpdateCreateSpeArmy(float SecTime) {
    const LevelMessage* levels = LevelMessage::m_Instance();
    if (!IsInstansEnmy || mCurCreateSpeIndex < 0 ||
        mCurCreateSpeIndex >= static_cast<int32_t>(levels->mSpeArmyList.size()))
        return;
    // The two limits differ at the edge: 50 monsters already block a row, while a population of
    // exactly 60 does not. The timer stands still while either limit holds.
    if (monterBaseList.size() >= kSpecialArmyMaxMonsters || MnterCreatHaveCount > kSpecialArmyMaxPopulation ||
        !mCurCreateSpeArmy)
        return;
    // The time adds up during the relive wait too, so a row that fell due meanwhile comes when it ends.
    speTime += SecTime;
    if (speTime < mCurCreateSpeArmy->mShowUpTime || isReliveWait || !Controller::m_Instance()->IsEnd) return;
    MonterLingTouCreatArmy(static_cast<MonterArmyType>(mCurCreateSpeArmy->mModeId), kSpecialArmyEnd);
    // Each row's time counts from the one before it: rows of 20 and 30 seconds appear after 20 and
    // 50 seconds of counted time.
    speTime = 0.0f;
    ++mCurCreateSpeIndex;
    // May step past the last row; the index test at the top then ends the special armies.
    mCurCreateSpeArmy = levels->GetCurArmySpe(mCurCreateSpeIndex);
    Log::Debug("create spe");
}

// ---- Pause and resume

void ModeLogic_1::PauseGame(const ObjectArray& paras) {
    ModeLogicBase::PauseGame(paras);
    GameManager* game = GameManager::m_Instance();
    for (const std::shared_ptr<PlayBase>& unit : playBaseList) {
        NavMeshAgent* agent = unit->GetNavMeshAgent();
        if (agent != nullptr && agent->Enabled()) agent->SetDestination(unit->GetPos());
    }
    for (const std::shared_ptr<PlayBase>& unit : playBaseList) {
        Animator* animator = unit->GetAnimator();
        game->AnimtorSit(animator);
        if (animator != nullptr) animator->Play("Idle");
    }
    for (const std::shared_ptr<MonterBase>& monter : monterBaseList) {
        if (NavMeshAgent* agent = AgentOf(*monter)) agent->SetSpeed(0.0f);
        game->AnimtorSit(monter->GetAnimator());
    }
}

void ModeLogic_1::ResumeGame(const ObjectArray& paras) {
    ModeLogicBase::ResumeGame(paras);
    for (const std::shared_ptr<MonterBase>& monter : monterBaseList) {
        // PauseGame overwrote the agent's speed, so it is restored from the monster's own value;
        // without this the monster would stay where it is.
        if (NavMeshAgent* agent = AgentOf(*monter)) agent->SetSpeed(monter->mMoveSpeed);
    }
    // Walks a copy, as switching a unit's state may change the unit list.
    const auto units = playBaseList;
    for (const std::shared_ptr<PlayBase>& unit : units) {
        if (unit->playtype) unit->playtype->PauseTypeCut();
    }
}

// ---- The relive

void ModeLogic_1::ReliveGame(const ObjectArray& paras) {
    ModeLogicBase::ReliveGame(paras);
    Controller* controller = Controller::m_Instance();
    controller->Isfuhuo = true;

    if (playTower) playTower->SetGetHp(playTower->GetMaxHP());
    IsRelive = true;
    reliveTime = 0.0f;
    controller->IsRelive = false;
    if (playTower) playTower->HideHpShow();
    if (monsterTower) monsterTower->HideHpShow();

    // Holds back both bought monsters and special armies until the delayed call below clears it.
    isReliveWait = true;
    CoroutineHelper::Instance()->DelayRunByTime(kReliveWait, [self = weak_from_this()] {
        // The weak pointer refers to the base class, so it is cast back to reach this mode's own
        // members.
        if (const auto mode = std::dynamic_pointer_cast<ModeLogic_1>(self.lock())) mode->isReliveWait = false;
    });
    const LevelMessage* levels = LevelMessage::m_Instance();
    // Boss levels and levels with a StartBossLimit of zero give random fighters; the rest give
    // five units through CreateZhaDanRen.
    if (IsLevel(LevelAttackType::LevelBoss) || levels->StartBossLimit == 0.0f) {
        for (int32_t i = 0; i < kReliveArmy; ++i)
            CreateArmy(RandomFighter(), false);
    } else {
        for (int32_t i = 0; i < kReliveArmy; ++i)
            CreateZhaDanRen(Vector3::Zero());
    }
    HudHeroCount();

    if (playTower) {
        SetActive(playTower->GetModeGame(), true);
        playTower->ShowEffDef(true);
    }

    for (const std::shared_ptr<MonterBase>& monter : monterBaseList) {
        monter->stateType = PlayStateType::charge;
        if (monter->monterType) monter->monterType->Is_win = true;
    }
    for (const std::shared_ptr<PlayBase>& unit : playBaseList)
        unit->stateType = PlayStateType::charge;
    controller->isGaming = true;
    CameraCouldMove();
    EnemyAttacked::m_Instance()->IsOver = false;
    // The unit deaths after a revive fall in their own styles again.
    EnemyAttacked::m_Instance()->Is_LimtTime = false;

    controller->AddGold(controller->mBaseGoldCount, true);
    controller->Is_Relive = true;
    controller->Is_monerReliveAttack = true;

    // The handle is kept so that the next StartGame can cancel the call.
    Diex = CoroutineHelper::Instance()->DelayRunByTime(kCounterAttackAfter, [self = weak_from_this()] {
        if (const auto mode = std::dynamic_pointer_cast<ModeLogic_1>(self.lock()))
            mode->ReliveCounterAttack();
    });
}

// Runs 5 seconds after the relive and returns the enemy to guard before its attack. That attack
// follows 15 seconds later if the player has no units, or 20 if there are some, which makes 20 or
// 25 seconds after the relive. Defence levels have no counter-attack.
void ModeLogic_1::ReliveCounterAttack() {
    if (IsLevel(LevelAttackType::LevelDefemd)) {
        Log::Debug("返回");
        return;
    }
    Controller::m_Instance()->monterStateType = MonterStateType::eGuard;
    // Settled now and captured by value. Wave and boss levels must also be switched to the attack
    // state, while for other levels EnemyInto is the whole attack.
    const bool wave = IsLevel(LevelAttackType::LevelAwave) || IsLevel(LevelAttackType::LevelBoss);
    // The enemy attacks at once when the player has no units left, else 5 s later with the HUD's hint.
    auto attack = [wave](bool withHint) {
        Controller* controller = Controller::m_Instance();
        controller->Is_monerReliveAttack = false;
        EnemyAttacked::m_Instance()->EnemyInto(true);
        if (!wave) return;
        controller->monterStateType = MonterStateType::eAttack;
        if (!withHint) return;
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->StartShowAttack();
    };
    CoroutineHelper::Instance()->DelayRunByTime(kCounterAttackWait, [self = weak_from_this(), attack] {
        const std::shared_ptr<ModeLogicBase> mode = self.lock();
        if (!mode) return;
        // The units are counted after the wait, so those lost or created during it make the
        // difference.
        if (mode->playBaseList.empty()) {
            attack(false);
            return;
        }
        // This call does not hold or check the mode; only stopping CoroutineHelper keeps it from
        // running after the battle has been left.
        CoroutineHelper::Instance()->DelayRunByTime(kCounterAttackExtra, [attack] { attack(true); });
    });
}

// ---- Restart, end and exit

void ModeLogic_1::ReturnUnits(float playerZ, float monsterZ) {
    PoolManager* pools = PoolManager::Instance();
    auto park = [pools](GameObject* obj, float z) {
        if (obj == nullptr) return;
        pools->Unspawn(obj);
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        obj->SetActive(false);
    };
    for (const std::shared_ptr<PlayBase>& unit : playBaseList)
        park(unit->GetObj(), playerZ);
    for (const std::shared_ptr<MonterBase>& monter : monterBaseList)
        park(monter->GetObj(), monsterZ);
    playBaseList.clear();
    monterBaseList.clear();
    pools->UnspawnAll();
}

void ModeLogic_1::ReturnChildren(const char* name) {
    GameObject* root = GameObject::Find(name);
    if (root == nullptr) return;
    std::vector<GameObject*> active;
    Transform* parent = root->GetTransform();
    for (int32_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->GetChild(i)->GetGameObject();
        // Collected first and returned in a second loop, because returning a child may change its
        // parent's child list and shift the indexes.
        if (child->ActiveSelf()) active.push_back(child);
    }
    for (GameObject* child : active)
        PoolManager::Instance()->UnspawnPanrt(child);
}

void ModeLogic_1::HideBarricadeRows() {
    SetActive(jidiPanrt.Get(), false);
    SetActive(jidiPanrt1.Get(), false);
}

void ModeLogic_1::ResetGame(const ObjectArray& paras) {
    // The old battle's delayed calls (the counter-attack schedule, the bonus units, the opening batch)
    // must not land in the new one.
    CoroutineHelper::Instance()->Stop();
    // That includes a pending re-choice of the enemy's formation, which would have cleared this flag.
    Controller::m_Instance()->Is_zhuanHuan = true;
    ModeLogicBase::ResetGame(paras);
    HideBarricadeRows();
    ReturnUnits(kParkPlayerZ, kParkMonsterResetZ);
    Controller* controller = Controller::m_Instance();
    // The player's gold has to be set here, as StartGame resets only the enemy's and merely
    // displays this one.
    controller->goldNum = controller->mBaseGoldCount;
    controller->monterGoldNum = controller->mBaseMonsterCount;
    HudGold(controller->goldNum);
    ReturnChildren("bow");
    ReturnChildren("monterflybow");
    // Comes after the old units and arrows are gone, because it spawns the new battle's objects
    // into the same lists and pools.
    StartGame({});
    StartCreateOre::m_Instance()->IntiCreateOre();
    Log::Info("重新开始");
}

// Clears the field but leaves delayed calls running. With IsEnd false, purchases and special
// armies create no more monsters.
void ModeLogic_1::EndGame(const ObjectArray& paras) {
    ReturnUnits(kParkPlayerZ, kParkMonsterEndZ);
    Controller::m_Instance()->IsEnd = false;
    ModeLogicBase::EndGame(paras);
}

// Leaves the battle for the home view: it resets the scroll content and camera, empties the lists,
// stops delayed work and hides the scene's own objects.
void ModeLogic_1::ExitGame(const ObjectArray& paras) {
    ModeLogicBase::ExitGame(paras);
    Controller* controller = Controller::m_Instance();
    if (Content) Content->GetTransform()->SetLocalPosition(kContentHome);
    if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
        camera->GetTransform()->SetPosition({0.0f, kCameraHeight, controller->camera_StartPosZ()});
    if (CameraAnimatior* animator = CameraAnimatior::Instance()) animator->CameraCanNotMove();

    oilFieldPos.clear();
    playBaseList.clear();
    monterBaseList.clear();
    PoolManager::Instance()->UnspawnAll();
    // Also ends a counter-attack that is still waiting, which would otherwise change the
    // controller's state after the exit.
    CoroutineHelper::Instance()->Stop();
    // The director's pending routines end with the battle, and both sides' opening miners stop.
    EnemyAttacked::m_Instance()->ClearCallMethond();
    StartCreateOre::m_Instance()->ClearCreateOre();
    HideBarricadeRows();

    // These belong to the scene and are only switched off, so that OnlineStart can place and show
    // them again.
    for (const Ref<GameObject>& field : oilFieldEnemy)
        SetActive(field.Get(), false);
    if (monsterTower) SetActive(monsterTower->GetObj(), false);
    if (playTower) SetActive(playTower->GetObj(), false);

    controller->IsEnd = false;
    ReturnChildren("bow");
    ReturnChildren("monterflybow");
    for (const std::shared_ptr<ResistBase>& barricade : resistBaseList)
        barricade->HpShow()->ShowHp(false);
    if (playTower) {
        playTower->HideHpShow();
        // The shield may still be showing if the battle is left shortly after a relive.
        playTower->ShowEffDef(false);
    }
    if (monsterTower) {
        monsterTower->HideHpShow();
        monsterTower->ShowEffDef(false);
    }
}
