// The home page's normal start as the tutorial uses it, until the preparation panel's start lands: no
// lock test (the scripted results call it while the home panel's entry still plays). The preparation
// panel would open after a second and, at tutorial step 6, take the Start highlight away (ExitStep6);
// here the battle starts through the interim panel at that moment.
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "engine/core/Log.h"
#include "home/KUI_CompoundPanel.h"

void KUI_CompoundPanel::OnClickStartBtn() {
    engine::Log::Info("home: start pressed");
    IsStartGame = false;
    Later(*this, 1.0f, [](KUI_CompoundPanel& home) {
        const TutorialManager* tutorial = TutorialManager::m_Instance();
        if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 6) {
            if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep6();
        }
        home.StartNowGame();
    });
}
