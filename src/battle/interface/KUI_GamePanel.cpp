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
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_InterimPanel.h"

using namespace engine;

KUI_GamePanel* KUI_GamePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_GamePanel>("KUI_GamePanel");
}

namespace {

std::string ArmyButton(int32_t armyType) {
    return "Root_Army/Btn_Army" + std::to_string(armyType);
}

}  // namespace

void KUI_GamePanel::Init() {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    for (int32_t armyType = 0; armyType < kArmyKinds; ++armyType) {
        widgets.OnClick(
            ArmyButton(armyType),
            [this, armyType] {
                PlayBtnSound();
                OnClickCreateArmy(armyType);
            },
            buttons_);
    }
    widgets.OnClick(
        "Btn_Attack",
        [this] {
            PlayBtnSound();
            ChangeArmyState(ArmyStateType::eAttack, true);
        },
        buttons_);
    widgets.OnClick(
        "Btn_Guard",
        [this] {
            PlayBtnSound();
            ChangeArmyState(ArmyStateType::eGuard, true);
        },
        buttons_);
    widgets.OnClick(
        "Btn_Home", [this] { BackHome(); }, buttons_);
}

void KUI_GamePanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    ReSetGame();
}

void KUI_GamePanel::virtualEnter(const ParamArray& /*paras*/) {
    ReSetGame();
}

void KUI_GamePanel::Run(float SecTime) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (battle->isGaming && battle->IsEnd) mGameTime += SecTime;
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
    SceneModeManager::m_Instance()->ChangeHallScene(KUI_InterimPanel::LevelSceneSet());
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
    panels->OpenUI("KUI_CompoundPanel", true, nullptr, 1.0f, true, {});
    Log::Info("battle: back home");
}

void KUI_GamePanel::ChangeArmyState(ArmyStateType t, bool /*isPlayAnim*/) {
    Record("ChangeArmyState(" + std::to_string(static_cast<int32_t>(t)) + ")");
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->ChangeArmyState(t);
    battle->armyStateType = t;
}

void KUI_GamePanel::ReSetGame() {
    Record("ReSetGame");
    ChangeArmyState(ArmyStateType::eGuard, false);
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->mMaxBuffTime = 0.0f;
    battle->mBuffTime = 0.0f;
    battle->mPrepareSpeed = false;
    ++battleSerial_;
    queuedHaveCount_ = 0;
    mGameTime = 0.0f;
    UpdateTxt_GoldCount(battle->goldNum, false);
    UpdateTxt_HeroCount();
    ShowPrices();
}

void KUI_GamePanel::UpdateTxt_HeroCount() {
    Record("UpdateTxt_HeroCount");
    const int32_t fielded = ModeLogicManager::m_Instance()->CreateListHaveCount() + queuedHaveCount_;
    SetText("Txt_HeroCount", std::to_string(fielded) + "/" + std::to_string(PlayerDate::mCurGameHeroCount));
}

void KUI_GamePanel::ShowPrices() {
    const ArmyManager* armies = ArmyManager::m_Instance();
    for (int32_t armyType = 0; armyType < kArmyKinds; ++armyType) {
        const std::shared_ptr<ArmyInfo> row = armies->GetArmyInfo(armyType);
        SetText(ArmyButton(armyType) + "/Txt_Price", row ? std::to_string(row->Price) : "-");
    }
}

void KUI_GamePanel::SetText(const std::string& path, const std::string& text) {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* label = widgets.Get<Text>(path)) label->SetText(text);
}

void KUI_GamePanel::ShowHint(GameHint hint) {
    Record("ShowHint(" + std::to_string(static_cast<int32_t>(hint)) + ")");
    hints.push_back(hint);
}

void KUI_GamePanel::DebugInfo(const char* text, float level, float maxHp, float attack) {
    if (!PlayerDate::mIsShowInfo) return;
    Record(std::string(text) + "(" + engine::ToText(level) + ", " + engine::ToText(maxHp) + ", " +
           engine::ToText(attack) + ")");
}

void KUI_GamePanel::StartFlyTxt(const Vector3& position, int32_t num, FlyTxtType type) {
    Record("StartFlyTxt");
    flyTxts.push_back({position, num, type});
}

void KUI_GamePanel::UpdateTxt_GoldCount(int32_t GoldCount, bool /*isPlayAnim*/) {
    Record("UpdateTxt_GoldCount(" + std::to_string(GoldCount) + ")");
    shownGold = GoldCount;
    SetText("Top/Txt_GoldCount", std::to_string(GoldCount));
}
