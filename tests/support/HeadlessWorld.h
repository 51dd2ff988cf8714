#pragma once

#include "support/EngineWorld.h"

// A fresh headless game for one test: the engine world with the game installed on top (its asset
// resolvers and component types), ready to start as the executable does.
class HeadlessWorld : public EngineWorld {
protected:
    // Starts the game as the executable does (loading scene first) and runs until the main scene has
    // taken over and its objects have started. Fails the test when it does not happen in time.
    void StartGame();

    // A new player: the store keeps no tutorial record, so the game starts in the tutorial's first
    // battle. Otherwise StartGame stores the finished tutorial (step 12) unless the test stored a step.
    bool newPlayer_ = false;

private:
    void Install() override;
};
