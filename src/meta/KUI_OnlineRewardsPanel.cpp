/*
 * Pays three hours of income for a rewarded video and shows how many claims this hour has seen.
 * The claim count lives in PlayerPrefs under "HoraryCoinNumber", so the label, the limit check and
 * the payout all read it from there. A click checks the limit and starts the video; its reward
 * callback flies the coins to the home, and when they land the panel closes and the claim is
 * counted. isClick blocks a second video during that payout, and Run() keeps the countdown text
 * current.
 */
#include "meta/KUI_OnlineRewardsPanel.h"

#include <algorithm>
#include <cstdio>

#include "battle/interface/KUI_HintPanel.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/TutorialPointerStandIn.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

constexpr const char* kName = "KUI_OnlineRewardsPanel";

std::string TwoDigits(int32_t value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

// One hour of income (3600 seconds) times 3, multiplied on the digit text. An hourly income of 200
// gives 600.
std::string KUI_OnlineRewardsPanel::Amount() {
    return CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->OnlineRewards(3600.0f, false), "3");
}

// Claims above the limit are shown as the limit: 7 claims with a limit of 5 read "5/5".
std::string KUI_OnlineRewardsPanel::CounterText(int32_t claims, int32_t limit) {
    return std::to_string(std::min(claims, limit)) + "/" + std::to_string(limit);
}

// Counts down to the last second of the hour: 14:20:15 gives "39 : 44", 14:59:59 gives "00 : 00",
// and the next second starts again at "59 : 59". The hour itself is not used.
std::string KUI_OnlineRewardsPanel::CountDownText(const DateTime& now, bool chinese) {
    return TwoDigits(59 - now.Minute()) + " : " + TwoDigits(59 - now.Second()) +
           (chinese ? " 后刷新 " : " Refresh ");
}

std::string KUI_OnlineRewardsPanel::LimitToast(bool chinese) {
    return chinese ? "已达上限，请稍后再试！" : "Has reached its limit，Please try again later!";
}

void KUI_OnlineRewardsPanel::Init() {
    UIBase::Init();
    // Replaces the header's default before ShowCoin() first uses it, which happens through
    // GetCoinHorary() below.
    LimitNumber = PlayerDate::LimitNumber;
    const PanelWidgets widgets(kName, Resource());
    widgets.OnClick(
        "BG/Btn_Close",
        [this] {
            // While the panel is locked a click is dropped with a log line and not kept for later;
            // the video button does the same.
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            OnClickExitBtn();
        },
        buttons_);
    widgets.OnClick(
        "BG/Btn_OnlineRewardsAD",
        [this] {
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            OnClickOnlineRewardsBtnVideo();
        },
        buttons_);
    GetCoinHorary();
    UpdatCoinExt();
}

// The report uses a fresh Amount(), the same source the click and the payout use.
void KUI_OnlineRewardsPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    UpdatCoinExt();
    ShowCoin();
    AnalyzeManager::m_Instance()->AdsExposure("金币收益弹窗", "金币收益领取金币", "货币", "金币3倍",
                                              Amount());
}

void KUI_OnlineRewardsPanel::virtualEnter(const ParamArray& /*paras*/) {
    UpdatCoinExt();
    ShowCoin();
}

void KUI_OnlineRewardsPanel::Run(float /*SecTime*/) {
    HoraryCoinCountDown();
}

void KUI_OnlineRewardsPanel::UpdateOnlineRewardsCoin() {
    OnlineRewardcoinStr = CoinUnit::UnitConversion(Amount(), true);
    if (Text* text = PanelWidgets(kName, Resource()).Get<Text>("BG/Txt_Coin"))
        text->SetText(OnlineRewardcoinStr);
}

// Seeds the stored hour, day and month when they are missing and leaves existing values alone. The
// claim count is set to 0 only together with a missing hour key, so reopening the panel within an
// hour does not wipe the claims. Without a valid clock nothing is written, but the labels are
// still refreshed.
void KUI_OnlineRewardsPanel::GetCoinHorary() {
    // The hour keys come from the game clock, which means nothing before the first time reply.
    if (!Global::CheckServerTime()) {
        const DateTime now = Global::GetCurDateTime();
        if (!PlayerPrefs::HasKey("saveAddHoraryCoinNumberHour")) {
            PlayerPrefs::SetInt("saveAddHoraryCoinNumberHour", now.Hour());
            PlayerPrefs::SetInt("HoraryCoinNumber", 0);
        }
        if (!PlayerPrefs::HasKey("saveAddHoraryCoinNumberDay"))
            PlayerPrefs::SetInt("saveAddHoraryCoinNumberDay", now.Day());
        if (!PlayerPrefs::HasKey("saveAddHoraryCoinNumberMonth"))
            PlayerPrefs::SetInt("saveAddHoraryCoinNumberMonth", now.Month());
    }
    UpdatCoinExt();
}

// The home goes first so that its reward state is brought up to date before this panel's counter
// is drawn. Without a home only the counter is refreshed.
void KUI_OnlineRewardsPanel::UpdatCoinExt() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->GetRewardCoin();
    ShowCoin();
}

// A missing key reads as 0, so the label is valid even before GetCoinHorary() has stored anything.
void KUI_OnlineRewardsPanel::ShowCoin() {
    if (Text* text = PanelWidgets(kName, Resource()).Get<Text>("BG/HoraryCoinNumber"))
        text->SetText(CounterText(PlayerPrefs::GetInt("HoraryCoinNumber", 0), LimitNumber));
}

// Called on every Run(); it reads the game clock afresh each time, so no remaining time is stored
// that could drift.
void KUI_OnlineRewardsPanel::HoraryCoinCountDown() {
    if (Text* text = PanelWidgets(kName, Resource()).Get<Text>("BG/HoraryCoin"))
        text->SetText(
            CountDownText(Global::GetCurDateTime(), LocalizationManager::m_Instance()->IsChinese()));
}

void KUI_OnlineRewardsPanel::OnClickOnlineRewardsBtnVideo() {
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    // The limit is tested before isClick, so the player gets the hint even while a payout is
    // running. No video starts and no claim is counted on this path.
    if (PlayerPrefs::GetInt("HoraryCoinNumber", 0) >= 5) {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        // The hint panel is opened only when it is not already active; if it still cannot be
        // found, the click ends without a hint.
        if (!panels->CheckIsActive("KUI_HintPanel"))
            panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
        if (KUI_HintPanel* hint = KUI_HintPanel::Current())
            hint->ShowHint(LimitToast(chinese), HintAnimType::eBoxCoinTips);
        return;
    }
    if (isClick) return;
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "金币收益弹窗", "金币收益领取金币", "货币",
                        "金币3倍", Amount());
    video.onRewarded = WhileAlive(*this, [](KUI_OnlineRewardsPanel& panel) { panel.VideoOnlineRewards(); });
    video.AdsClick();
}

// Takes the latch first and gives it back on both ways out: at once when there is no home to fly
// the coins, otherwise at the end of the landing callback.
void KUI_OnlineRewardsPanel::VideoOnlineRewards() {
    isClick = true;
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr) {
        isClick = false;
        return;
    }
    const PanelWidgets widgets(kName, Resource());
    GameObject* button = widgets.Child("BG/Btn_OnlineRewardsAD");
    // Taken once, so the log line and the payout show the same number even if the income changes
    // during the fly.
    const std::string amount = Amount();
    Log::Info("online reward: " + amount + " coins paid");
    // The coins start at the video button, or at the origin when it is missing. The home is
    // fetched again on landing because it may have gone during the fly.
    home->PlayCoinFly(amount, button != nullptr ? button->GetTransform()->Position() : Vector3::Zero(),
                      WhileAlive(*this,
                                 [](KUI_OnlineRewardsPanel& panel) {
                                     if (KUI_CompoundPanel* shown = KUI_CompoundPanel::Current())
                                         shown->isShowBtn_OnlineReward(false);
                                     panel.OnClickExitBtn();
                                     // The claim is counted on landing, not when the video ends: a
                                     // stored 1 becomes 2 and ShowCoin() then reads "2/5". If
                                     // OnClickExitBtn() returns early, the claim is counted all
                                     // the same.
                                     PlayerPrefs::SetInt("HoraryCoinNumber",
                                                         PlayerPrefs::GetInt("HoraryCoinNumber", 0) + 1);
                                     panel.ShowCoin();
                                     // Released last, so no new video can start before the count
                                     // is stored.
                                     panel.isClick = false;
                                 }),
                      false);
}

// Does nothing while a switch of the bar's buttons is in progress, as SwitchPanel() below would
// start another. Both the close button and the landing callback come through here.
void KUI_OnlineRewardsPanel::OnClickExitBtn() {
    if (PlayerDate::isSwitchBtnTime) return;
    ABUIManagerDepend::m_Instance()->CloseUI(kName, false, false, nullptr, 1.0f, {});
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->IsShowBottom(true);
        bar->SwitchPanel(3);
    }
    // The fight button and the tutorial return 0.4 s after closing starts. The callback captures
    // nothing, so it does not depend on this panel still existing.
    RunLater(0.4f, [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(true);
        TutorialManagerStandIn::ShowTutorial(true);
    });
}
