#pragma once

#include <memory>

#include "battle/units/PlayType.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The bomber's behaviour. Whatever the army order, a bomber advances to the nearest barricade, monster
// or the enemy base, stops within its shortened reach and throws bombs in an arc at its target, one per
// attack clip; the bombs explode where they land. When the battle orders the bombers to break off, each
// walks back toward the player's end of the lane and leaves the battle there.
class PlayType5 : public PlayType {
public:
    void Start() override;
    // The watchdog, the agent switched on, then the frame.
    void Run(float SecTime) override;
    void EndGame() override {}
    void PlayStateTypeCut() override;
    void PauseTypeCut() override;
    // The throw of the pending attack type: 0 at a monster, 1 at a barricade, 2 at the enemy base.
    void EventGamePlay() override;
    void EventEnd() override;
    void SetEvent() override;
    void Eattack_Attack() override;

    // The bomb "zhadan_1", found on first use; null when the content lacks it.
    const engine::GameObject* Monterflybow();

    std::shared_ptr<engine::PrefabAsset> bowGame;
    engine::Vector3 enemyPos;
    std::shared_ptr<engine::PrefabAsset> _monterflybow;

    // Seconds after which a bomb thrown at a monster that is still out goes back to its pool.
    static constexpr float kBombLife = 3.0f;
    // A bomber breaking off leaves the battle once it is below this depth.
    static constexpr float kLeaveZ = 6.0f;
    // The bomber's reach is this share of its table range.
    static constexpr float kReachShare = 0.8f;
    // Seconds the bomber takes to turn toward a monster it throws at.
    static constexpr float kTurnTime = 1.0f;

private:
    void Game(float SecTime);
    void attackGame();
    void playCut();
    void Attack0();
    void Attack1();
    void Attack2();
    // Spawns a bomb and launches it at `point`; the bomb, or null when there is none to throw.
    engine::GameObject* Throw(const engine::Vector3& point, bool IsSoldier);
};
