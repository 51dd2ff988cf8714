/*
 * Forwards the preparation panel's tutorial requests to the tutorial manager and the guide panel,
 * keeping no state of its own.
 */
#include "battle/interface/PrepareTutorialStandIn.h"

#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"

void PrepareTutorialStandIn::ShowTutorial(bool isShow) {
    TutorialManager::m_Instance()->ShowTutorial(isShow);
}

bool PrepareTutorialStandIn::IsAtStep6() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep == 6;
}

void PrepareTutorialStandIn::ExitStep6() {
    // Without a current guide panel nothing happens.
    if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep6();
}
