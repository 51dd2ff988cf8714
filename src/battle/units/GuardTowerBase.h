#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/interface/GameModeHpShow.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

// The base of the two bases facing each other in a battle, the headquarters and the enemy base: hit
// points, the world-space HP bar, the gold period and the children the battle looks up on the base's
// scene object (which belongs to the scene set; the base only refers to it).
class GuardTowerBase {
public:
    GuardTowerBase(engine::GameObject* go, float hp, float time);
    virtual ~GuardTowerBase() = default;

    engine::GameObject* GetObj() const { return GuardTowerGame.Get(); }
    engine::Vector3 GetPos() const;
    float GetMaxHP() const { return mMaxHP; }
    // The direct child "mode", the visible model.
    engine::GameObject* GetModeGame() const;
    // The descendant "HpShowPoint", where the base's floating numbers start (the base's own place when it
    // lacks one).
    engine::Vector3 mHpShowPoint() const;
    // Hides the HP bar ("HpShow", with "HpShow/hpProgress").
    void HideHpShow();
    GameModeHpShow* HpShow();
    // Takes num damage (empty until the bases' damage intake lands).
    virtual void Blool(float /*num*/) {}

    engine::Ref<engine::GameObject> GuardTowerGame;
    float Hp = 0.0f;
    float mMaxHP = 0.0f;
    float mGoldTime = 0.0f;
    int32_t mGoldNum = 0;
    bool AudioTip = false;
    bool IsJiDiBaoZha = false;
    bool Is_lime = false;

protected:
    // The descendant of the base's object at `path`, or null.
    engine::GameObject* Child(const std::string& path) const;

private:
    std::unique_ptr<GameModeHpShow> hpShow_;
};
