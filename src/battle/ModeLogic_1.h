#pragma once

#include "battle/ModeLogicBase.h"

// The one battle mode (`nomalType`): the battle's course on top of the mode state. So far its
// operations are those of the base; the battle start, tick, pause, relive, restart, end and exit join
// them here.
class ModeLogic_1 : public ModeLogicBase {
public:
    ModeLogic_1() = default;

    void StartGame(const ObjectArray& paras) override { ModeLogicBase::StartGame(paras); }
    void EndGame(const ObjectArray& paras) override { ModeLogicBase::EndGame(paras); }
    void ExitGame(const ObjectArray& /*paras*/) override {}
    void PauseGame(const ObjectArray& /*paras*/) override {}
    void ResumeGame(const ObjectArray& /*paras*/) override {}
    void ReliveGame(const ObjectArray& /*paras*/) override {}
    void ResetGame(const ObjectArray& paras) override { ModeLogicBase::ResetGame(paras); }
    void Update(float /*SecTime*/) override {}
    void ChangeArmyState(ArmyStateType armyStateType) override {
        ModeLogicBase::ChangeArmyState(armyStateType);
    }
    // The headquarters' HP text point, where the player's floating numbers start.
    engine::Vector3 GetPlayGuardPos() override;
};
