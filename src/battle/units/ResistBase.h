#pragma once

#include <cstdint>
#include <memory>

#include "battle/interface/GameModeHpShow.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

// One barricade of a side's row: its slot object (which the scene set owns) with its hit points and the
// hit effect of its half of the row. Built inactive; the building miner raises it.
class ResistBase {
public:
    // The side follows the object's place: below z 50 the player's (1), else the enemy's (0).
    ResistBase(engine::GameObject* obj, float hp, engine::GameObject* eff);

    engine::GameObject* GetObj() const { return mObj.Get(); }
    engine::GameObject* GetEff() const { return mEff.Get(); }
    engine::Vector3 GetPos() const;
    // 1 the player's side, 0 the enemy's.
    int32_t GetTypeInt() const { return type; }
    // The player units (IsPlay) or the monsters whose barricade target this is.
    float GetCount(bool IsPlay) const;
    // The player units and monsters whose barricade target this is; kept in playNum.
    int32_t GetNum();
    // The battle tick calls it every frame; a barricade has nothing to do by itself.
    void Run(float /*SecTime*/) {}
    // The HP bar ("HpShow", with "HpShow/hpProgress"), made on first use.
    GameModeHpShow* HpShow();
    // Takes num damage (empty until the barricades' damage intake lands).
    void Blood(float /*num*/) {}

    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::GameObject> mEff;
    float mHp = 0.0f;
    float mMaxHp = 0.0f;
    int32_t type = 0;
    int32_t playNum = 0;

private:
    std::unique_ptr<GameModeHpShow> hpShow_;
};
