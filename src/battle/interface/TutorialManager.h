#pragma once

#include <cstdint>
#include <string>

#include "framework/BaseManager.h"

// The state of the new player's tutorial: whether it runs and at which step (1 to 12). The steps
// themselves are run by the overlay KUI_TutorialPanel, which this manager opens.
class TutorialManager : public BaseManager<TutorialManager> {
public:
    using BaseManager<TutorialManager>::Init;

    // Sets the current step from the stored one; the tutorial is switched off when that step is above
    // mMaxStep or a test level key was granted ("GameLevelKey"). Only this clears isTutorial, so a
    // finished tutorial (step 12) stays set until the next start loads the 12. The game saves only
    // step 1 (never) and steps 6 to 12, so any other stored value is logged and counts as no record.
    void Init(int32_t step);
    // The first battle at start-up; does nothing unless the tutorial is at step 1.
    void StartGame();
    // Sets the step without analytics or a save and opens the overlay (jump entry), whose opening runs
    // the step. An overlay already shown is not entered again: callers that may find it open run the
    // step's handler themselves.
    void StartTutorial(int32_t step);
    // The one way the steps advance: records the step, reports the one completed ("TutorialStep" with
    // step - 1) and saves steps from 6 on. The same or a lower step may be recorded again.
    void ChangeTutorialStep(int32_t step);
    // A pop-up over the home screen closed (true: the current home step shows again, each advanced step
    // handled in the same call) or opened (false: the current home step hides).
    void ShowTutorial(bool isShow);

    // The tutorial's funnel id, sent every time.
    static void SendGuid(const std::string& id);
    // The funnel id guarded by its once-flag in the preferences store: sent only while the flag is not
    // 1, which it then becomes.
    static void SendGuidOnce(const std::string& id, const std::string& flag);
    // The step is one of the home steps and the tutorial runs.
    bool AtHomeStep() const { return isTutorial && mCurtTutorialStep >= 6 && mCurtTutorialStep <= 11; }

    bool isTutorial = true;
    int32_t mCurtTutorialStep = 1;
    // The highest loaded step that keeps the tutorial on.
    int32_t mMaxStep = 11;
    // Skip-once flag: the offline-reward pop-up sets it when it shows; the next home step handler that
    // runs while it is set clears it and shows nothing.
    bool isShowTutorial = false;
};
