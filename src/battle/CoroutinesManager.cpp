/*
 * Each Delay method follows one path: it returns if its latch is set, otherwise sets it and hands
 * a static routine to Run together with a Ref to this object and the current battle number. After
 * each wait the routine first tests the Ref, because the scene object may be gone, then compares
 * the battle number, acts through EnemyAttacked or ModeLogicManager, and releases the latch.
 * EnemyAttacked raises the battle number before it calls EndBattleRoutines, so a stopped or late
 * routine cannot act on the next battle. The stamina count-up stands apart from this: it has no
 * latch, no battle number and no entry in pending_.
 */
#include "battle/CoroutinesManager.h"

#include <memory>
#include <string>
#include <utility>

#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/VitManager.h"

using namespace engine;

namespace {

// The miner purchase waits this step twice, which makes its two seconds.
constexpr float kProductStep = 1.0f;
constexpr float kCountUpTick = 0.1f;
constexpr int32_t kCountUpStepMin = 4;
// Random::Range on integers leaves out its upper bound, as the header's figures for the other
// waits also show.
constexpr int32_t kCountUpStepEnd = 6;  // excluded: the step is 4 or 5

bool SameBattle(uint32_t battle) {
    return EnemyAttacked::m_Instance()->BattleGeneration() == battle;
}

// IsEnd is true while the battle runs: the win paths of EnemyAttacked set it to false. The
// routines that create units test this, so that nothing appears after a win in the same battle.
bool BattleRuns(uint32_t battle) {
    return SameBattle(battle) && ModeLogicManager::m_Instance()->IsEnd;
}

}  // namespace

// The old handle is overwritten without being stopped. That relies on the latch of the kind, which
// the callers test before they come here.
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
    // The attack cycle passes 0 after heavy losses and 2 to 4 after a timed retreat, so the whole
    // wait is 8 to 11 s or 10 to 15 s.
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

// A stopped routine never reaches the line that releases its latch, so the latches are cleared
// here by hand. A latch left set would block its kind for the whole next battle.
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

void CoroutinesManager::GetChangeGoldNumber(GameObject* obj, int32_t Original, int32_t value) {
    if (obj == nullptr) {
        Log::Warning("CoroutinesManager: a count-up from " + std::to_string(Original) + " to " +
                     std::to_string(value) + " has no text object; nothing counts");
        return;
    }
    vitRangNum = Random::Range(kCountUpStepMin, kCountUpStepEnd);
    Check = true;
    maximum = static_cast<float>(value);
    // The handle is not kept, so EndBattleRoutines leaves a running count-up alone.
    StartCoroutine(CountUp(Ref<CoroutinesManager>(this), Ref<GameObject>(obj), Original));
}

Routine CoroutinesManager::CountUp(Ref<CoroutinesManager> host, Ref<GameObject> obj, int64_t shown) {
    // The shown number is kept in 64 bits, so that no start value makes the step overflow.
    bool warned = false;
    while (host && host->Check) {
        if (!obj) co_return;
        shown += host->vitRangNum;
        host->minimum = static_cast<float>(shown);
        host->RecordTxt = std::to_string(shown);
        const auto target = static_cast<int64_t>(host->maximum);
        // Counting from 10 to 20 with step 4 shows 14, 18 and then 20 instead of 22. A target
        // below the start is shown on the first tick: from 20 to 10 the sum 24 already passes 10.
        if (shown >= target) {
            host->RecordTxt = std::to_string(target);
            host->Check = false;
            host->minimum = host->maximum;
            shown = target;
        }
        const std::string maxVit = std::to_string(VitManager::m_Instance()->MaxVit);
        // A negative number is replaced by the maximum, so the text then shows the maximum on both
        // sides of the slash.
        if (shown < 0) host->RecordTxt = maxVit;
        if (Text* text = obj->GetComponent<Text>()) {
            text->SetText(host->RecordTxt + "/" + maxVit);
        } else if (!warned) {
            Log::Warning("CoroutinesManager: the count-up's object " + obj->Name() +
                         " has no text; the count goes on unseen");
            warned = true;
        }
        co_await WaitForSeconds(kCountUpTick);
    }
}

Routine CoroutinesManager::EnemyStartAttack(Ref<CoroutinesManager> host, uint32_t battle, float sec) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    if (BattleRuns(battle)) {
        // The wave is spawned with the index as it stands, and the index moves on afterwards. It
        // then equals the number of waves sent, which UpdateDefense compares with the size of the
        // wave list.
        director->SpawnDefenseWave(static_cast<int32_t>(director->DefenseIndex));
        director->DefenseIndex += 1.0f;
    }
    // Both flags are released even when the battle is over: IsDefenseStart guards this routine,
    // IsDefenseAtt guards DefenseType.
    host->IsDefenseStart = false;
    director->IsDefenseAtt = false;
}

Routine CoroutinesManager::EnemyThreeAttack(Ref<CoroutinesManager> host, uint32_t battle, float sec,
                                            MonterStateType type) {
    co_await WaitForSeconds(sec);
    if (!host) co_return;
    // The stance is written before CloseChat runs. CloseChat tests IsEnd itself, so a finished
    // battle gets no warning.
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
    // With too little gold the latch is released without any wait, so the director's next frame
    // can ask again.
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
    // The gold is taken in the same step that creates the miner, so a purchase dropped during the
    // wait, by a new battle or a fallen enemy base, costs nothing.
    if (BattleRuns(battle) && enemyBase != nullptr && enemyBase->SetGetHp() > 0.0f) {
        battleState->monterGoldNum -= price;
        battleState->MonterCreatArmy(MonterArmyType::eArmyMill_4);
    }
    host->IsProductAbsemFather = false;
}
