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

// The mage's behaviour: it walks up to a target, stands and casts a spell effect carrying a damage zone
// on its monster, the enemy base, a barricade or an arrow tower, and waits out its attack interval
// between casts. An elite mage sometimes casts a super spell instead: a delayed blast around its target
// that knocks monsters back, or one of two super shots. Under the attack order it advances along the
// lane; under the guard order it holds its slot and chases only monsters that come near, for at most 100
// ticks of chase.
class PlayType4 : public PlayType {
public:
    // Casts by attackType: on a monster, the enemy base, a barricade, an arrow tower; the super spells.
    static constexpr int32_t kSpellMonster = 0;
    static constexpr int32_t kSpellBase = 1;
    static constexpr int32_t kSpellBarricade = 2;
    static constexpr int32_t kSpellTower = 4;
    static constexpr int32_t kSuperBlast = 100;
    static constexpr int32_t kSuperShot1 = 101;
    static constexpr int32_t kSuperShot2 = 102;

    // The attack factors of the mage's upgrade tiers (3 to 4, 5 to 7, 8 to 9, 10 to 14, 15 to 19, 20 on).
    static constexpr std::array<float, 6> kAttackTiers{1.1f, 1.15f, 1.2f, 1.25f, 1.3f, 1.5f};
    // The skin numbers that have a spell effect "effskill_0" to "effskill_8", and the one of the tutorial.
    static constexpr int32_t kMaxSkin = 8;
    static constexpr int32_t kTutorialSkin = 3;
    static constexpr int32_t kTutorialSteps = 6;
    // The base spell also strikes the monsters this near to the base at once.
    static constexpr float kBaseStrikeRadius = 0.5f;
    // The super blast: delay, radius and share of the attack.
    static constexpr float kBlastDelay = 0.7f;
    static constexpr float kBlastRadius = 2.8f;
    static constexpr float kBlastShare = 1.2f;
    // How far ahead of the mage a super shot starts.
    static constexpr float kShotAhead = 2.0f;
    // The guard chase clock: its step per tick and the reading that ends the chase.
    static constexpr float kChaseStep = 0.02f;
    static constexpr float kChaseLimit = 2.0f;
    // The eased agent radius after an order change: steps, their interval and the attack order's growth.
    static constexpr int32_t kRadiusSteps = 6;
    static constexpr float kRadiusInterval = 0.2f;
    static constexpr float kRadiusGrowth = 0.02f;

    void Start() override;
    // The watchdog, the agent switched on, then the frame.
    void Run(float SecTime) override;
    void EndGame() override;
    void PlayStateTypeCut() override;
    void PauseTypeCut() override;
    // The spell of the cast (clip event "Shout").
    void EventGamePlay() override;
    // The end of the cast (clip event "NewShout").
    void EventEnd() override;
    void SetEvent() override;
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;

    // Sets the animation of the unit's current state.
    void playCut();

    // The super-spell templates, resolved on first use and kept; null (logged once) when the content
    // lacks them.
    const engine::GameObject* MonterSkillSuper0();
    const engine::GameObject* MonterSkillSuper1();
    const engine::GameObject* MonterSkillSuper2();

    // The skin number whose spell effect a mage casts: the HUD's chosen mage skin (the tutorial's before
    // its step 6), kept within 0 to 8.
    static int32_t SpellSkin();

    // The spell effect of the mage's skin, with its damage zone.
    const engine::GameObject* bowGame = nullptr;
    // The super-spell effect spawned last.
    engine::Ref<engine::GameObject> bow;

private:
    void Game(float SecTime);
    void attackGame();
    void eGuardGame();
    // The states both orders handle alike.
    void CommonState();
    // The order's effects on the first frame under it.
    void ApplyOrder(ArmyStateType order);
    // Whether the attack interval has passed since the last cast started.
    bool Cooled() const;
    // A monster cast: a plain spell or, for an elite mage one time in three, a super spell.
    void Attack(int32_t type);
    void StartSuperAttack();
    // The spells.
    void Attack();
    void Attack1();
    void Attack2();
    void Attack4();
    void AttackSuperSkill(int32_t type);
    void Skill1Blood();
    // A spell effect at `at` whose zone of `kind` belongs to this mage, and its sound; null when the
    // effect is missing.
    engine::GameObject* CastZone(const engine::Vector3& at, int32_t kind);

    std::shared_ptr<engine::PrefabAsset> _bowGame;
    std::shared_ptr<engine::PrefabAsset> _monterSuper0;
    std::shared_ptr<engine::PrefabAsset> _monterSuper1;
    std::shared_ptr<engine::PrefabAsset> _monterSuper2;
};
