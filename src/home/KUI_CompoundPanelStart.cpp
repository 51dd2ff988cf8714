// The home's road into a battle: the start button opens the preparation panel, whose start hands over
// to the interim fade, which ends in StartGame.
#include "battle/CameraAnimatior.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/LevelIncreNumManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/MiddleScrollRect.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

void KUI_CompoundPanel::OnClickStartBtn() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    if (Transform* pointer = Compound_ZhiShi.Get()) pointer->GetGameObject()->SetActive(false);
    if (!IsStartGame) return;
    IsStartGame = false;
    Log::Info("home: start pressed");
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    UIManager::m_Instance()->IsShowMainInterfaceBtn(false);
    if (panels->OpenUI(KUI_PreparePanel::kName, false, nullptr, 1.0f, true, {}) == nullptr) {
        // Without the preparation panel the battle starts as the preparation's start would.
        Log::Warning("home: no preparation panel; the battle starts without buffs");
        KUI_InterimPanel::PrepareBattleGold();
        StartNowGame();
        return;
    }
    panels->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
}

void KUI_CompoundPanel::OnClickStartBtnStartGame() {
    PlayBtnSound();
    StartNowGame();
    ABUIManagerDepend::m_Instance()->CloseUI(KUI_PreparePanel::kName, true, false, nullptr, 1.0f, {});
}

void KUI_CompoundPanel::StartNowGame() {
    LevelIncreNumManager::m_Instance()->SetLevelPercent();
    TutorialManager::m_Instance()->ShowTutorial(false);
    EventValue_StartGame();
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    if (KUI_InterimPanel* interim = KUI_InterimPanel::Open()) {
        interim->StartInterimAnim();
    } else {
        Log::Warning("home: no interim panel; the battle starts without its fade");
        ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
        SceneModeManager::m_Instance()->ChangeGameScene(KUI_InterimPanel::LevelSceneSet());
        StartGame();
    }
    IsStartGame = true;
}

void KUI_CompoundPanel::StartGame() {
    // The unit models follow the skins chosen now, before anything of the battle is made.
    GameModeManager::m_Instance()->OnEnter();
    if (BattleConfig* config = BattleConfig::Instance()) config->OnEnterGame();
    NewCompositeManager::m_Instance()->SelectItemReback();
    if (MiddleScrollRect::Instance) MiddleScrollRect::Instance->Change(false);
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true,
                                            [] {
                                                if (KUI_GamePanel* hud = KUI_GamePanel::Current())
                                                    hud->HidePanelAnim();
                                            },
                                            1.0f, true, {});
    Log::Info("home: battle start");
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) {
        camera->StartMainCamreaAnima(ModeLogicManager::m_Instance()->CurModeType);
    } else {
        Log::Warning("home: no battle camera director; the battle does not start");
    }
}
