#pragma once

#include <memory>

#include "battle/interface/GameModeHpShow.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

// One barricade of a side's row: its slot object (which the scene set owns) with its hit points and the
// hit effect of its half of the row. Built inactive; the building miner raises it.
class ResistBase {
public:
    ResistBase(engine::GameObject* obj, float hp, engine::GameObject* eff);

    engine::GameObject* GetObj() const { return mObj.Get(); }
    engine::GameObject* GetEff() const { return mEff.Get(); }
    // The battle tick calls it every frame; a barricade has nothing to do by itself.
    void Run(float /*SecTime*/) {}
    // The HP bar ("HpShow", with "HpShow/hpProgress"), made on first use.
    GameModeHpShow* HpShow();

    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::GameObject> mEff;
    float mHp = 0.0f;
    float mMaxHp = 0.0f;

private:
    std::unique_ptr<GameModeHpShow> hpShow_;
};
