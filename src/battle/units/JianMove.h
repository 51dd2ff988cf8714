#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/scene/Script.h"

class MonterBase;
class PlayBase;

// The arrow of an arrow tower, on a pooled arrow object: launched at an aim point fixed at the shot, it
// flies straight on at moveSpeed (past the point too; it does not follow its target) and goes back to
// its pool 5 s of game time after the launch unless a hit box has taken it first. The hit routing reads
// Attack by the arrow's tag ("playjianta" or "monterjianta").
class JianMove : public engine::Script {
    LANEKEEP_COMPONENT(JianMove)

public:
    // The flight: each frame while Is_Attack, then the return once the arrow has flown kLifeSeconds.
    void Update() override;
    // A returned arrow flies no more until its next launch.
    void OnDisable() override { Is_Attack = false; }

    // Launches a player tower's arrow at pos against a monster, carrying `attack`.
    void Setplay(const engine::Vector3& pos, const std::shared_ptr<MonterBase>& monter, float attack);
    // Launches an enemy tower's arrow at pos against a player unit, carrying `attack`.
    void SetMonter(const engine::Vector3& pos, const std::shared_ptr<PlayBase>& play, float attack);

    std::weak_ptr<MonterBase> _monterBase;
    std::weak_ptr<PlayBase> _playBase;
    bool Is_Attack = false;
    engine::Vector3 endPos;
    float moveSpeed = 20.0f;
    // Scaled game time of the launch.
    double startTime = 0.0;
    float Attack = 0.0f;
    // The launch direction: the aim point minus the launch position.
    engine::Vector3 dicv3;

    static constexpr double kLifeSeconds = 5.0;

private:
    void Launch(const engine::Vector3& pos, float attack);
    void LookAtEnd();
};
