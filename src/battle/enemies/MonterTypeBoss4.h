#pragma once

#include <cstdint>

#include "battle/enemies/MonterType.h"

// The fourth boss: a melee fighter that follows the enemy stance, striking units with blows that knock
// them back, barricades and the headquarters, and now and then throwing itself at a unit in a crash that
// deals the victim's whole HP (its own attack under the guard stance). It sets up the boss bar but has
// no enrage, effects or flourish. No level offers it.
class MonterTypeBoss4 : public MonterType {
public:
    void Start() override;
    void Run(float SecTime) override;
    void EndGame() override { MonterType::EndGame(); }
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    void EventEnd() override;
    void PlayStateTypeCut() override;
    void EventGamePlay() override;
    void SetEvent() override;
    void Harass() override;

    void Game(float SecTime);
    void attackGame();
    void eGuardGame();
    void attack();
    void playCut();

    bool IsCrash = true;
    int32_t crashNum = 0;
    float lastTime = 0.0f;
    float startRayDis = 0.0f;
    int32_t randomAttak = 0;

    // A crash roll re-arms after this many seconds.
    static constexpr float kCrashRearm = 10.0f;
    // Only the first six live monsters roll for a crash, at most twice between two sits.
    static constexpr int32_t kCrashIndexBelow = 6;
    static constexpr int32_t kMaxCrashRolls = 2;

private:
    // A change of stance into attack (or a harasser's): speed, re-arm clock and the radius growth.
    void SetOff(MonterBase& boss);
    // The crash charge: the victim's whole HP in attack stance, the boss's attack in guard stance.
    void CrashCharge(MonterBase& boss, bool guard);
    // The states both switches treat alike; false when the state is not one of them.
    bool CommonState(MonterBase& boss);
};
