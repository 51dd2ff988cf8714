#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/BaseManager.h"

class AttackAnimBase;

// The battle modes; `nomalType` is the campaign, the only mode of the game.
enum class ModeType : int32_t { nomalType = 0 };

// A player unit's army type; the bomber is spawned only by its own call.
enum class ArmyType : int32_t {
    eArmySword_1 = 0,
    eArmyShooter_2 = 1,
    eArmyMaster_3 = 2,
    eArmyMill_4 = 3,
    eArmyMill_5 = 4,
};

// The formation layouts of both sides.
enum class FormationType : int32_t {
    FormationOne = 0,
    FormationTwo = 1,
    FormationThree = 2,
    FormationFour = 3,
    FormationFive = 4,
    FormationSix = 5,
};

// The battle controller: owns the current battle mode, the battle's outcome and the timers that run
// every frame whether a battle is on or not.
class ModeLogicManager : public BaseManager<ModeLogicManager> {
public:
    enum class GameResult : int32_t { Failed = 0, Success = 1, BackHome = 2 };

    // Creates the advertisement attack-boost countdown keys when missing, then marks the manager
    // initialised. Called once by the start-up sequence.
    bool Init(const ParamArray& pParas) override;
    // Driven by Global.Update every frame; uses the scaled seconds only.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // Pauses the current battle mode, if one is running.
    void PauseGame();

    ModeType CurModeType = ModeType::nomalType;
    GameResult gameResult = GameResult::Failed;
    // True while a battle runs.
    bool isGaming = false;
    // True while the home-screen skirmish show runs; the skirmish fighters do nothing while it is false.
    bool Is_CompoundPanel = false;
    // The skirmish fighters on stage: the home panel adds each new one and clears the list when the show
    // stops; a fighter removes itself when it is hidden. Pending delayed steps keep their fighter alive.
    std::vector<std::shared_ptr<AttackAnimBase>> AttackAnimBaseList;
    // A pending one-shot action that the animation event relay UiAnimtorEnter::Exit invokes and clears.
    std::function<void()> uiExitAnimator;
    // The step by which a scrolling text item moves per call; nothing sets it.
    float textMoveSpeed = 0.0f;
};
