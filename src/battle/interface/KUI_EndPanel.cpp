#include "battle/interface/KUI_EndPanel.h"

#include <cmath>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/interface/KUI_GamePanel.h"
#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_InterimPanel.h"

using namespace engine;

KUI_EndPanel* KUI_EndPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_EndPanel>("KUI_EndPanel");
}

void KUI_EndPanel::Init() {
    const PanelWidgets widgets("KUI_EndPanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    widgets.OnClick(
        "Btn_Back",
        [this] {
            if (CheckIsLock()) return;
            PlayBtnSound();
            EndBack(false);
        },
        buttons_);
}

void KUI_EndPanel::virtualEnter(const ParamArray& paras) {
    Time::SetTimeScale(1.0f);
    const KUI_GamePanel* hud = KUI_GamePanel::Current();
    mGameTime = hud != nullptr ? static_cast<int32_t>(hud->mGameTime) : 0;
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    isSucceed = battle->gameResult == ModeLogicManager::GameResult::Success;
    isEnd = false;
    SetText("Txt_Time/Time", Global::FormatIntToStringDate(mGameTime));
    SetText("Txt_Harm/harm", std::to_string(battle->harmEnd));
    UIBase::OnEnter(paras);
    const PanelWidgets widgets("KUI_EndPanel", Resource());
    if (GameObject* won = widgets.Child("SucceedBox")) won->SetActive(isSucceed);
    if (GameObject* lost = widgets.Child("Failed")) lost->SetActive(!isSucceed);
    if (!isSucceed) UpdatFailedHint();
    Log::Info(std::string("results: ") + (isSucceed ? "victory" : "defeat") + " after " +
              std::to_string(mGameTime) + " s, " + std::to_string(battle->harmEnd) + " damage");
}

void KUI_EndPanel::UpdatFailedHint() {
    BattleConfig* config = BattleConfig::Instance();
    const float level = config != nullptr ? config->GetLevel() : 0.0f;
    const double threshold = std::nearbyint(static_cast<double>(level * 0.8f));
    const bool weak = NewCompositeManager::m_Instance()->GetMinLevel() < threshold ||
                      PlayerDate::playjianTaLevel < threshold;
    SetText("Failed/Text",
            LocalizationManager::m_Instance()->GetValue(weak ? "end_hint_upgrade" : "end_hint_counter"));
}

void KUI_EndPanel::EndBack(bool isJumpAnim) {
    if (isEnd) return;
    isEnd = true;
    StartCreateOre::m_Instance()->ClearCreateOre();
    EnemyAttacked::m_Instance()->ClearCallMethond();
    ModeLogicManager::m_Instance()->ExitGame();
    SceneModeManager::m_Instance()->ChangeHallScene(KUI_InterimPanel::LevelSceneSet());
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_EndPanel", isJumpAnim, false, nullptr, 1.0f, {});
    panels->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
    panels->OpenUI("KUI_CompoundPanel", true, nullptr, 1.0f, true, {});
    Log::Info("results: back home on level " + std::to_string(PlayerDate::mPlayLevel));
}

void KUI_EndPanel::SetText(const std::string& path, const std::string& text) {
    const PanelWidgets widgets("KUI_EndPanel", Resource());
    if (Text* label = widgets.Get<Text>(path)) label->SetText(text);
}
