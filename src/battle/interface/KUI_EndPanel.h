#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"
#include "services/RewardedVideo.h"

namespace engine {
class GameObject;
}  // namespace engine

class EndBoxItem;

// The results screen that follows every closed battle, opened by the name "KUI_EndPanel" at the end
// of KUI_GamePanel::GameOver, after the level result has been recorded and the battle stopped. It shows
// victory or defeat with the battle time and the damage dealt and pays the player:
// - after every fifth level won and on the skin level, nine reward chests opened with keys (three, and
//   three more for each of at most two key videos), paid once or doubled by a video when collected;
// - after other victories one common reward of coins (four times in five) or gems, doubled by a video;
// - after a defeat nothing, with a hint why the battle was lost and the way home or to the upgrade view.
// Every reward is paid at most once per screen (isGetAward); a video pays only when its reward comes
// back for the request still pending, while the screen is open.
class KUI_EndPanel : public UIBase {
public:
    // The reward the pending video pays when it succeeds.
    enum class EndBoxType : int32_t {
        eNone = 0,
        eKey = 1,
        eDouble = 2,
        eLottery = 3,
        eDoubleCommonCoin = 4,
        eDoubleCommonDiamond = 5,
    };

    // Child paths the panel binds, in binding order; the content test checks each one in the prefab.
    static constexpr std::array kWidgetPaths{
        "Failed/Btn_Normal",
        "Failed/Text",
        "Failed/Btn_Retun/bianqiang/txt",
        "Failed/Btn_Retun/bianqiang",
        "Failed/Btn_Retun/Fillback",
        "DoubleAward/Double/double_txt",
        "SucceedBox/Txt_Time/Time",
        "SucceedBox/Txt_Harm/harm",
        "Txt_Harm/harm",
        "Txt_Time/Time",
        "Txt_Goid/harm",
        "Failed/Btn_Normal/CoinCount",
        "Failed",
        "SucceedBox/Btn_Get",
        "SucceedBox/Btn_Normal",
        "SucceedBox/Btn_Key",
        "SucceedBox/BoxList",
        "SucceedBox/Key",
        "SucceedBox/Key/Item0",
        "SucceedBox/Key/Item1",
        "SucceedBox/Key/Item2",
        "DoubleAward",
        "SucceedBox/RewardCommon",
        "DoubleAward/Btn_Video",
        "DoubleAward/Btn_Close",
        "SucceedBox/RewardCommon/RewardCommonCoin",
        "SucceedBox/RewardCommon/RewardCommonDiamond",
        "SucceedBox/RewardCommon/BtnCloseCommon",
        "SucceedBox/RewardCommon/RewardCommonCoin/RewardCommonCoinTxt",
        "SucceedBox/RewardCommon/RewardCommonDiamond/RewardCommonDiamondTxt",
        "SucceedBox/RewardCommon/BtnVideoCommon",
        "SucceedBox/zi",
        "Failed/zi"};
    // The chest widgets' parent and the states of the panel's own animator.
    static constexpr const char* kBoxList = "SucceedBox/BoxList";
    static constexpr const char* kSucceedState = "KUI_EndPanelAnim_SucceedBox";
    static constexpr const char* kFailedState = "EndPanelAnim_Failed";

    // The results panel, open or kept hidden; null while it was never made.
    static KUI_EndPanel* Current();

    void Init() override;
    // Fills the screen for the battle just closed (see the class comment).
    void virtualEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;
    // The panel's exit, then the interstitial on the way out (InterstitialDue).
    void OnExit(const ParamArray& paras) override;

    // Base coins of this result: the level's end coins after a victory, 0 after a defeat.
    static int32_t mEndBaseCoinCount();
    // An interstitial follows a results screen from level 3 after a victory and from level 5 after a
    // defeat (the level already raised by the win), unless a rewarded video was played in this run.
    static bool InterstitialDue(bool isSucceed, int32_t playLevel, bool playedRewardedVideo);
    // The defeat hint's threshold: four fifths of the battle's level value, rounded half to even.
    static double FailedHintThreshold(float levelValue);

    // A closed chest was tapped: spends a key for it; false when none is left.
    bool ClickBoxItem(int32_t mId);
    // Shows the chest pointer when a guided opening is due.
    void CheckEndBoxTutorial();
    // The chest coins fly into the top bar and are credited (twice them after the double video).
    void FlyCoins();
    // The defeat's collect button: leaves with the (zero) base coins.
    void OnClickNormalBtn();
    // Leaves the screen for home, or after a defeat with the upgrade hint from level 4 for the upgrade
    // view; once per screen.
    void EndBack(bool isJumpAnim);
    // The reward callback of this screen's videos: pays the reward of mEndBoxType once, for the video
    // still pending (`sessionId`) while the screen is open; any other callback is logged and dropped.
    void VideoSucceed(const std::string& sessionId);

    // The session id of the video pending now; empty when none is (tests).
    const std::string& PendingVideo() const { return pendingSession_; }

    bool isGetAward = false;
    std::string mEndAwardCoin = "0";
    int32_t mGameTime = 0;
    bool isSucceed = false;
    bool isEnd = false;
    int32_t mCurKeyCount = 0;
    int32_t mMaxKeyCount = 3;
    int32_t mCurClickVideoKeyCount = 0;
    int32_t mMaxClickVideoKeyCount = 2;
    EndBoxType mEndBoxType = EndBoxType::eNone;
    int32_t mCurClickTutorialCount = 0;
    bool isPlayBoxAnim = false;
    int32_t mShowVideoTutorialLevel = 10;
    bool IsShowVideoTutorial = false;
    engine::TweenHandle Anim_Btn_Succeed_Normal;
    int64_t mLotterCoinCount = 0;
    bool isEndBoxTutorial = false;
    int32_t mPlayAnimId = 0;
    float mCurPlayAnimTime = 0.0f;
    float mPlayAnimTime = 0.0f;
    bool IsRewardCoin = false;
    int32_t mEndBoxAddDiamondCount = 3;
    std::vector<engine::Ref<EndBoxItem>> mEndBoxItemList;
    std::vector<int32_t> mEndBoxItemaAnimIdList;

private:
    engine::GameObject* Widget(const std::string& path) const;
    void SetText(const std::string& path, const std::string& text);
    void SetSprite(const std::string& path, const std::string& sprite);
    void Show(const std::string& path, bool isShow);
    // Scales a widget to `from`, then (after `delay`) to full size over `seconds` with an overshoot.
    engine::TweenHandle GrowIn(const std::string& path, float seconds, float delay);
    engine::TweenHandle ScaleTo(const std::string& path, float scale, float seconds);
    engine::Vector3 WidgetPosition(const std::string& path) const;
    // `step` runs after `seconds` of scaled time while this screen (this opening) is still the one shown.
    template <class Step>
    void OnThisScreen(float seconds, Step step);

    void UpdateEndAwardCoin();
    void UpdatFailedHint();
    void HidePanelAnim();
    void WinLosePanelSwitch();
    // The reward form of a victory: the key chests or the common reward.
    void ShowCommon();
    void UpdatRewardCommon();
    void BtnReward();
    void OnClickVideoDouble();
    void DoubleCoin();
    void DoubleDiamond();
    void FlyDiamondAnim();
    // Reward coins into the top bar: the HUD's flight below level 5 (credited here), the home panel's
    // from level 5 (credited by it).
    void FlyRewardCoins(const std::string& amount, const std::string& from);

    void OnEnterBoxItem();
    void ResetKeyMaxCount();
    void UpdateEndBoxKeyShow();
    void ShowEndBoxBtnShow(bool isShow);
    void OnClickVideoKeyBtn();
    void OnClickSucceedNormalBtn();
    void OnClickDoubleNormalBtn();
    void OnClickVideoDoubleBtn();
    void EndBoxDouble();
    void UpdatePlayBoxAnim(float SecTime);
    void StartPlayBoxAnim();
    void PlayBoxAnimShow();
    void UpdateShowEndBoxTutorial();
    void UpdateEndBoxTutorial();
    void HideAllTutorialTips();

    // Requests a rewarded video for `reward`; VideoSucceed pays it.
    void RequestVideo(EndBoxType reward, const RewardContext& context);

    std::vector<engine::ScopedConnection> buttons_;
    RewardTicket videoTicket_{"KUI_EndPanel"};
    std::string pendingSession_;
    // Counts the openings, so that delayed steps of an earlier screen do nothing on a later one.
    int32_t screenSerial_ = 0;
};
