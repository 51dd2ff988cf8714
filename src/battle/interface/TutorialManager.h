#pragma once

#include <cstdint>

#include "framework/BaseManager.h"

// The state of the new player's tutorial: whether it runs and at which step (1 to 12).
class TutorialManager : public BaseManager<TutorialManager> {
public:
    using BaseManager<TutorialManager>::Init;

    // Sets the current step from the stored one; the tutorial is switched off when that step is above
    // mMaxStep or a test level key was granted ("GameLevelKey"). Only this clears isTutorial, so a
    // finished tutorial (step 12) stays set until the next start loads the 12.
    void Init(int32_t step);
    // The first battle at start-up; does nothing unless the tutorial is at step 1.
    void StartGame();

    bool isTutorial = true;
    int32_t mCurtTutorialStep = 1;
    // The highest loaded step that keeps the tutorial on.
    int32_t mMaxStep = 11;
};
