/*
 * Holds the HUD lookup, the way home from a battle and the population counter. BackHome ends the
 * battle first, then invalidates whatever was tied to it, and only then switches scene and panels.
 * UpdateTxt_HeroCount writes its label through SetText and stores the same total in mCurHeroCount,
 * which the soft tutorial reads for its thresholds.
 */
#include "battle/interface/KUI_GamePanel.h"

#include <memory>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PanelWidgets.h"

using namespace engine;

KUI_GamePanel* KUI_GamePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_GamePanel>("KUI_GamePanel");
}

void KUI_GamePanel::BackHome() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->gameResult = ModeLogicManager::GameResult::BackHome;
    battle->EndGame();
    battle->ExitGame();
    // A super-soldier reward requested in this battle compares its captured serial with this
    // count, so it no longer matches from here on.
    ++battleSerial_;
    superVideo.Drop();
    // The speed button may have left the scale at mAddSpeed, which would otherwise carry over to
    // the home screen.
    Time::SetTimeScale(1.0f);
    SceneModeManager::m_Instance()->ChangeHallScene(KUI_InterimPanel::LevelSceneSet());
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
    panels->OpenUI("KUI_CompoundPanel", true, nullptr, 1.0f, true, {});
    Log::Info("battle: back home");
}

void KUI_GamePanel::UpdateTxt_HeroCount() {
    Record("UpdateTxt_HeroCount");
    // Fielded and queued units both count: 12 fielded and 3 in training with a limit of 50 show
    // "15/50".
    const int32_t count = ModeLogicManager::m_Instance()->CreateListHaveCount() +
                          GameCreateArmyManager::m_Instance()->CreateListHaveCount();
    mCurHeroCount = count;
    SetText("Root_Top/Top/Hero/Txt_HeroCount",
            std::to_string(count) + "/" + std::to_string(PlayerDate::mCurGameHeroCount));
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->UpdateCurCountShow();
}

void KUI_GamePanel::SetText(const std::string& path, const std::string& text) {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* label = widgets.Get<Text>(path)) label->SetText(text);
}
