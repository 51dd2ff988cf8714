#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/GuardTowerBase.h"

// The player's headquarters at the player's end of the lane: it earns the battle gold, takes the
// monsters' hits (none under the relive shield) and, when it falls, plays the defeat sequence: the
// camera swings to the defeat view, the headquarters explodes, every player unit falls, the screen turns
// grey, the monsters win in slow motion and the HUD is told that the battle is lost. Its delayed steps
// act only while it is still the mode's headquarters.
class PlayGuardTower : public GuardTowerBase {
protected:
    // Only the factory and subclasses make a base, so it is always owned by a shared_ptr.
    struct Key {
        explicit Key() = default;
    };

public:
    // Builds the headquarters on go, in this order: go shown; Hp and mMaxHP hp; the gold period `time`
    // and mPlayLevel + 19 gold a tick; the shield child "eff_hudun" kept; the model "mode" shown; the
    // hit box bound to it; the obstacle kept; the shield hidden; the destruction effect off; go moved to
    // pos; the warning voice armed; the appearance sound 0.3 s later; Is_lime cleared.
    static std::shared_ptr<PlayGuardTower> Create(engine::GameObject* go, float hp, float time,
                                                  const engine::Vector3& pos);
    // Use Create: the headquarters binds its hit box to its shared self while it is built.
    PlayGuardTower(Key, engine::GameObject* go, float hp, float time);

    void Start() override { GuardTowerBase::Start(); }
    // num damage, only while ModeLogicManager.IsRelive is set: the warning voice on the first hit
    // (skipped under the time limit), Hp lowered, Dead at 0 or below, the hit sound, haptic feedback,
    // then the base's bar and floating number.
    void Blool(float num) override;
    // Starts the defeat sequence once a battle (nothing while the battle is decided already).
    void Dead() override;
    // Pays num battle gold with its sound and floating number.
    void AddGoid(int32_t num) override;
    void addHP() override { GuardTowerBase::addHP(); }

    // Shows or hides the shield.
    void ShowEffDef(bool isShow);
    // The explosion: the destruction effect restarted, its sound, every player unit dead, the monsters
    // `failed`; the model hidden 1.2 s later, the grey screen 1.3 s later and GetOurDefence 1.5 s after.
    void PlayTowerEffect();
    // The hand-over: the countdown stopped, the bar hidden, the monsters `win` at time scale 0.55; after
    // PlayerDate.mShowEndPanelTime the HUD's EndGame(false, true) at time scale 1.
    void GetOurDefence();

    // The seconds of the camera swing from the main camera object's local z to the defeat view's:
    // (|zCam - zFail| + 1)^0.2 - 0.5.
    static float CameraSwingTime(float zCam, float zFail);
    // The defeat view's field of view: 21 on a tall screen, else 16.
    static float DefeatFieldOfView(bool tallScreen) { return tallScreen ? 21.0f : 16.0f; }

    // The shield effect, the direct child "eff_hudun".
    engine::Ref<engine::GameObject> mEffDef;

private:
    void Build(const engine::Vector3& pos);
    void PlayAppearSound();
    // The recruit cards out, then the explosion.
    void Explode();
};
