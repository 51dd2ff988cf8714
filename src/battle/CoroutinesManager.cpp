#include "battle/CoroutinesManager.h"

#include <memory>
#include <utility>

#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr float kProductStep = 1.0f;

bool SameBattle(uint32_t battle) {
    return EnemyAttacked::m_Instance()->BattleGeneration() == battle;
}

bool BattleRuns(uint32_t battle) {
    return SameBattle(battle) && ModeLogicManager::m_Instance()->IsEnd;
}

}  // namespace

void CoroutinesManager::Run(Kind kind, Routine routine) {
    pending_[kind] = StartCoroutine(std::move(routine));
}

void CoroutinesManager::DelayDefenseSecEvent(float sec) {
    if (IsDefenseStart) return;
    IsDefenseStart = true;
    Run(kDefense,
        EnemyStartAttack(Ref<CoroutinesManager>(this), EnemyAttacked::m_Instance()->BattleGeneration(), sec));
}

void CoroutinesManager::DelayThreeSecEvent(float sec, MonterStateType type) {
    if (IsThreeStart) return;
    IsThreeStart = true;
    Run(kThree, EnemyThreeAttack(Ref<CoroutinesManager>(this),
                                 EnemyAttacked::m_Instance()->BattleGeneration(), sec, type));
}

void CoroutinesManager::DelayNomalAttack(float time) {
    if (IsNomalAttack) return;
    IsNomalAttack = true;
    const float sec = static_cast<float>(Random::Range(8, 12)) + time;
    Run(kNomal,
        EnemyNomalAttack(Ref<CoroutinesManager>(this), EnemyAttacked::m_Instance()->BattleGeneration(), sec));
}

void CoroutinesManager::DelayProductAbsemFather() {
    if (IsProductAbsemFather) return;
    IsProductAbsemFather = true;
    Run(kProduct,
        EnemyProductFather(Ref<CoroutinesManager>(this), EnemyAttacked::m_Instance()->BattleGeneration()));
}

void CoroutinesManager::DelayShaoRaoAttack() {
    if (IsShaoRaoAttack) return;
    IsShaoRaoAttack = true;
    const float sec = static_cast<float>(Random::Range(9, 12));
    Run(kShaoRao,
        FalseShaoRao(Ref<CoroutinesManager>(this), EnemyAttacked::m_Instance()->BattleGeneration(), sec));
}

void CoroutinesManager::EndBattleRoutines() {
    for (Coroutine& routine : pending_) {
        if (routine) StopCoroutine(routine);
        routine = {};
    }
    IsDefenseStart = false;
    IsThreeStart = false;
    IsProductAbsemFather = false;
    IsNomalAttack = false;
    IsShaoRaoAttack = false;
    EnemyAttacked::m_Instance()->IsDefenseAtt = false;
}

Routine CoroutinesManager::EnemyStartAttack(Ref<CoroutinesManager> host, uint32_t battle, float sec) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    if (BattleRuns(battle)) {
        director->SpawnDefenseWave(static_cast<int32_t>(director->DefenseIndex));
        director->DefenseIndex += 1.0f;
    }
    host->IsDefenseStart = false;
    director->IsDefenseAtt = false;
}

Routine CoroutinesManager::EnemyThreeAttack(Ref<CoroutinesManager> host, uint32_t battle, float sec,
                                            MonterStateType type) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    if (SameBattle(battle)) {
        ModeLogicManager::m_Instance()->monterStateType = type;
        if (type == MonterStateType::eAttack) EnemyAttacked::m_Instance()->CloseChat();
    }
    host->IsThreeStart = false;
}

Routine CoroutinesManager::EnemyNomalAttack(Ref<CoroutinesManager> host, uint32_t battle, float sec) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    host->IsNomalAttack = false;
    if (SameBattle(battle)) EnemyAttacked::m_Instance()->EnemyInto(true);
}

Routine CoroutinesManager::FalseShaoRao(Ref<CoroutinesManager> host, uint32_t battle, float sec) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    if (SameBattle(battle)) EnemyAttacked::m_Instance()->EnemyInto(true);
    host->IsShaoRaoAttack = false;
}

Routine CoroutinesManager::EnemyProductFather(Ref<CoroutinesManager> host, uint32_t battle) {
    const std::shared_ptr<ArmyInfo> row =
        ArmyManager::m_Instance()->GetMonterArmyInfo(static_cast<int32_t>(MonterArmyType::eArmyMill_4));
    if (!row) {
        Log::Warning("CoroutinesManager: the monster table has no miner row; the enemy buys no miner");
        host->IsProductAbsemFather = false;
        co_return;
    }
    const int32_t price = row->Price;
    if (ModeLogicManager::m_Instance()->monterGoldNum < price) {
        host->IsProductAbsemFather = false;
        co_return;
    }
    co_await WaitForSeconds(kProductStep);
    if (!host) co_return;
    co_await WaitForSeconds(kProductStep);
    if (!host) co_return;
    ModeLogicManager* battleState = ModeLogicManager::m_Instance();
    const ModeLogicBase* mode = battleState->mCurMode.get();
    const MonterGuardTower* enemyBase = mode != nullptr ? mode->GetMonterGuard() : nullptr;
    if (BattleRuns(battle) && enemyBase != nullptr && enemyBase->SetGetHp() > 0.0f) {
        battleState->monterGoldNum -= price;
        battleState->MonterCreatArmy(MonterArmyType::eArmyMill_4);
    }
    host->IsProductAbsemFather = false;
}
