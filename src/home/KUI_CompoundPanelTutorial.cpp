// What the tutorial asks of the home panel: resuming a home step on entry and the Strengthen button's
// part in step 8.
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "framework/ABUIManagerDepend.h"
#include "home/KUI_CompoundPanel.h"

void KUI_CompoundPanel::TutorialEntry() {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    if (!tutorial->AtHomeStep()) return;
    KUI_TutorialPanel* guide = KUI_TutorialPanel::Current();
    // With no active tutorial panel there is nothing to call a step on, so the manager starts the
    // current step itself; otherwise the open panel is told to show it again.
    if (guide == nullptr || !ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TutorialPanel")) {
        tutorial->StartTutorial(tutorial->mCurtTutorialStep);
        return;
    }
    switch (tutorial->mCurtTutorialStep) {
        case 6:
            guide->Step6();
            break;
        case 7:
            guide->Step7();
            break;
        case 8:
            guide->Step8(false);
            break;
        case 9:
            guide->Step9();
            break;
        case 10:
            guide->Step10();
            break;
        // Takes step 11 and whatever else AtHomeStep lets through, so a new home step needs its
        // own case.
        default:
            guide->Step11();
            break;
    }
}

void KUI_CompoundPanel::TutorialIntensify() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // Other steps and normal play leave here, so the strengthen tab can call this on every
    // accepted press.
    if (!tutorial->isTutorial || tutorial->mCurtTutorialStep != 8) return;
    TutorialManager::SendGuid("401");
    // If the tutorial panel is gone, the guide event has still been sent.
    if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep8();
}
