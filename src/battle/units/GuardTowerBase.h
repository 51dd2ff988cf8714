#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/interface/GameModeHpShow.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/GameObject.h"

// The base of the two bases facing each other in a battle, the headquarters and the enemy base: hit
// points, the world-space HP bar, the gold period and amount, the navigation obstacle and the children
// the battle looks up on the base's scene object (which belongs to the scene set and outlives the base;
// every battle start builds a new base on it). The battle mode owns its bases; hit boxes and delayed
// steps hold them weakly, so a base made by make_shared can hand itself out.
class GuardTowerBase : public std::enable_shared_from_this<GuardTowerBase> {
public:
    GuardTowerBase(engine::GameObject* go, float hp, float time);
    virtual ~GuardTowerBase() = default;
    GuardTowerBase(const GuardTowerBase&) = delete;
    GuardTowerBase& operator=(const GuardTowerBase&) = delete;

    // The six virtual operations, in slot order.
    virtual void Start() {}
    // Shows a hit that has already been applied: while Hp is above 0 the bar shows Hp of mMaxHP and a
    // floating minus-HP number num starts at the HP text point. Never changes Hp.
    virtual void Blool(float num);
    // Called last in both bases' end sequences; nothing here.
    virtual void Dead() {}
    virtual void AddGoid(int32_t /*num*/) {}
    // The frame's tick: the bar's auto-hide, and the obstacle enabled exactly while IsNavMesh().
    virtual void Run(float SecTime);
    virtual void addHP() {}

    engine::GameObject* GetObj() const { return GuardTowerGame.Get(); }
    engine::Vector3 GetPos() const;
    float SetGetHp() const { return Hp; }
    void SetGetHp(float hp) { Hp = hp; }
    float GetMaxHP() const { return mMaxHP; }
    float GetmGoidTime() const { return mGoldTime; }
    int32_t GetMGoldNum() const { return mGoldNum; }
    // The direct child "mode", the visible model.
    engine::GameObject* GetModeGame() const;
    // The world position of the descendant "HpShowPoint" (found on first use and kept), where the base's
    // floating numbers start; the base's own place when it lacks one.
    engine::Vector3 mHpShowPoint();
    // The destruction effect, the descendant "effdead", found on first use and kept.
    engine::GameObject* mEffDead();
    // The HP bar ("HpShow", with "HpShow/hpProgress"), built hidden on first use.
    GameModeHpShow* HpShow();
    void HideHpShow();
    // True when a player unit of the mode's playBaseList, then a monster of monterBaseList, stands
    // strictly nearer than kObstacleRange to the base.
    bool IsNavMesh() const;

    engine::Ref<engine::GameObject> GuardTowerGame;
    // Not clamped: it may go below 0.
    float Hp = 0.0f;
    float mMaxHP = 0.0f;
    float mGoldTime = 0.0f;
    int32_t mGoldNum = 0;
    engine::Ref<engine::NavMeshObstacle> mNavMeshObstacle;
    // The warning voice for the first hit is still due.
    bool AudioTip = false;
    // The enemy base's destruction has played out.
    bool IsJiDiBaoZha = false;
    // The base is being destroyed by the level's time limit.
    bool Is_lime = false;

    static constexpr float kObstacleRange = 2.0f;

protected:
    // The descendant of the base's object at `path`, or null.
    engine::GameObject* Child(const std::string& path) const;
    // Binds the hit box ("TriggerEnter") on the base's object to this base; the base must be owned by a
    // shared_ptr by then. A missing hit box is logged.
    void BindHitBox();
    // Keeps the navigation obstacle of the base's object (logged when it has none).
    void TakeNavMeshObstacle();
    // Runs step after `seconds` of scaled game time, unless this base is gone by then (a later battle
    // start replaced it). The step may use `this`.
    void AfterDelay(float seconds, std::function<void()> step);

private:
    std::unique_ptr<GameModeHpShow> hpShow_;
    engine::Ref<engine::Transform> hpShowPoint_;
    engine::Ref<engine::GameObject> effDead_;
    // The children are looked up once each; a missing one is logged then.
    bool hpShowPointLooked_ = false;
    bool effDeadLooked_ = false;
};
