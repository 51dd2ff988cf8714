#pragma once

#include <cstdint>

#include "battle/units/PlayType.h"
#include "engine/core/Vector3.h"

class FieldBase;

// The miner's behaviour: it picks a free ore field on the player's side within sight, walks there, mines
// with its attack clip until it carries a full load, carries the load to the headquarters, where it
// becomes battle gold, and walks back. A miner hurt to half its HP flees behind the headquarters while
// monsters are near, drops its load there, rests facing forward and then wanders until the danger has
// passed. The first miner of a battle first raises the player's barricades, slot by slot. It never
// attacks.
class PlayType3 : public PlayType {
public:
    PlayType3() = default;

    // The upgrade tier and the double-attack boost raise the attack; the load capacity is 4 × attack.
    void Start() override;
    // The watchdog, the agent switched on, then Game.
    void Run(float SecTime) override;
    // The animation of a new play state, applied once per change while the unit lives.
    void PlayStateTypeCut() override;
    // The animation of the current play state again, after a pause.
    void PauseTypeCut() override;
    // A swing's hit moment: the builder raises the barricade of its slot, any other miner loads the
    // truncated attack and hits its field with the whole load.
    void EventGamePlay() override;
    // A swing's end: a full load sends the miner home.
    void EventEnd() override;
    // Binds the unit's clip events to this behaviour.
    void SetEvent() override;

    // The per-frame tick.
    void Game(float SecTime);
    // Moving and working, only while the miner has a field.
    void GameMove();
    // Looks for a field while the miner has none.
    void lookAtOlifield();
    // Ends a flight once no monster stands below kSafeZ.
    void MillAttack();

    // The attack factor of an upgrade tier.
    static float TierFactor(int32_t tier);

    int32_t GoldNum = 0;
    bool Is_Break = false;
    int32_t breakNum = 0;
    float OnfildNum = 0.0f;
    int32_t Idex = 0;
    int32_t modeNum = kModeNum;

    // A field takes a further miner while at most this many work it.
    static constexpr int32_t kModeNum = 2;
    // More full fields than this and a miner without a field sits at its formation end position.
    static constexpr int32_t kMaxFullFields = 2;
    // A fleeing miner is safe once no monster stands nearer the player than this depth.
    static constexpr float kSafeZ = 39.0f;
    // The depth a fleeing miner runs to, behind the headquarters.
    static constexpr float kShelterZ = 13.0f;
    // A miner arrives within this distance of its field or barricade slot.
    static constexpr float kArrival = 1.0f;
    // A barricade stands on a slot nearer than this.
    static constexpr float kSlotRadius = 0.2f;

private:
    // The animation of `state`; `resumed` for PauseTypeCut, which leaves a failed miner's pose alone.
    void ApplyAnimation(PlayStateType state, bool resumed);
    // The charge rules: to the barricade slot, wandering, fleeing, to the field or home.
    void Charge();
    // One step of the turn towards facing +z.
    void TurnForward();
    // The barricade slot the builder works at; null when the row has no slots.
    const engine::Vector3* Slot() const;

    // The seconds of the frame being ticked, for the turn and the rest in `sit`.
    float frameSeconds_ = 0.0f;
};
