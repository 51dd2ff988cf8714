/*
 * Pays coins for the time the player was away. The constructor wires two buttons and, after a
 * short delay, JudgeOutline asks OutLineTime whether anything is due; if so it computes coins and
 * timeCoins, fills the texts and shows the panel. Both buttons end in OnClickBtn, the ad button by
 * way of a rewarded video, and that method pays one of the two stored amounts and hides the panel
 * again. Two flags guard the payout: Is_onclick is shared by the buttons, isClick belongs to
 * OnClickBtn. Amounts are digit texts, so the fivefold sum isn't bound to 32 bits.
 */
#include "home/UI_OutLineReward.h"

#include <cmath>
#include <limits>
#include <set>

#include "battle/GameModeManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_ItemShow.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/TutorialPointerStandIn.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Null unless the shrink panel exists and its Root_express is active, so callers skip their scale
// tween when there is nothing to scale.
Transform* ExpressButton() {
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    if (board == nullptr || !board->Root_express || !board->Root_express->GetGameObject()->ActiveSelf())
        return nullptr;
    return board->Root_express.Get();
}

}  // namespace

UI_OutLineReward::UI_OutLineReward(GameObject* root) : UI_UIBase(root) {
    for (auto [path, handler] : {std::pair<const char*, void (UI_OutLineReward::*)()>{
                                     "Root_scale/Btn_back", &UI_OutLineReward::OnClickRecvBtn},
                                 std::pair<const char*, void (UI_OutLineReward::*)()>{
                                     "Root_scale/Btn_ad", &UI_OutLineReward::OnClickAdBtn}}) {
        // A missing child or Button component is skipped, which leaves that button without a
        // handler but lets the rest of the panel work.
        Transform* at = At(path);
        Button* button = at != nullptr ? at->GetGameObject()->GetComponent<Button>() : nullptr;
        if (button != nullptr)
            buttons_.emplace_back(button->onClick.Add([this, handler] { (this->*handler)(); }));
    }
    Is_onclick = true;
    // Runs after the constructor has returned, because the judgement looks up other managers and
    // panels.
    Later(*this, 0.2f, [](UI_OutLineReward& view) { view.JudgeOutline(); });
}

Transform* UI_OutLineReward::At(const char* path) const {
    if (!ui_compoment) return nullptr;
    Transform* found = ui_compoment->GetTransform()->Find(path);
    if (found == nullptr) {
        // The set is shared by all views and lives for the whole run, so a path that is looked up
        // repeatedly is reported once.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Log::Warning(std::string("UI_OutLineReward: missing child '") + path + "'");
    }
    return found;
}

Text* UI_OutLineReward::TextAt(const char* path) const {
    Transform* at = At(path);
    return at != nullptr ? at->GetGameObject()->GetComponent<Text>() : nullptr;
}

// Neighbouring ranges overlap by one level and the first match wins: 25.5 passes the first two
// tests and gives 3600, 50.5 gives 7200. Values that match no range, 0 among them, get 14400.
int64_t UI_OutLineReward::OfflineCap(float x) {
    if (0.0f < x && x < 26.0f) return 3600;
    if (25.0f < x && x < 51.0f) return 7200;
    if (50.0f < x && x < 76.0f) return 10800;
    return 14400;
}

int64_t UI_OutLineReward::OfflineSeconds(int64_t now, int64_t outlineTime, int32_t playLevel,
                                         float meanLevel) {
    const int64_t t = now - outlineTime;
    // A clock set back makes t negative, which the first test also turns into 0.
    if (t <= 300 || outlineTime == 0 || playLevel <= 3) return 0;
    // Two hours away at a mean level of 10 give min(7200, 3600) = 3600 paid seconds.
    return std::min(t, OfflineCap(meanLevel));
}

DigitAmount UI_OutLineReward::OfflineCoins(int64_t seconds, const std::string& hourlyRate) {
    if (hourlyRate.empty() || !CoinUnit::IsAllNumInStr(hourlyRate)) {
        Log::Warning("offline reward: the hourly rate '" + hourlyRate +
                     "' is not a digit text; it pays nothing");
        return "0";
    }
    // For example 5400 s at a rate of "1000" is 1.5 x 1000 = 1500. A digit text too long for a
    // float becomes infinity here and is caught by the limit below.
    const float rate = std::strtof(hourlyRate.c_str(), nullptr);
    const float amount = std::trunc(static_cast<float>(seconds) / 3600.0f * rate);
    // Written as a negation so that NaN is held at the maximum too. The cast below is defined only
    // for values that fit in 32 bits, so this test must come first.
    if (!(amount < 2147483647.0f)) return "2147483647";
    return std::to_string(static_cast<int32_t>(amount));
}

int64_t UI_OutLineReward::OutLineTime() const {
    if (SDKManager* hub = SDKManager::Instance()) hub->SNTIME();
    const UI_ItemShow* items = UIManager::m_Instance()->UI_ItemShow;
    // Without the item panel the mean is 0, which OfflineCap answers with 14400.
    const float mean = items != nullptr ? items->GetShowListAverageLVAll() : 0.0f;
    return OfflineSeconds(Utils::GetNowTimeStampSeconds(), NewCompositeManager::m_Instance()->outlineTime,
                          PlayerDate::mPlayLevel, mean);
}

void UI_OutLineReward::JudgeOutline() {
    if (OutLineTime() <= 0) return;
    ChangeShowOutLinInfo();
    ShowHideOutLinePanel(true, {});
}

void UI_OutLineReward::ChangeShowOutLinInfo() {
    // The time is computed afresh here rather than handed over by JudgeOutline. The two amounts
    // stored now are the ones OnClickBtn pays later, so they have to be set before the panel can
    // be clicked.
    coins = OfflineCoins(OutLineTime(), UIStringCounter::m_Instance()->CoinOffLine(false));
    timeCoins = CoinUnit::GetStringMultiply(coins, "5");
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    if (Text* mark = TextAt("Root_scale/Btn_ad/Img_mark/Txt_mark")) mark->SetText(chinese ? "5倍" : "5X");
    if (Text* base = TextAt("Root_scale/Txt_coins"))
        base->SetText("+" + CoinUnit::UnitConversion(coins, true));
    if (Text* ad = TextAt("Root_scale/Btn_ad/Txt_desc"))
        ad->SetText(CoinUnit::UnitConversion(timeCoins, true));
}

void UI_OutLineReward::ShowHideOutLinePanel(bool isShow, std::function<void()> callBack) {
    // Showing and hiding both happen 0.2 s after the call. callBack is used on the hiding path
    // alone; a caller that passes one with isShow true won't hear back.
    Later(*this, 0.2f, [isShow, callBack = std::move(callBack)](UI_OutLineReward& view) {
        if (Transform* express = ExpressButton()) Tweens::LocalScale(express, 0.0f, 0.1f);
        KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
        KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
        if (isShow) {
            // Rearms OnClickBtn for this showing. Is_onclick is not touched here, so once a button
            // has used it up the buttons stay dead even if the panel is shown again.
            view.isClick = false;
            if (view.ui_compoment) view.ui_compoment->GetTransform()->SetLocalScale(Vector3::One());
            if (SDKManager* hub = SDKManager::Instance()) hub->GAevent("Button_1_OfflineReward_OFF");
            TutorialManager::m_Instance()->isShowTutorial = true;
            if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TutorialPanel"))
                TutorialManagerStandIn::ShowTutorial(false);
            // Scale 1 doesn't prove that the panel is visible, so the home controls are hidden and
            // the exposure is reported only when its object is active.
            if (view.ui_compoment && view.ui_compoment->ActiveSelf()) {
                if (bar != nullptr) bar->IsShowBottom(false);
                if (home != nullptr) home->ShowStartPanelShowFight(false);
                AnalyzeManager::m_Instance()->AdsExposure("离线奖励弹窗", "离线金币", "货币", "金币5倍",
                                                          view.timeCoins);
            }
            Log::Info("offline reward: " + view.coins + " coins offered");
            return;
        }
        Transform* body = view.At("Root_scale");
        Image* mask = nullptr;
        if (Transform* m = view.At("Mask")) mask = m->GetGameObject()->GetComponent<Image>();
        AnimationControl* anim = AnimationControl::Instance();
        // The animation needs all three parts. Without them the panel is scaled to 0 at once and
        // callBack is run directly, so the caller is answered either way.
        if (anim != nullptr && body != nullptr && mask != nullptr) {
            anim->P_ShowHidePanelRoot(false, body, mask, view.ui_compoment.Get(),
                                      PanelAnimType::Panel_CenterScale, callBack);
        } else {
            if (view.ui_compoment) view.ui_compoment->GetTransform()->SetLocalScale(Vector3::Zero());
            if (callBack) callBack();
        }
        TutorialManagerStandIn::ShowTutorial(true);
        if (bar != nullptr) {
            bar->IsShowBottom(true);
            bar->SwitchPanel(3);
        }
        if (home != nullptr) home->ShowStartPanelShowFight(true);
    });
}

void UI_OutLineReward::OnClickBtn(bool isAd) {
    if (isClick) return;
    // Set before the payment, so a second call during or after it returns without paying again.
    isClick = true;
    const DigitAmount amount = isAd ? timeCoins : coins;
    // Exactly one branch pays: the composite panel when it exists, otherwise the player data
    // directly. Paying in both would double the reward.
    if (UI_CompositePanel* board = UIManager::m_Instance()->UI_CompositePanel)
        board->ChangeCompositePanelCoinsDy(amount, true);
    else
        PlayerDate::ChangeCoinCount(amount, true, false, true);
    Log::Info("offline reward: " + amount + " coins paid");
    Transform* from = At(isAd ? "Root_scale/Btn_ad" : "Root_scale/Img_coin");
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        // The payment is already made at this point; the animation is display, and the callback
        // handed to it is what hides the panel.
        home->FlyCoinsAnim(
            coins, from != nullptr ? from->Position() : Vector3::Zero(),
            WhileAlive(*this, [](UI_OutLineReward& view) { view.ShowHideOutLinePanel(false, {}); }));
        home->TutorialEntry();
    }
}

void UI_OutLineReward::OnClickRecvBtn() {
    if (!Is_onclick) return;
    // Closes both buttons at once, so taking the plain amount rules out the fivefold one.
    Is_onclick = false;
    OnClickBtn(false);
    ShowExpress();
}

void UI_OutLineReward::OnClickAdBtn() {
    // The flag is tested but not cleared, so a video that ends without a reward leaves both
    // buttons usable.
    if (!Is_onclick) return;
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "离线奖励弹窗", "离线金币", "货币", "金币5倍",
                        timeCoins);
    video.onRewarded = WhileAlive(*this, [](UI_OutLineReward& view) { view.VideoSucceed(); });
    video.AdsClick();
}

void UI_OutLineReward::VideoSucceed() {
    // Tested again because the plain amount may have been taken between the click and the reward;
    // the late reward is then dropped.
    if (!Is_onclick) return;
    Is_onclick = false;
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->SetADCOUNT(board->ADCOUNT() + 1);
    OnClickBtn(true);
    const Camera* camera = Camera::Main();
    GameModeManager::m_Instance()->PlayAudio(
        "soure_daliangjinbi", camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero(), true,
        false, 1.0f);
    ShowExpress();
}

void UI_OutLineReward::ShowExpress() {
    Later(*this, 1.5f, [](UI_OutLineReward&) {
        // The button is looked up when the delay has passed, not when it starts, since the panel
        // may have changed in the meantime.
        if (Transform* express = ExpressButton()) Tweens::LocalScale(express, 1.0f, 0.2f);
    });
}
