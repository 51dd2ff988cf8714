#pragma once

// What the preparation panel and the home's start ask of the tutorial, in one place: its home steps'
// overlay, the step-6 test of the preparation's opening and the end of step 6.
class PrepareTutorialStandIn {
public:
    // TutorialManager::ShowTutorial: shows or hides the home steps' overlay.
    static void ShowTutorial(bool isShow);
    // The tutorial runs and is at step 6 (the first preparation).
    static bool IsAtStep6();
    // KUI_TutorialPanel::ExitStep6: the end of step 6, when the overlay is there.
    static void ExitStep6();
};
