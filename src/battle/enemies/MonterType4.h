#pragma once

#include <cstdint>

#include "battle/enemies/MonterType.h"
#include "engine/core/Vector3.h"

class MonterBase;

// The enemy miner: it picks a free ore field on the enemy's half in sight, mines it with its attack clip
// until it carries a full load, carries the load to the enemy base, where it joins the enemy's budget,
// and walks back. The first miner of a battle first raises the enemy's barricades, point by point. A miner
// hurt to a quarter of its HP pays in what it carries, flees behind the enemy base, turns there and mills
// about until no player unit stands deep in the enemy's half. It never attacks.
class MonterType4 : public MonterType {
public:
    // The load capacity is 4 × attack; an ore field is looked for at once.
    void Start() override;
    // The watchdog, then the frame step.
    void Run(float SecTime) override;
    void EndGame() override {}
    // The end of a stroke: a full load sends the miner off to the base.
    void EventEnd() override;
    // The animation of a newly entered state, once per change while the miner lives.
    void PlayStateTypeCut() override;
    void PauseTypeCut() override { PlayStateTypeCut(); }
    // The hit frame of a stroke: the builder raises the barricades at its point, any other miner loads
    // its truncated attack and hits its field with the whole load.
    void EventGamePlay() override;
    void SetEvent() override;

    // The frame step: death, speeds, the field search and readiness, then the moves while it has a field.
    void Game(float SecTime);
    // Building, mining and fleeing, by the miner's state.
    void GameMove();
    // Takes the first free field of the enemy's half in sight while the miner has none.
    void lookAtOlifield();
    // Ends a flight once no player unit stands beyond kSafeZ.
    void monterMillAttack();

    int32_t GoldNum = 0;
    float OnfildNum = 0.0f;
    int32_t Idex = 0;

    // A field takes a miner while fewer than this many miners of either side work it.
    static constexpr int32_t kMaxWorkers = 2;
    // A fleeing miner is safe once no player unit stands beyond this depth.
    static constexpr float kSafeZ = 53.0f;
    // A miner works its field from nearer than this, and its barricade point from nearer than kAtPoint.
    static constexpr float kAtField = 0.8f;
    static constexpr float kAtPoint = 1.0f;
    // The barricades standing this near a point are the ones it raises.
    static constexpr float kPointRadius = 0.2f;
    // The shelter behind the enemy base, beyond the enemy's depth offset: run to kShelterZ, then mill
    // about between kShelterZ and kShelterFarZ.
    static constexpr float kShelterZ = 84.0f;
    static constexpr float kShelterFarZ = 86.0f;

private:
    // The barricade point the builder works at; null when there are no points.
    const engine::Vector3* Point() const;
    // Whether the miner still builds; a builder without any barricade point gives it up and mines.
    bool Builds(MonterBase& monter);
    void Charge(MonterBase& monter);
    void Flee(MonterBase& monter);
    void BuildStroke(MonterBase& monter);
    void MineStroke(MonterBase& monter);
    // One step of the turn toward the player's side.
    void TurnAround(MonterBase& monter);

    // The seconds of the frame being stepped.
    float frameSeconds_ = 0.0f;
};
