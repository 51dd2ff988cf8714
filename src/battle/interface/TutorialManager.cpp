/*
 * Holds the new player's tutorial step and passes it between storage, the overlay and the
 * analytics. Init settles the step and the on/off flag before the rest is used; StartGame then
 * runs the first battle only from step 1. Later steps arrive through ChangeTutorialStep, and
 * ShowTutorial reads the same two fields to show or hide the matching home step on the overlay,
 * doing nothing while no overlay exists.
 */
#include "battle/interface/TutorialManager.h"

#include "battle/CameraAnimatior.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "KUI_TutorialPanel";

KUI_TutorialPanel* Overlay() {
    return KUI_TutorialPanel::Current();
}

}  // namespace

void TutorialManager::Init(int32_t step) {
    // With mMaxStep at 11, a stored 0 or 4 returns from this block with the fields as they were. A
    // stored 13 enters it too but passes the inner test, is taken over as the step and switches
    // the tutorial off below.
    if (step != 1 && (step < 6 || step > 12)) {
        // Steps 2 to 5 are never saved, and nothing starts a step below 1: such a record would hold the
        // toasts and the enemy's calls back for good.
        if (step <= mMaxStep) {
            Log::Warning("TutorialManager: stored step " + std::to_string(step) +
                         " is none the game saves; the tutorial starts afresh");
            return;
        }
    }
    mCurtTutorialStep = step;
    if (step > mMaxStep || PlayerPrefs::HasKey("GameLevelKey")) isTutorial = false;
}

void TutorialManager::StartGame() {
    if (mCurtTutorialStep != 1) return;
    Log::Info("tutorial: the first battle starts");
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home != nullptr) home->HideScale();
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    UIManager::m_Instance()->IsShowMainInterfaceBtn(false);
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    SceneModeManager::m_Instance()->ChangeGameScene(KUI_InterimPanel::LevelSceneSet());
    KUI_InterimPanel::PrepareBattleGold();
    if (home != nullptr) {
        home->StartGame();
    } else {
        Log::Warning("TutorialManager: no home panel to enter the first battle from");
    }
    // Reached with or without a home panel, so the overlay opens at step 1 in both cases.
    StartTutorial(1);
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("StartTutorial", "");
        sdk->GAevent("StartTutorial");
    }
}

void TutorialManager::StartTutorial(int32_t step) {
    // The step has to be in place before OpenUI, because the opening overlay runs whichever step
    // it finds here.
    mCurtTutorialStep = step;
    ABUIManagerDepend::m_Instance()->OpenUI(kPanel, true, nullptr, 1.0f, true, {});
}

void TutorialManager::ChangeTutorialStep(int32_t step) {
    mCurtTutorialStep = step;
    // Entering step 7 reports "6". Nothing compares with the previous step, so recording 7 twice
    // reports "6" twice.
    const std::string done = std::to_string(step - 1);
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("TutorialStep", done);
        sdk->GALevelevent("TutorialStep", done);
    }
    Log::Info("tutorial: step " + std::to_string(step));
    if (step >= 6) PlayerDate::SaveTutorialStep(step);
}

void TutorialManager::ShowTutorial(bool isShow) {
    KUI_TutorialPanel* overlay = Overlay();
    if (overlay == nullptr) return;
    if (isShow) {
        // A home step needs the home panel active and its menu closed. Otherwise the call returns
        // with the overlay as it was, neither showing nor hiding anything.
        const KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        if (home == nullptr || home->isOpenMenu ||
            !ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel") || !isTutorial)
            return;
        // Each test reads the step again: a handler that advances it lets the next one run.
        if (isTutorial && mCurtTutorialStep == 6) overlay->Step6();
        // The tests must stay in ascending order: if Step6 advances to 7, Step7 runs next in this
        // call. In descending order the new step would wait for the next call.
        if (isTutorial && mCurtTutorialStep == 7) overlay->Step7();
        if (isTutorial && mCurtTutorialStep == 8) overlay->Step8(false);
        if (isTutorial && mCurtTutorialStep == 9) overlay->Step9();
        if (isTutorial && mCurtTutorialStep == 10) overlay->Step10();
        if (isTutorial && mCurtTutorialStep == 11) overlay->Step11();
        return;
    }
    if (!isTutorial) return;
    // Steps 9 and 11 reach the default branch, so a pop-up opening over them hides nothing here.
    switch (mCurtTutorialStep) {
        case 6:
            overlay->HideStep6();
            break;
        case 7:
            overlay->HideStep7();
            break;
        case 8:
            overlay->HideStep8();
            break;
        case 10:
            overlay->HideStep10();
            break;
        default:
            break;
    }
}

void TutorialManager::SendGuid(const std::string& id) {
    Log::Info("tutorial: funnel " + id);
    AnalyzeManager::m_Instance()->User_Guid(id);
}

void TutorialManager::SendGuidOnce(const std::string& id, const std::string& flag) {
    // A flag that was never written reads as 0, so the first call sends the id.
    if (PlayerPrefs::GetInt(flag, 0) == 1) return;
    SendGuid(id);
    PlayerPrefs::SetInt(flag, 1);
}
