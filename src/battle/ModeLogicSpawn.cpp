// The battle mode's spawners of the player's units: ordinary soldiers, super soldiers, bombers and the
// opening batch of a super-start battle.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/Play.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/PlayType1.h"
#include "battle/units/PlayType2.h"
#include "battle/units/PlayType3.h"
#include "battle/units/PlayType4.h"
#include "battle/units/PlayType5.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr float kSoldierScale = 1.3f;
constexpr float kBigScale = 1.8f;
// Stands in for the row's CreatHaveCount when a bomber gets its stats.
constexpr int32_t kBomberWeight = 2;
// Where new units appear: behind the headquarters (which stands at z 15.8), super soldiers further back,
// bombers between.
constexpr Vector3 kSoldierSpawn{0.0f, 0.0f, 13.0f};
constexpr float kBigSpawnZ = 6.0f;
constexpr float kBomberSpawnZ = 10.0f;
constexpr float kSpawnSideX = 1.5f;
constexpr Vector3 kRampageEffectPos{0.0f, 0.0f, 12.0f};
constexpr float kDebugTextDelay = 0.3f;
constexpr float kOpeningBatchDelay = 1.5f;
constexpr float kRampageEffectLife = 0.5f;
// From this campaign level on the super start raises the level of the units it brings.
constexpr int32_t kSuperStartBonusFromLevel = 16;

// The numbers in the names cross over: eArmyMaster_3 gets PlayType4 and eArmyMill_4 gets
// PlayType3. A value outside the enum falls through to null, which SpawnUnit does not test, so the
// callers check the type beforehand.
std::shared_ptr<PlayType> MakeBehaviour(ArmyType type) {
    switch (type) {
        case ArmyType::eArmySword_1:
            return std::make_shared<PlayType1>();
        case ArmyType::eArmyShooter_2:
            return std::make_shared<PlayType2>();
        case ArmyType::eArmyMaster_3:
            return std::make_shared<PlayType4>();
        case ArmyType::eArmyMill_4:
            return std::make_shared<PlayType3>();
        case ArmyType::eArmyMill_5:
            return std::make_shared<PlayType5>();
    }
    return nullptr;
}

// The types that may be super soldiers and that may be placed straight into formation.
bool IsFighter(ArmyType type) {
    return type == ArmyType::eArmySword_1 || type == ArmyType::eArmyShooter_2 ||
           type == ArmyType::eArmyMaster_3;
}

float RandomSideX() {
    return Random::Range(0, 2) == 0 ? kSpawnSideX : -kSpawnSideX;
}

void SetActiveChild(GameObject* root, const char* path, bool active) {
    // A path that is not found is skipped without a message.
    if (Transform* child = Extension::ExtFindChild(root, path)) child->GetGameObject()->SetActive(active);
}

// The HUD's debug texts of a new unit, 0.3 s after its spawn; they show only in the debug mode.
void ShowDebugTexts(const std::shared_ptr<Play>& unit, float level, bool big) {
    // The closure holds the unit, so it stays valid through the delay even if the battle drops it.
    // Level is the value at the spawn, while hit points and attack are read when the text is
    // shown.
    CoroutineHelper::Instance()->DelayRunByTime(kDebugTextDelay, [unit, level, big] {
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        if (hud == nullptr) return;
        using Text = void (KUI_GamePanel::*)(float, float, float);
        static constexpr std::array<Text, 3> kTexts{&KUI_GamePanel::UpdateArmy1, &KUI_GamePanel::UpdateArmy2,
                                                    &KUI_GamePanel::UpdateArmy3};
        static constexpr std::array<Text, 3> kSuperTexts{&KUI_GamePanel::UpdateArmySuper1,
                                                         &KUI_GamePanel::UpdateArmySuper2,
                                                         &KUI_GamePanel::UpdateArmySuper3};
        // A negative type would turn into a huge unsigned number, so the one comparison below
        // covers both ends. Slots 0 to 2 have a text; higher types show none.
        const auto slot = static_cast<size_t>(unit->type);
        if (slot >= kTexts.size()) return;
        (hud->*(big ? kSuperTexts : kTexts)[slot])(level, unit->mMaxHP, unit->mAttack);
    });
}

}  // namespace

// Takes a copy from the pool and adds the unit to playBaseList before it has stats, guards or a
// position, which the caller supplies. A null model or an empty pool answer leaves the list and
// the id counter unchanged.
std::shared_ptr<Play> ModeLogicBase::SpawnUnit(const GameObject* model, ArmyType armyType, float scale,
                                               bool advanceId) {
    if (model == nullptr) return nullptr;
    GameObject* instance = PoolManager::Instance()->Spawn(model);
    if (instance == nullptr) return nullptr;
    // Advanced after the pool has delivered, so a failed spawn uses up no id. Without the advance
    // the unit gets the id of the last one made.
    if (advanceId) ++modeLogicPlayId;
    std::shared_ptr<Play> unit =
        Play::Create(modeLogicPlayId, armyType, instance, MakeBehaviour(armyType), scale);
    playBaseList.push_back(unit);
    return unit;
}

void ModeLogicBase::LayOutPlayers() {
    GameManager* manager = GameManager::m_Instance();
    // The shape and the list are brought up to date before the places are handed out, because list
    // index i takes place i. The whole list is served again, not just the new unit. With 12 units
    // and 10 places the last two keep the mEndPos they had.
    manager->ChangeTheShape({0.0f, 0.0f, GameManager::PlayGuardZ()});
    PlayBaseListShort();
    for (size_t i = 0; i < playBaseList.size() && i < manager->posList.size(); ++i)
        playBaseList[i]->mEndPos = manager->posList[i];
}

// The two bonuses do not add up, and Isfuhuo comes first. A row at level 10 gives 12 with it; in a
// super start from campaign level 16 on it gives 12 to 14; otherwise it stays 10.
float ModeLogicBase::SpawnLevel(const ArmyInfo& row) const {
    const ModeLogicManager* controller = ModeLogicManager::m_Instance();
    float level = row.Level();
    if (controller->Isfuhuo) {
        level += 2.0f;
    } else if (controller->IsGoballistic && PlayerDate::mPlayLevel >= kSuperStartBonusFromLevel) {
        level += static_cast<float>(Random::Range(2, 5));
    }
    return level;
}

// Attack, hit points and attack speed follow the level, while ranges and target count come
// straight from the row. Move speed and weight are parameters because soldiers, super soldiers and
// bombers each set them differently.
void ModeLogicBase::GiveStats(Play& unit, const ArmyInfo& row, float level, float moveSpeed, int32_t weight,
                              bool big) {
    unit.SetMessage(moveSpeed, row.mCurAttackSpeed(level), row.mCurAttack(level), row.AttackRange,
                    row.AttackRayDistance, row.mCurHp(level), weight, row.TargetCount, SoldierMoveSpeed,
                    SoldierAttackSpeed, big);
    unit.SetGuard(playTower, monsterTower);
}

// The part that CreateArmy and CreateOurBigArmy share: all but the type check, the position and
// the debug text. It works only while IsEnd is true. The level is written just on success, so
// callers must test the returned pointer before they use it.
std::shared_ptr<Play> ModeLogicBase::SpawnSoldier(ArmyType armyType, bool big, float& level) {
    if (!ModeLogicManager::m_Instance()->IsEnd) return nullptr;
    const std::shared_ptr<ArmyInfo> row =
        ArmyManager::m_Instance()->GetArmyInfo(static_cast<int32_t>(armyType));
    if (!row) {
        Log::Error("ModeLogicBase: the unit table has no row for army type " +
                   std::to_string(static_cast<int32_t>(armyType)));
        return nullptr;
    }
    // Gives 0 to 99, which adds 0 to 1.98 to the row's move speed below: a draw of 50 adds 1.
    // Units of one type therefore do not move in step.
    const int32_t r = Random::Range(0, 100);
    const GameObject* model =
        GameModeManager::m_Instance()->GetObj(static_cast<int32_t>(armyType), true, 0, big);
    std::shared_ptr<Play> unit = SpawnUnit(model, armyType, big ? kBigScale : kSoldierScale, true);
    if (!unit) return nullptr;
    level = SpawnLevel(*row);
    // A super soldier takes no population.
    GiveStats(*unit, *row, level, row->MoveSpeed + 2.0f * static_cast<float>(r) / 100.0f,
              big ? 0 : row->CreatHaveCount, big);
    // The layout comes before the return because both callers may read mEndPos to place the unit
    // in its formation.
    LayOutPlayers();
    return unit;
}

void ModeLogicBase::CreateArmy(ArmyType armyType, bool /*IsStart*/) {
    // eArmyMill_5 is refused here: the bomber has its own spawner with another model and other
    // rules.
    if (static_cast<int32_t>(armyType) < 0 || armyType > ArmyType::eArmyMill_4) {
        Log::Warning("ModeLogicBase: no soldier of army type " +
                     std::to_string(static_cast<int32_t>(armyType)));
        return;
    }
    float level = 0.0f;
    const std::shared_ptr<Play> unit = SpawnSoldier(armyType, false, level);
    if (!unit) return;
    const ModeLogicManager* controller = ModeLogicManager::m_Instance();
    Transform* transform = unit->GetTrs();
    // The default place. The test below overrides it for fighters, so eArmyMill_4 starts here even
    // in a super start.
    transform->SetPosition(kSoldierSpawn);
    // The super start's army, and every fighter once the tutorial's opening battle has begun, stand in
    // formation at once.
    if (IsFighter(armyType) && (controller->IsGoballistic || controller->IsGuideGoballistic))
        transform->SetPosition(unit->mEndPos);
    ShowDebugTexts(unit, level, false);
}

void ModeLogicBase::CreateOurBigArmy(ArmyType armyType, bool /*isTouch*/) {
    if (!IsFighter(armyType)) {
        Log::Warning("ModeLogicBase: no super soldier of army type " +
                     std::to_string(static_cast<int32_t>(armyType)));
        return;
    }
    float level = 0.0f;
    const std::shared_ptr<Play> unit = SpawnSoldier(armyType, true, level);
    if (!unit) return;
    Transform* transform = unit->GetTrs();
    transform->SetPosition({RandomSideX(), 0.0f, kBigSpawnZ});
    // The side position holds in a normal battle. In a super start the unit goes to the place
    // LayOutPlayers gave it; unlike in CreateArmy, IsGuideGoballistic has no effect here.
    if (ModeLogicManager::m_Instance()->IsGoballistic) transform->SetPosition(unit->mEndPos);
    ShowDebugTexts(unit, level, true);
}

// Does not go through SpawnSoldier, so IsEnd is not asked and no id is used up. Model and row are
// both checked before the pool, so an early return leaves no copy behind. The position passed in
// is ignored.
void ModeLogicBase::CreateZhaDanRen(const Vector3& /*pos*/) {
    const GameObject* model = ModeLogicManager::m_Instance()->playZhaDanRen();
    if (model == nullptr) return;
    const std::shared_ptr<ArmyInfo> row =
        ArmyManager::m_Instance()->GetArmyInfo(static_cast<int32_t>(ArmyType::eArmyShooter_2));
    if (!row) {
        Log::Error("ModeLogicBase: the unit table has no archer row for the bomber's stats");
        return;
    }
    GameObject* instance = PoolManager::Instance()->Spawn(model);
    if (instance == nullptr) return;
    // The children are switched on or off explicitly, so the look does not depend on the state in
    // which a pooled copy was returned.
    SetActiveChild(instance, "mode", true);
    SetActiveChild(instance, "Role_zhdan", true);
    SetActiveChild(instance, "Bip001", false);
    // A bomber shares its id with the last unit made by the other two spawners.
    std::shared_ptr<Play> unit = Play::Create(modeLogicPlayId, ArmyType::eArmyMill_5, instance,
                                              MakeBehaviour(ArmyType::eArmyMill_5), kSoldierScale);
    playBaseList.push_back(unit);
    const float grade =
        static_cast<float>(static_cast<int32_t>(LevelIncreNumManager::m_Instance()->MonsterGrade));
    // The bomber keeps pace with the enemy: a row at level 8 against a grade of 12.7 gives 12,
    // while a row at level 15 stays at 15.
    const float level = std::max(row->Level(), grade);
    GiveStats(*unit, *row, level, row->MoveSpeed, kBomberWeight, false);
    LayOutPlayers();
    // Set after the layout, which changes mEndPos but not where the bomber stands now.
    unit->GetTrs()->SetPosition({RandomSideX(), 0.0f, kBomberSpawnZ});
}

// Shows the effect at once and brings the army 1.5 seconds later. IsGoballistic has to stay true
// all that time, as CreateArmy and SpawnLevel read it for each unit of the batch.
void ModeLogicBase::TrudgeInstans() {
    ModeLogicManager* controller = ModeLogicManager::m_Instance();
    if (!controller->IsGoballistic) return;
    // Stays empty if there is no effect model or the pool gives no copy; the batch is made all the
    // same.
    PoolUse effect;
    if (const GameObject* model = controller->baoZouTeXiaoGame()) {
        if (GameObject* instance = PoolManager::Instance()->Spawn(model)) {
            instance->GetTransform()->SetPosition(kRampageEffectPos);
            effect = PoolUse::Of(instance);
        }
    }
    // The closure holds the mode weakly, so a mode that has ended during the delay is not kept
    // alive and brings no units. Panel and manager are looked up when the delay is over.
    CoroutineHelper::Instance()->DelayRunByTime(kOpeningBatchDelay, [self = weak_from_this(), effect] {
        const std::shared_ptr<ModeLogicBase> mode = self.lock();
        if (!mode) return;
        ModeLogicManager* manager = ModeLogicManager::m_Instance();
        const std::array<int32_t, 4>& unlock = PlayerDate::mGameCreteLockList;
        const int32_t level = PlayerDate::mPlayLevel;
        // The last two unlock levels choose the batch. If they were 5 and 10, level 12 would get
        // five of each fighter, 15 in all, level 7 seven swords and seven shooters, and level 3
        // twelve swords.
        if (level >= unlock[unlock.size() - 1]) {
            for (int32_t i = 0; i < 5; ++i) {
                mode->CreateArmy(ArmyType::eArmySword_1, false);
                mode->CreateArmy(ArmyType::eArmyShooter_2, false);
                mode->CreateArmy(ArmyType::eArmyMaster_3, false);
            }
        } else if (level < unlock[unlock.size() - 2]) {
            for (int32_t i = 0; i < 12; ++i)
                mode->CreateArmy(ArmyType::eArmySword_1, false);
        } else {
            for (int32_t i = 0; i < 7; ++i) {
                mode->CreateArmy(ArmyType::eArmySword_1, false);
                mode->CreateArmy(ArmyType::eArmyShooter_2, false);
            }
        }
        // Cleared after the last unit. Any earlier and the rest of the batch would start at the
        // spawn point instead of in formation and lose the level bonus.
        manager->IsGoballistic = false;
        // The effect goes back to its pool unless a restart has already returned it and it serves again.
        CoroutineHelper::Instance()->DelayRunByTime(kRampageEffectLife,
                                                    [effect] { PoolManager::Instance()->Unspawn(effect); });
        // Called once at the end, when the whole batch is in the list.
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateTxt_HeroCount();
    });
}
