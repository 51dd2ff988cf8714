#include "battle/enemies/MonterBase.h"

#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/PlayBase.h"
#include "battle/units/TriggerEnter.h"

void MonterBase::Blood(float num, PlayBase* /*attacker*/) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (Hp <= 0.0f || !battle->IsEnd) return;
    if (monterType && monterType->isSuperState) return;
    Hp -= num;
    battle->harmEnd += static_cast<int32_t>(num);
    if (ModeLogicBase* mode = battle->mCurMode.get()) mode->Ismonter_blood = true;
}

TriggerEnter* MonterBase::GetTrigger() const {
    return mObj ? mObj->GetComponent<TriggerEnter>() : nullptr;
}

int32_t MonterBase::GetNum() const {
    if (type > MonterArmyType::eArmyMill_4) return 0;
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (mode == nullptr) return 0;
    int32_t count = 0;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit->mMonterBase.lock().get() == this) ++count;
    }
    return count;
}

void MonterType::OnStateTimeOut() {
    if (MonterBase* monter = GetMonterBase()) monter->stateType = PlayStateType::charge;
}
