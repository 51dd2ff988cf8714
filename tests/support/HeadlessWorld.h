#pragma once

#include "support/EngineWorld.h"

// A fresh headless game for one test: the engine world with the game installed on top (its asset
// resolvers and component types), ready to start as the executable does.
class HeadlessWorld : public EngineWorld {
protected:
    // Starts the game as the executable does (loading scene first) and runs until the main scene has
    // taken over and its objects have started. Fails the test when it does not happen in time.
    void StartGame();
    // The player's road into a battle from the home screen: the home's start button, then, once the
    // preparation panel has come in, its start button; runs through the black fade until the battle HUD
    // has opened (the frame in which the battle starts). Fails the test when it does not happen in time.
    void StartBattleFromHome();
    // Once the home's start (or a tutorial step's) has opened the preparation: its start, then the
    // battle within 3 s.
    void StartFromPreparation();
    // The home's start button and the preparation panel's start button.
    static constexpr const char* kHomeStart = "Canvas/UI/KUI_CompoundPanel/Root_Bottom/Buttom/Btn_startGame";
    static constexpr const char* kPrepareStart =
        "Canvas/UI/KUI_PreparePanel/Root_Super/BGPanel/Btn_StartGame";

    // A new player: the store keeps no tutorial record, so the game starts in the tutorial's first
    // battle. Otherwise StartGame stores the finished tutorial (step 12) unless the test stored a step.
    bool newPlayer_ = false;
    // The skin screen's first-visit guide counts as seen (its flags stored as done) unless a test
    // clears this before StartGame, so the flows through the skin screen meet no guide overlay.
    bool skinGuideSeen_ = true;

private:
    void Install() override;
};
