#pragma once

// What the preparation panel and the home's start ask of the tutorial until the tutorial's overlay
// and home steps are built: TutorialManager::ShowTutorial(bool isShow) and KUI_TutorialPanel::ExitStep6()
// with the step-6 test of the preparation's opening.
class PrepareTutorialStandIn {
public:
    // TutorialManager::ShowTutorial: shows or hides the home steps' overlay; there is none yet.
    static void ShowTutorial(bool isShow);
    // The tutorial runs and is at step 6 (the first preparation).
    static bool IsAtStep6();
    // KUI_TutorialPanel::ExitStep6: the end of step 6; the overlay's step is not built yet.
    static void ExitStep6();
};
