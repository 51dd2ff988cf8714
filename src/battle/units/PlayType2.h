#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "battle/units/PlayType.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The archer's behaviour: it fights at range with arrows, a volley when the controller picks it for the
// special attack, and (elite archers) three super attacks; it holds the range of its unit table, never
// charges through monsters and has no critical hits. Under the guard order it holds its slot and shoots
// monsters that come near; under the attack order it walks the lane and shoots what it meets.
class PlayType2 : public PlayType {
public:
    // Hit moments by attackType: arrows at a monster, a barricade, the enemy base, the volley, an arrow
    // tower; the super shots and the fan blast.
    static constexpr int32_t kShotMonster = 0;
    static constexpr int32_t kShotBarricade = 1;
    static constexpr int32_t kShotBase = 2;
    static constexpr int32_t kVolley = 3;
    static constexpr int32_t kShotTower = 4;
    static constexpr int32_t kSuperStun = 100;
    static constexpr int32_t kSuperShot = 101;
    static constexpr int32_t kSuperFan = 102;

    // The range factors of the archer's upgrade tiers (3 to 4, 5 to 7, 8 to 9, 10 to 14, 15 to 19, 20 on).
    static constexpr std::array<float, 6> kRangeTiers{1.03f, 1.06f, 1.1f, 1.15f, 1.2f, 1.25f};
    // The fan blast: reach, full angle and share of the attack.
    static constexpr float kFanReach = 5.0f;
    static constexpr float kFanAngle = 45.0f;
    static constexpr float kFanShare = 1.2f;
    // Seconds until a super shot and a volley go back to their pools.
    static constexpr float kSuperReturn = 1.0f;
    static constexpr float kVolleyReturn = 2.0f;
    // The longest random delay before a guarding archer shoots at a monster in range.
    static constexpr float kMaxAttackDelay = 0.5f;

    void Start() override;
    // The watchdog, the agent switched on, then the frame.
    void Run(float SecTime) override;
    void PlayStateTypeCut() override;
    void PauseTypeCut() override;
    // The hit moment of the clip (clip event "Shout").
    void EventGamePlay() override;
    // The end of the clip (clip event "NewShout").
    void EventEnd() override;
    void SetEvent() override;
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    // The archer skins' evasion roll: false when the skins' miss percent beats a draw of 0 to 99.
    void Blood(bool& Is_blood) override;

    // Sets the animation of the unit's current state.
    void playCut();

    // The templates, resolved on first use and kept; null (logged once) when the content lacks them.
    const engine::GameObject* Bow();
    // The volley of the archers' army level: "bow_army1" to "bow_army3".
    const engine::GameObject* Bow_army2();
    const engine::GameObject* MonterSkillSuper0();
    const engine::GameObject* MonterSkillSuper1();
    // The unit's child "eff_super_2", the fan blast's effect.
    engine::GameObject* MonterSkillSuper2();

    // The number of the volley template: 1 to 3 by the archers' army level.
    static int32_t VolleyNumber(int32_t armyLevel);

    const engine::GameObject* bowGame = nullptr;
    // Where the monster and the barricade stood when the last shot at them started.
    engine::Vector3 enemyPos;
    engine::Vector3 _playResistPos;
    const engine::GameObject* Special_attackGame = nullptr;
    float timeAttack = 0.0f;
    float timeAttackRandom = 0.0f;
    engine::Ref<engine::GameObject> _monterSuper2;

private:
    void Game(float SecTime);
    void eGuardGame();
    void attackGame();
    // The common head of both state machines: the special pick, then the animation of a change.
    void Head();
    // The states both orders handle alike; false for the others.
    bool CommonState();
    void Vertigo();
    void Volley();
    void Attack(int32_t type);
    void StartSuperAttack();
    void Attack0();
    void Attack1();
    void Attack2();
    void Attack3();
    void Attack4();
    void AttackSuperSkill(int32_t type);
    void AttackSuperSkill2();
    void CreateSuperSkill(const engine::GameObject* prefab);
    // One arrow from `from` at `to`.
    void Shoot(const engine::Vector3& from, const engine::Vector3& to);
    // The order's effects on the first frame under it.
    void ApplyOrder(ArmyStateType order);

    std::shared_ptr<engine::PrefabAsset> _bow;
    std::shared_ptr<engine::PrefabAsset> _bowArmy;
    std::shared_ptr<engine::PrefabAsset> _monterSuper0;
    std::shared_ptr<engine::PrefabAsset> _monterSuper1;
};
