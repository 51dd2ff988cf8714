#include "battle/interface/KUI_GamePanel.h"

#include <memory>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/SceneModeManager.h"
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
#include "home/KUI_InterimPanel.h"

using namespace engine;

KUI_GamePanel* KUI_GamePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_GamePanel>("KUI_GamePanel");
}

KUI_GamePanel::Recruit KUI_GamePanel::OnClickCreateArmy(int32_t armyType) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (!battle->isGaming || !battle->IsEnd) return Recruit::NotFighting;
    const std::shared_ptr<ArmyInfo> row = ArmyManager::m_Instance()->GetArmyInfo(armyType);
    if (!row) {
        Log::Warning("KUI_GamePanel: no unit row " + std::to_string(armyType) + "; nothing recruited");
        return Recruit::NoRow;
    }
    if (battle->CreateListHaveCount() + queuedHaveCount_ + row->CreatHaveCount >
        PlayerDate::mCurGameHeroCount)
        return Recruit::OverCap;
    if (battle->goldNum < row->Price) return Recruit::ShortOfGold;
    battle->AddGold(-row->Price, false);
    const int32_t have = row->CreatHaveCount;
    queuedHaveCount_ += have;
    UpdateTxt_HeroCount();
    const int32_t serial = battleSerial_;
    CoroutineHelper::Instance()->DelayRunByTime(row->MaskTime, [armyType, have, serial] {
        KUI_GamePanel* hud = Current();
        if (hud == nullptr || hud->battleSerial_ != serial) return;
        hud->queuedHaveCount_ -= have;
        ModeLogicManager::m_Instance()->CreateArmy(armyType);
        hud->UpdateTxt_HeroCount();
    });
    return Recruit::Queued;
}

void KUI_GamePanel::BackHome() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->gameResult = ModeLogicManager::GameResult::BackHome;
    battle->EndGame();
    battle->ExitGame();
    ++battleSerial_;
    queuedHaveCount_ = 0;
    superVideo.Drop();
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
    const int32_t fielded = ModeLogicManager::m_Instance()->CreateListHaveCount() + queuedHaveCount_;
    mCurHeroCount = fielded;
    SetText("Root_Top/Top/Hero/Txt_HeroCount",
            std::to_string(fielded) + "/" + std::to_string(PlayerDate::mCurGameHeroCount));
}

void KUI_GamePanel::ShowPrices() {
    const ArmyManager* armies = ArmyManager::m_Instance();
    for (int32_t card = 0; card < kArmyKinds; ++card) {
        const std::shared_ptr<ArmyInfo> row =
            armies->GetArmyInfo(PlayerDate::mItemList[static_cast<size_t>(card)]);
        SetText(kCardPath + std::to_string(card) + "/Txt_Price", row ? std::to_string(row->Price) : "-");
    }
}

void KUI_GamePanel::SetText(const std::string& path, const std::string& text) {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* label = widgets.Get<Text>(path)) label->SetText(text);
}

}
