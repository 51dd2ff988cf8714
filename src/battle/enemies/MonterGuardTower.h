#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/GuardTowerBase.h"

// The enemy base at the monsters' end of the lane: it earns the enemy's budget, takes the player's hits
// (none while the director's shield is up) and, when it falls, plays the victory sequence: the camera
// swings to the base, the base explodes with every monster in it, the army cheers in slow motion and the
// HUD is told that the battle is won. Its delayed steps act only while it is still the mode's base.
class MonterGuardTower : public GuardTowerBase {
protected:
    // Only the factory and subclasses make a base, so it is always owned by a shared_ptr.
    struct Key {
        explicit Key() = default;
    };

public:
    // Builds the enemy base on go with hp and a gold period of `time` seconds (mPlayLevel + 19 gold a
    // tick), at z monterGuDingNum + 82: shown, the model shown, the hit box bound, the obstacle kept, the
    // destruction effect and the shield hidden.
    static std::shared_ptr<MonterGuardTower> Create(engine::GameObject* go, float hp, float time);
    // Use Create: the base binds its hit box to its shared self while it is built.
    MonterGuardTower(Key, engine::GameObject* go, float hp, float time);

    // num damage unless the shield is up: the damage counted, Hp lowered, Dead at 0 or below, the hit
    // sound, then the base's bar and floating number.
    void Blool(float num) override;
    // Starts the victory sequence once a battle (nothing while the battle is decided already).
    void Dead() override;
    // Adds num to the enemy's budget.
    void AddGoid(int32_t num) override;

    // Shows or hides its shield effect.
    void ShowEffDef(bool isShow);
    // The explosion: the destruction effect restarted, its sound, every monster dead and every player
    // unit `failed`; the model hidden 1 s later, IsJiDiBaoZha set and GetOurVictory 2.3 s later.
    void PlayTowerEffect();
    // The cheer: every player unit `win` at time scale 0.55, `graud` 0.5 s later, and after 1.05 s the
    // HUD's EndGame(true, true) at time scale 1.
    void GetOurVictory();

    // The shield effect, the child "eff_hudun".
    engine::Ref<engine::GameObject> mEffDef;

private:
    void Build();
};
