/*
 * Gives a unit's callers null-tolerant access to its scene object and answers two questions from
 * the battle mode's lists: how many monsters target it and where it stands among the units.
 */
#include "battle/units/PlayBase.h"

#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayType.h"
#include "battle/units/TriggerEnter.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/Extension.h"

using namespace engine;

PlayBase::PlayBase(GameObject* obj) : Character(obj) {}

// Looked up afresh on each call; null when the object is gone or lacks the component, so callers
// must test it.
NavMeshAgent* PlayBase::GetNavMeshAgent() const {
    return mObj ? mObj->GetComponent<NavMeshAgent>() : nullptr;
}

TriggerEnter* PlayBase::GetTrigger() const {
    return mObj ? mObj->GetComponent<TriggerEnter>() : nullptr;
}

AudioSource* PlayBase::GetAudio() const {
    return mObj ? mObj->GetComponent<AudioSource>() : nullptr;
}

GameObject* PlayBase::mEffDead() {
    // Only a successful search is remembered; a model without the child is searched again each
    // time.
    if (!_effDead && mObj) {
        if (Transform* found = Extension::ExtFindChild(mObj.Get(), "eff_dead"))
            _effDead = Ref<GameObject>(found->GetGameObject());
    }
    return _effDead.Get();
}

Vector3 PlayBase::GetPos() const {
    // A missing object reads as the origin, which callers cannot tell from a real position there.
    return mObj ? mObj->GetTransform()->Position() : Vector3::Zero();
}

Transform* PlayBase::GetTrs() const {
    return mObj ? mObj->GetTransform() : nullptr;
}

int32_t PlayBase::GetNum() {
    mPlayNum = 0;
    if (const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
            // A target that no longer exists locks to null and is not counted.
            if (monter->mPlayBase.lock().get() == this) ++mPlayNum;
        }
    }
    return mPlayNum;
}

int32_t PlayBase::playIdex() const {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0;
    for (size_t i = 0; i < mode->playBaseList.size(); ++i) {
        if (mode->playBaseList[i].get() == this) return static_cast<int32_t>(i);
    }
    // Also the first unit's index, so 0 alone does not prove membership.
    return 0;
}
