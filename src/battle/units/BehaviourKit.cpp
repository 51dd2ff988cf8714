/*
 * Supplies the steps that army behaviours run on a unit each frame, writing straight into the unit
 * and behaviour passed in. Decisions are expressed through unit.stateType, which CutOnChange later
 * compares with the state applied last, while movement goes through the navigation agent and is
 * skipped for a unit without one. HoldSlot and ReturnToSlot work as a pair, one sending a sitting
 * unit back to charge and the other letting it sit again. The only state kept here is two sets of
 * names that limit logging.
 */
#include "battle/units/BehaviourKit.h"

#include <cmath>
#include <unordered_set>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/GameChatManager.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr const char* kPrefabPath = "single/prefab/";
// The turn rate of guarding units toward their facing.
constexpr float kTurnRate = 5.0f;
// How far a guarding unit may stand from its slot and still sit there.
constexpr float kSlotSlack = 0.4f;
// How far on the ground from its destination an agent may stop and count as arrived: steering among the
// others stops agents a little short of a slot.
constexpr float kArrivalSlack = 0.05f;

}  // namespace

const GameObject* BehaviourKit::Template(const std::string& name, std::shared_ptr<PrefabAsset>& cache) {
    if (cache) return cache->Template();
    // Names the content lacks: logged once, never looked for again.
    static std::unordered_set<std::string> missing;
    // The set is shared by all callers, so a name that failed once is refused even when another
    // caller brings its own empty cache.
    if (missing.count(name) != 0) return nullptr;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const std::string key = kPrefabPath + name;
    cache = loader->GetResource<PrefabAsset>(key, name);
    if (!cache) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        cache = loader->GetResource<PrefabAsset>(key, name);
    }
    // An asset that loads without a template counts as missing too. The cache is emptied so that
    // it only ever keeps an asset whose template was found.
    if (!cache || cache->Template() == nullptr) {
        cache.reset();
        missing.insert(name);
        Log::Error("The content has no template '" + name + "' in " + key +
                   "; attacks that need it are skipped");
        return nullptr;
    }
    return cache->Template();
}

void BehaviourKit::ErrorOnce(const std::string& key, const std::string& text) {
    static std::unordered_set<std::string> logged;
    // The key alone decides: a different text under a key already seen is not logged.
    if (logged.insert(key).second) Log::Error(text);
}

void BehaviourKit::ReturnLater(GameObject* copy, float seconds) {
    if (copy == nullptr) return;
    // The use is recorded now, before the delay. Taken inside the callback it would describe
    // whoever holds the copy by then, and an effect serving a newer shot would be pulled back.
    CoroutineHelper::Instance()->DelayRunByTime(
        seconds, [use = PoolUse::Of(copy)] { PoolManager::Instance()->Unspawn(use); });
}

void BehaviourKit::Stop(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(unit.GetPos());
}

void BehaviourKit::HeadFor(PlayBase& unit, const Vector3& target) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetDestination(target);
}

void BehaviourKit::Face(PlayBase& unit, const Vector3& target) {
    Transform* trs = unit.GetTrs();
    if (trs == nullptr) return;
    const Vector3 here = trs->Position();
    const Vector3 level{target.x, here.y, target.z};
    // With the height levelled, a target straight above or below coincides with the unit and gives
    // no direction to look in, so the rotation is kept.
    if (level != here) trs->LookAt(level);
}

void BehaviourKit::RestoreSpeed(PlayType& behaviour, PlayBase& unit) {
    unit.mMoveSpeed = behaviour._thisMoveSpeed;
    if (NavMeshAgent* agent = unit.GetNavMeshAgent()) agent->SetSpeed(unit.mMoveSpeed);
}

Quaternion BehaviourKit::GuardFacing(int32_t playIdex) {
    // In the fifth formation index 3 turns to 90 degrees and index 4 to -90, while index 8 already
    // keeps the identity rotation.
    if (GameManager::m_Instance()->formationType != FormationType::FormationFive || playIdex >= 8)
        return Quaternion::Identity();
    return Quaternion::Euler(0.0f, playIdex % 2 == 1 ? 90.0f : -90.0f, 0.0f);
}

void BehaviourKit::TurnToward(PlayBase& unit, const Quaternion& facing) {
    // The factor applies to the angle still left, so the turn slows as it nears the facing: at
    // 0.02 s per frame it is 0.1, and a gap of 90 degrees shrinks by 9 in the first call.
    if (Transform* trs = unit.GetTrs())
        trs->SetRotation(Quaternion::Slerp(trs->Rotation(), facing, kTurnRate * Time::DeltaTime()));
}

bool BehaviourKit::AtDestination(const PlayBase& unit) {
    const NavMeshAgent* agent = unit.GetNavMeshAgent();
    if (agent == nullptr) return false;
    const Vector3 pos = unit.GetPos();
    const Vector3 to = agent->Destination();
    // Height is left out. An offset of 0.03 on both axes gives about 0.042 and counts as arrived;
    // 0.04 on both gives about 0.057 and does not.
    return std::hypot(pos.x - to.x, pos.z - to.z) <= kArrivalSlack;
}

float BehaviourKit::TierFactor(int32_t tier, const std::array<float, 6>& factors) {
    // The bands are tested from the top down, so the first match is the right one: tier 12 fails
    // 20 and 15 and takes factors[3].
    if (tier >= 20) return factors[5];
    if (tier >= 15) return factors[4];
    if (tier >= 10) return factors[3];
    if (tier >= 8) return factors[2];
    if (tier >= 5) return factors[1];
    if (tier >= 3) return factors[0];
    return 1.0f;
}

void BehaviourKit::TickTargets(PlayType& behaviour, PlayBase& unit, float SecTime) {
    // Death stops both clocks, but the tower search below still runs on every call.
    if (unit.mHP <= 0.0f) {
        unit.stateType = PlayStateType::death;
    } else {
        behaviour.time += SecTime;
        behaviour.newTime += SecTime;
    }
    behaviour.thisJianta();
    if (behaviour.newTime >= behaviour.newMaxTime) {
        behaviour.playResist();
        behaviour.newTime = 0.0f;
    }
    // The clock restarts at zero and drops any overshoot. With a limit of 0.2 s and frames of 0.15
    // s the search runs every second frame, 0.3 s apart.
    if (behaviour.time >= behaviour.maxTime) {
        behaviour.thisMonter();
        behaviour.time = 0.0f;
    }
}

void BehaviourKit::Voice(PlayBase& unit, const char* sound) {
    if (!unit.Is_playAudio) return;
    GameModeManager::m_Instance()->PlayAudio(sound, unit.GetPos(), false, false, 1.0f);
    GameChatManager::m_Instance()->StartSoundChat(&unit);
    // The flag is a request for a single line; clearing it keeps the next frames from repeating
    // the sound.
    unit.Is_playAudio = false;
}

void BehaviourKit::LoopWhileCharging(PlayBase& unit) {
    if (AudioSource* audio = unit.GetAudio()) audio->SetEnabled(unit.stateType == PlayStateType::charge);
}

void BehaviourKit::WinWhenBaseFalls(PlayBase& unit) {
    const std::shared_ptr<MonterGuardTower> base = unit.mMonterGuardBase.lock();
    if (base && base->IsJiDiBaoZha) unit.stateType = PlayStateType::win;
}

bool BehaviourKit::EnemyBaseStands(const PlayBase& unit) {
    const std::shared_ptr<MonterGuardTower> base = unit.mMonterGuardBase.lock();
    return base && base->GetObj() != nullptr;
}

void BehaviourKit::SwitchAgentOn(PlayBase& unit) {
    if (NavMeshAgent* agent = unit.GetNavMeshAgent(); agent != nullptr && !agent->Enabled())
        agent->SetEnabled(true);
}

void BehaviourKit::BindClipEvents(PlayBase& unit) {
    if (unit.GetObj() == nullptr) return;
    // The event component ignores a binding made outside a battle, so this has to be called while
    // one runs.
    if (AnimationEvent* events = unit.GetObj()->GetComponent<AnimationEvent>())
        events->setMessage(unit.playtype);
}

void BehaviourKit::HoldSlot(PlayType& behaviour, PlayBase& unit) {
    behaviour.IsBreak = true;
    // Set before the checks below, so that AtDestination measures against the slot and not an
    // earlier target.
    HeadFor(unit, unit.mEndPos);
    behaviour.targetAngels = GuardFacing(unit.playIdex());
    TurnToward(unit, behaviour.targetAngels);
    // Either distance alone is enough to leave: a unit 0.1 from its destination charges although
    // it is well within 0.4 of its slot. The second distance also counts height.
    if (!unit.mMonterBase.expired() || !AtDestination(unit) ||
        Vector3::Distance(unit.GetPos(), unit.mEndPos) > kSlotSlack)
        unit.stateType = PlayStateType::charge;
}

void BehaviourKit::ReturnToSlot(PlayType& behaviour, PlayBase& unit) {
    HeadFor(unit, unit.mEndPos);
    RestoreSpeed(behaviour, unit);
    // Without an agent AtDestination is false, so such a unit does not sit down here.
    if (AtDestination(unit)) unit.stateType = PlayStateType::sit;
}
