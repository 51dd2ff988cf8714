/*
 * Tracks how much ore a field has left and shrinks its model as it is mined. The constructor fixes
 * the side from the object's depth and keeps the starting ore in maxNum, which Blood later divides
 * by to size the shrink. Counting miners and removing the field both go through the current battle
 * mode's lists, so without a mode they give 0 or do nothing.
 */
#include "battle/units/FieldBase.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

}  // namespace

FieldBase::FieldBase(GameObject* obj, int32_t fieldNum) : mObj(obj), mFieldNum(fieldNum), maxNum(fieldNum) {
    type = GetPos().z > kSideZ ? 1 : 0;
    Start();
}

void FieldBase::Start() {
    mscale = {1.0f, 1.0f, 1.0f};
    if (!mObj) return;
    Transform* t = mObj->GetTransform();
    t->SetLocalScale(mscale);
    t->SetEulerAngles({0.0f, t->Position().x > 0.0f ? 23.445f : 5.004f, 0.0f});
}

int32_t FieldBase::GetModeNum() const {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return 0;
    // A miner whose field is gone locks to null, which never equals this, so it is not counted.
    const auto works = [this](const std::weak_ptr<FieldBase>& field) { return field.lock().get() == this; };
    int32_t count = 0;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit->type == ArmyType::eArmyMill_4 && works(unit->mField)) ++count;
    }
    for (const std::shared_ptr<MonterBase>& monter : mode->monterBaseList) {
        if (monter->type == MonterArmyType::eArmyMill_4 && works(monter->mField)) ++count;
    }
    return count;
}

void FieldBase::Blood(int32_t num) {
    const int64_t left = static_cast<int64_t>(mFieldNum) - num;
    mFieldNum = left > kMinOre ? static_cast<int32_t>(left) : kMinOre;
    if (maxNum <= 0) {
        static bool logged = false;
        if (!logged)
            Log::Warning("FieldBase.Blood: a field made with " + std::to_string(maxNum) +
                         " ore keeps its size");
        logged = true;
        return;
    }
    // The share comes off the current scale, not the full one: with maxNum 200000, two hits of
    // 20000 take it from 1.0 to 0.9 and then to 0.81.
    const float s = mscale.x - mscale.x * (static_cast<float>(num) / static_cast<float>(maxNum));
    const float kept = std::max(s, kMinScale);
    mscale = {kept, kept, kept};
    if (mObj) mObj->GetTransform()->SetLocalScale(mscale);
}

void FieldBase::Dead() {
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // This may free the field, so no member may be touched after it.
    std::erase_if(mode->fieldList, [this](const std::shared_ptr<FieldBase>& f) { return f.get() == this; });
}
