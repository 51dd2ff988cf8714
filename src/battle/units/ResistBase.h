#pragma once

#include <cstdint>
#include <memory>

#include "battle/interface/GameModeHpShow.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

class TriggerEnter;

// One barricade of a side's row: its slot object (which the scene set owns, with the hit box tagged
// "jidi" and the navigation obstacle) with its hit points, its HP bar in its side's colour and the
// destruction effect of its half of the row. Built inactive; the building miner raises it. It falls
// once: hits after that do nothing. The battle mode's resistBaseList owns the barricades; the hit box
// holds its barricade weakly.
class ResistBase : public std::enable_shared_from_this<ResistBase> {
public:
    // Builds a barricade and binds its hit box to it.
    static std::shared_ptr<ResistBase> Create(engine::GameObject* obj, float hp, engine::GameObject* eff);
    // The side follows the object's place: below z 50 the player's (1), else the enemy's (0). The bar is
    // coloured for the side and hidden, the effect hidden. The hit box stays unbound: Create binds it.
    ResistBase(engine::GameObject* obj, float hp, engine::GameObject* eff);

    engine::GameObject* GetObj() const { return mObj.Get(); }
    engine::GameObject* GetEff() const { return mEff.Get(); }
    engine::Vector3 GetPos() const;
    float GetHp() const { return mHp; }
    // 1 the player's side, 0 the enemy's.
    int32_t GetTypeInt() const { return type; }
    // The hit box on the barricade's object, or null.
    TriggerEnter* GetTrigger() const;
    // The player units (IsPlay) or the monsters whose barricade target this is.
    float GetCount(bool IsPlay) const;
    // The player units and monsters whose barricade target this is; kept in playNum.
    int32_t GetNum();
    // The barricade takes num damage: it marks its side's first blood, falls when nothing is left, sounds
    // the hit, shows its bar and, for num above 0, floats the number. Nothing once it has fallen.
    void Blood(float num);
    // Nothing: the battle tick advances the bar's timer itself (HpShow()->Run).
    void Run(float /*SecTime*/) {}
    // The HP bar ("HpShow" with "HpShow/hpProgress" below the object), built on first use.
    GameModeHpShow* HpShow();
    bool IsDead() const { return dead_; }

    engine::Ref<engine::GameObject> mObj;
    engine::Ref<engine::GameObject> mEff;
    // Not clamped: the killing hit may take it below 0.
    float mHp = 0.0f;
    float mMaxHp = 0.0f;
    int32_t type = 0;
    int32_t playNum = 0;

    // The side line: a barricade at this depth or beyond is the enemy's.
    static constexpr float kSideZ = 50.0f;
    // The destruction effect starts this far above the barricade.
    static constexpr float kEffectLift = 0.02f;

private:
    void Dead();

    std::unique_ptr<GameModeHpShow> hpShow_;
    bool dead_ = false;
};
