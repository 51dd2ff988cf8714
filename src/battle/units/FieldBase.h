#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

// One ore field around its scene object (which the scene set or the pool owns): the ore left, its side,
// the miners of both sides working it and the model shrinking with every mining hit. The battle mode's
// fieldList owns the fields; miners hold theirs weakly.
class FieldBase {
public:
    // A field of fieldNum ore on obj, on the enemy's side beyond z 50, at full size.
    FieldBase(engine::GameObject* obj, int32_t fieldNum);

    // Full size, turned by its side of the lane (x).
    void Start();
    engine::GameObject* GetObj() const { return mObj.Get(); }
    engine::Vector3 GetPos() const {
        return mObj ? mObj->GetTransform()->Position() : engine::Vector3::Zero();
    }
    // 1 on the enemy's side of the lane, 0 on the player's.
    int32_t GetfieldType() const { return type; }
    int32_t GetMfieldNum() const { return mFieldNum; }
    // The miners of both sides working this field, in any state, counted afresh.
    int32_t GetModeNum() const;
    // A mining hit of num: the ore falls to no less than kMinOre and the model shrinks by the share num is
    // of the ore the field was made with, to no less than kMinScale.
    void Blood(int32_t num);
    // Takes the field out of the mode's fieldList, which may destroy it.
    void Dead();

    engine::Ref<engine::GameObject> mObj;
    int32_t mFieldNum = 0;
    engine::Vector3 mscale{1.0f, 1.0f, 1.0f};
    int32_t maxNum = 0;
    int32_t type = 0;

    // Fields beyond this depth are the enemy's.
    static constexpr float kSideZ = 50.0f;
    // Mining never takes a field below this much ore, nor its model below this scale.
    static constexpr int32_t kMinOre = 50000;
    static constexpr float kMinScale = 0.5f;
};
