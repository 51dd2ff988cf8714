#pragma once

#include <cstdint>

#include "battle/enemies/MonterType.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

// The scheme of the bosses that guard a post whatever the enemy stance (the swordsman and the
// fire-breather): they walk in to the post, rest there facing the player side and fight only the units
// that come within sight, with a cooldown between blow decisions, a bump on the player's barricades at
// the end of a blow, the enrage at 30 % HP (3 s behind a shield, half damage after, a harder attack and
// a shorter cooldown at once) and an idle flourish at the post. Each boss adds its blows.
class MonterTypePostBoss : public MonterType {
public:
    struct Traits {
        const char* name;
        float cooldown;
        float enragedCooldown;
        // In the guard state the boss heads back for its post.
        bool guardHoldsPost;
        // A blow decision waits for the animator's "Idle" and turns the boss to its target.
        bool facesTarget;
        // The flourish's flag and blow kind.
        const char* flourishFlag;
        int32_t flourishKind;
    };
    explicit MonterTypePostBoss(const Traits& traits) : traits_(traits) {}

    void Start() override;
    void Run(float SecTime) override;
    void EndGame() override { MonterType::EndGame(); }
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    void EventEnd() override;
    // The barricade bump: every player barricade nearer than 0.8 takes the attack.
    void EventAttackEnd() override;
    void PlayStateTypeCut() override;
    void SetEvent() override;
    void StartEvent() override { MonterType::StartEvent(); }

    void Game(float SecTime);
    void eGuardGame();
    // The blow choice against the unit target.
    void attack();
    void playCut();

    float startAttackTime = 0.0f;
    bool is_move = true;
    bool Iswudi = true;
    engine::Ref<engine::GameObject> kuangbaoGame, dunGame;
    float xiuXianTime = 0.0f;
    float xiuXianRandomTime = 0.0f;
    int32_t randomAttak = 0;

    static constexpr float kNearRadius = 3.0f;
    static constexpr float kBumpRadius = 0.8f;
    static constexpr float kEnragedAttack = 1.5f;

protected:
    // The boss's own frame step after the attack gate (its held areas or its burn).
    virtual void Hold(float /*SecTime*/) {}
    // After the guard switch.
    virtual void AfterGuard() {}
    // A flourish starts.
    virtual void OnFlourish() {}
    // A blow decision faces the target: the facing it holds.
    virtual void OnFaced() {}
    // The end of a clip clears the boss's held areas.
    virtual void ClearHolds() {}
    // Loads the boss's templates at Start.
    virtual void LoadTemplates() {}

    Traits traits_;
};
