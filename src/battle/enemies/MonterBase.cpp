/*
 * Supplies what the monsters share: the award strike, the component look-ups on the scene object,
 * two cached effect children and two queries on the current mode's lists. The component look-ups
 * and effect getters can return null, so callers test each result. The award strike changes Hp at
 * once and finishes through delayed callbacks that outlast the call: those for the effects check
 * the object's pool use, and the one for the mark list holds the monster weakly.
 */
#include "battle/enemies/MonterBase.h"

#include <algorithm>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/PoolUse.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

GameObject* Child(const Ref<GameObject>& root, const char* name) {
    Transform* found = root ? Extension::ExtFindChild(root.Get(), name) : nullptr;
    return found != nullptr ? found->GetGameObject() : nullptr;
}

// Where the award strike's hit is heard: in front of the main camera.
Vector3 AwardSoundAt() {
    const Camera* camera = Camera::Main();
    const Vector3 at = camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
    return at + Vector3{0.0f, 0.0f, 15.0f};
}

}  // namespace

// Death is not handled here: Hp may go below 0, and PlainMonterType::Run finds that on its next
// frame. Only the address of mMarkList is kept for the delayed removal, so the caller's list must
// outlive the 0.1 s.
void MonterBase::GameAwardBlood(std::vector<std::weak_ptr<MonterBase>>& mMarkList) {
    if (Hp <= 0.0f) return;
    // An effect that is already showing keeps the hide timer of the hit that started it, so quick
    // hits do not stack timers.
    if (GameObject* effect = effdiaoxueGame.Get(); effect != nullptr && !effect->ActiveSelf()) {
        effect->SetActive(true);
        CoroutineHelper::Instance()->DelayRunByTime(1.0f,
                                                    [use = PoolUse::Of(mObj.Get()), ref = effdiaoxueGame] {
                                                        if (use.IsCurrent() && ref) ref->SetActive(false);
                                                    });
    }
    GameModeManager::m_Instance()->PlayAudio("soure_jizhong", AwardSoundAt(), true, false, 1.0f);
    // With an attack of 2.5 a swordsman loses 7.5 HP and a mage 15; harmEnd takes the whole part,
    // here 7 and 15.
    const float hurt = mAttack * (type == MonterArmyType::eArmyMaster_3 ? 6.0f : 3.0f);
    Hp -= hurt;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->harmEnd += static_cast<int32_t>(hurt);
    if (type != MonterArmyType::eArmyBoss_ZhaDanRen_9) {
        if (GameObject* flash = Child(mObj, "eff_shouji")) {
            flash->SetActive(true);
            CoroutineHelper::Instance()->DelayRunByTime(
                0.5f, [use = PoolUse::Of(mObj.Get()), ref = Ref<GameObject>(flash)] {
                    if (use.IsCurrent() && ref) ref->SetActive(false);
                });
        }
    }
    const std::weak_ptr<MonterBase> self = std::static_pointer_cast<MonterBase>(shared_from_this());
    std::vector<std::weak_ptr<MonterBase>>* marks = &mMarkList;
    CoroutineHelper::Instance()->DelayRunByTime(0.1f, [self, marks] {
        const std::shared_ptr<MonterBase> me = self.lock();
        // If the monster is gone by now, me is null and equals each expired entry, so those are
        // swept out instead.
        std::erase_if(*marks, [&](const std::weak_ptr<MonterBase>& m) { return m.lock() == me; });
    });
}

NavMeshAgent* MonterBase::GetNavMeshAgent() const {
    return mObj ? mObj->GetComponent<NavMeshAgent>() : nullptr;
}

TriggerEnter* MonterBase::GetTrigger() const {
    return mObj ? mObj->GetComponent<TriggerEnter>() : nullptr;
}

AudioSource* MonterBase::GetAudio() const {
    return mObj ? mObj->GetComponent<AudioSource>() : nullptr;
}

GameObject* MonterBase::EffCoin() {
    // A look-up that finds nothing is not remembered; the next call searches again.
    if (!m_EffCoin) m_EffCoin = Ref<GameObject>(Child(mObj, "eff_jinbi"));
    return m_EffCoin.Get();
}

GameObject* MonterBase::mEffDead() {
    if (!_effDead) _effDead = Ref<GameObject>(Child(mObj, "eff_dead"));
    return _effDead.Get();
}

int32_t MonterBase::GetNum() const {
    // The test relies on the order of the enum. mPlayNum keeps its last count on both early
    // returns.
    if (type > MonterArmyType::eArmyMill_4) return 0;
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0;
    int32_t count = 0;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit->mMonterBase.lock().get() == this) ++count;
    }
    mPlayNum = count;
    return count;
}

int32_t MonterBase::playIdex() const {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0;
    const auto& list = mode->monterBaseList;
    const auto found =
        std::find_if(list.begin(), list.end(), [this](const auto& m) { return m.get() == this; });
    // 0 is also the index of the first monster, so the result alone does not prove that the
    // monster is listed.
    return found == list.end() ? 0 : static_cast<int32_t>(found - list.begin());
}
