#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

// One ore field around its scene object (which the scene set or the pool owns): the ore left and its
// side. So far it is made at full size, turned by its side of the lane, and mined by nobody.
class FieldBase {
public:
    FieldBase(engine::GameObject* obj, int32_t fieldNum) : mObj(obj), mFieldNum(fieldNum), maxNum(fieldNum) {
        type = GetPos().z > kSideZ ? 1 : 0;
        if (!mObj) return;
        engine::Transform* t = mObj->GetTransform();
        t->SetLocalScale(mscale);
        t->SetEulerAngles({0.0f, t->Position().x > 0.0f ? 23.445f : 5.004f, 0.0f});
    }

    engine::GameObject* GetObj() const { return mObj.Get(); }
    engine::Vector3 GetPos() const {
        return mObj ? mObj->GetTransform()->Position() : engine::Vector3::Zero();
    }
    // 1 on the enemy's side of the lane, 0 on the player's.
    int32_t GetfieldType() const { return type; }
    int32_t GetMfieldNum() const { return mFieldNum; }

    engine::Ref<engine::GameObject> mObj;
    int32_t mFieldNum = 0;
    engine::Vector3 mscale{1.0f, 1.0f, 1.0f};
    int32_t maxNum = 0;
    int32_t type = 0;

    // Fields beyond this depth are the enemy's.
    static constexpr float kSideZ = 50.0f;
};
