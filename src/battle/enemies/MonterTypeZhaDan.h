#pragma once

#include <cstdint>
#include <memory>

#include "battle/enemies/MonterType.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The enemy bomber: idle while the enemy army guards; under the attack stance it walks at the player's
// headquarters and stops to throw pooled bombs in an arc at a player unit, a player barricade or the
// headquarters in reach. Knocks do not hold it. Its HP is doubled when it starts; its death blast (the
// unit's) hurts both sides.
class MonterTypeZhaDan : public MonterType {
public:
    // The readiness delay is drawn, the bomb template found, the HP doubled.
    void Start() override;
    // The watchdog, then the frame step.
    void Run(float SecTime) override;
    void EndGame() override {}
    // The throw choice: at the unit target, else the barricade target in reach, else the headquarters.
    void Eattack_Attack() override;
    // The end of the throwing clip: the next throw may start.
    void EventEnd() override { Is_Attack = true; }
    void PlayStateTypeCut() override;
    void PauseTypeCut() override { playCut(); }
    // The throwing frame: the bomb flies at the aim of the throw begun.
    void EventGamePlay() override;
    void SetEvent() override;

    // The bomb template "zhadan"; null (logged once) when the content lacks it.
    const engine::GameObject* Monterflybow();
    // The enemy bomber's model "monter_zhadanren"; null (logged once) when the content lacks it.
    static const engine::GameObject* Model();

    void Game(float SecTime);
    void attackGame();
    // The barricade branch of the throw choice; false without a barricade target.
    bool resistAttack();
    // The animation of the current state.
    void playCut();
    void Attack0();
    void Attack1();
    void Attack2();

    const engine::GameObject* bowGame = nullptr;
    engine::Vector3 enemyPos;
    std::shared_ptr<engine::PrefabAsset> _monterflybow;

    // A bomb that never lands goes back to its pool after this long.
    static constexpr float kBombLife = 3.0f;

private:
    // Launches a bomb at `aim`; the copy, or null without a template.
    engine::GameObject* Throw(const engine::Vector3& aim);
    // A throw is done: readiness again, and the bomb back to its pool later.
    void Thrown(engine::GameObject* bomb);
};
