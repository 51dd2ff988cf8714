#include "battle/interface/PrepareTutorialStandIn.h"

#include <string>

#include "battle/interface/TutorialManager.h"
#include "engine/core/Log.h"

void PrepareTutorialStandIn::ShowTutorial(bool isShow) {
    engine::Log::Debug(std::string("tutorial: home steps ") + (isShow ? "shown" : "hidden") +
                       " (no overlay yet)");
}

bool PrepareTutorialStandIn::IsAtStep6() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep == 6;
}

void PrepareTutorialStandIn::ExitStep6() {
    engine::Log::Debug("tutorial: step 6 left (no overlay yet)");
}
