#include "battle/interface/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void TutorialManager::Init(int32_t step) {
    mCurtTutorialStep = step;
    if (step > mMaxStep || PlayerPrefs::HasKey("GameLevelKey")) isTutorial = false;
}

void TutorialManager::StartGame() {
    if (mCurtTutorialStep != 1) return;
    Log::Debug("TutorialManager: tutorial battle not started");
}
