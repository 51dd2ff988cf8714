#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/Character.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/PoolUse.h"

class AnimationEvent;
class JianMove;
class MonterBase;
class PlayBase;

// One arrow tower of either side on its pooled scene object. It picks the first living enemy of its
// side's list within kRange, turns its bow to it and, at each shot event of the bow's attack clip, fires
// a straight arrow (JianMove) that carries mAttack. Built hidden; the battle core raises it. A player
// tower ignores hits under the pre-battle tower buff. When its hit points run out it leaves its side's
// list, shows its ruin and keeps its navigation obstacle until its object returns to the pool 1.5 s
// later. The battle's lists own the towers; the hit box and the bow's shot callback hold it weakly.
class JianTaBase : public Character {
public:
    // Builds a tower and binds its hit box and its bow's shot to it. type 0 the player's tower, 1 the
    // enemy's. attackSpeed and mid do not change what the tower does (the bow's clip sets the rate).
    static std::shared_ptr<JianTaBase> Create(engine::GameObject* obj, int32_t type, float hp, float maxHp,
                                              float attackSpeed, float attack, const engine::Vector3& pos,
                                              int32_t mid);
    // Builds the tower hidden at pos with its stats (both raised by the tower skins): bar full, hit box
    // and obstacle off, every direct child but the model "jianta" hidden, the bow back after 1 s. Its
    // hit box and bow stay unbound: Create binds them.
    JianTaBase(engine::GameObject* obj, int32_t type, float hp, float maxHp, float attackSpeed, float attack,
               const engine::Vector3& pos, int32_t mid);

    engine::Vector3 GetPos() const;
    // Once a frame: nothing while destroyed or once the battle is decided; else picks the target, and
    // with one sets the bow's "Attack" and turns the bow to it, without one turns the bow back to its
    // rest and clears its flags.
    void Run(float SecTime);
    // The tower takes num damage (see the class comment for the tower buff); the bar shows what is left
    // and the tower is destroyed when nothing is. A destroyed tower takes no more.
    void Blood(float num);
    // Raises a living tower: its rise animation, its object, model, hit box, obstacle and HP bar.
    void ShowUp();
    // Does nothing: a raised tower stays.
    void ShowDown() {}
    // Shows or hides the shield of a player tower; a destroyed tower's shield stays hidden.
    void ShowEffDef(bool isShow);
    // The bow's shots: an arrow at the current target, from the bow's place; nothing without a target.
    void attackplayCall();
    void attackmonterCall();

    // The current target, while there is one.
    std::shared_ptr<MonterBase> GetMonterTarget() const { return _monter.lock(); }
    std::shared_ptr<PlayBase> GetPlayTarget() const { return _play.lock(); }

    // 0 the player's tower, 1 the enemy's.
    int32_t type = 0;
    float mhp = 0.0f;
    float mMaxHp = 0.0f;
    float mAttack = 0.0f;
    // Set once the tower has been destroyed; a destroyed tower does nothing more.
    bool Is_show = false;
    std::weak_ptr<MonterBase> _monter;
    std::weak_ptr<PlayBase> _play;
    engine::Ref<engine::GameObject> effDead;
    engine::Ref<engine::GameObject> HpShow;
    engine::Ref<engine::SpriteRenderer> _mHpProgress;
    engine::Ref<engine::GameObject> modeGame;
    engine::Ref<engine::GameObject> hpshowgame;
    engine::Ref<engine::BoxCollider> _thisBoxCollider;
    engine::Ref<engine::NavMeshObstacle> _thisNav;
    engine::Ref<engine::GameObject> mEffDef;
    engine::Ref<engine::GameObject> gongjian;
    engine::Ref<engine::Animator> gong_animator;
    Parameters gong_animatorParameters;
    engine::Ref<AnimationEvent> _AnimationEvent;
    engine::Quaternion targetAngels = engine::Quaternion::Identity();
    int32_t mIndex = 0;

    // An enemy at most this far from the tower can be its target.
    static constexpr float kRange = 10.0f;
    // The arrows leave the bow, and aim at the target, this much higher.
    static constexpr float kShotLift = 0.5f;
    static constexpr float kBowBackAfter = 1.0f;
    static constexpr float kReturnAfter = 1.5f;
    // How fast a bow without a target turns back to its rest.
    static constexpr float kRestTurnRate = 5.0f;

private:
    void ChooseTarget();
    // The bar filled to r of its full width, shrinking toward its left end.
    void ShowFill(float r);
    void Dead();
    void Bind(const std::shared_ptr<JianTaBase>& self);
    // Takes an arrow of `arrowTemplate` from its pool at the bow's place; null (logged) when it cannot.
    JianMove* TakeArrow(const engine::GameObject* arrowTemplate);

    // The use of the pooled object this tower was built on: the return after a fall touches that use only.
    engine::PoolUse use_;
    // The progress sprite's size at full, read when the tower is built.
    engine::Vector2 fullBarSize_{1.0f, 1.0f};
};
