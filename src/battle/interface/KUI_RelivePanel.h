#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"
#include "services/RewardedVideo.h"

namespace engine {
class Text;
}

// The revive offer the HUD opens when the headquarters falls for the first time in a battle. For 8 s
// (scaled time, the battle held still under it) it offers the battle back: free the first time in the
// player's life, for a rewarded video afterwards. Refusing, or letting the time run out, closes the
// battle as lost. Each offer has exactly one outcome: one revive or one refusal, and a video's reward
// counts only for the offer that asked for it while it is open; the countdown holds while that video
// plays, so the offer cannot run out under it.
class KUI_RelivePanel : public UIBase {
public:
    // What the revive button says: the free revive, or the video icon with its label.
    enum class Label : int32_t { Free, Video };
    // The label of an offer: free when the preference "reliveOne" has never been set (the first offer
    // ever shown), whatever the price of the revive.
    static Label LabelFor(bool reliveOneSet) { return reliveOneSet ? Label::Video : Label::Free; }
    // The countdown's text: the whole seconds left and "s" ("4s" for 4.98 s, "0s" at the end).
    static std::string CountdownText(float secondsLeft);
    // The panel open, or kept hidden; null while it was never made.
    static KUI_RelivePanel* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // The entry animation has ended: the revive button's label.
    void ReliveOne();
    // The revive button: free the first time in the player's life (saved at once), else a rewarded
    // video whose reward revives.
    void OnClickReliveBtn();
    // The cancel button and the end of the countdown: the battle closes as lost.
    void OnClickBackBtn();
    // A rewarded video's reward for `sessionId` arrived; it revives when it is this offer's pending
    // video, and is logged and dropped otherwise.
    void OnVideoReward(const std::string& sessionId);

    // This offer has had its outcome (a revive or a refusal).
    bool Decided() const { return decided_; }
    bool VideoPending() const { return reliveVideo_.Pending(); }

    float mCurReliveTime = 0.0f;
    float mMaxReliveTime = 8.0f;
    float mShowBackBtnTime = 5.0f;
    std::string mTxtShow = "生死看淡不服再战";

private:
    // Each opening, animated or not: the battle holds still and the offer starts over.
    void StartOffer();
    // Pays the revive: the battle, its time limit and the speed-up back, the panel closed.
    void VideoSucceed();
    void HideLabels();
    // Types the slogan into the two lines, one character every 0.3 s after 0.1 s.
    void PlayTxtAnim();
    void SetCountdown(float secondsLeft);

    engine::Ref<engine::GameObject> txt_Relive_One;
    engine::Ref<engine::GameObject> txt_Relive;
    engine::Ref<engine::GameObject> relive_Image;
    engine::Ref<engine::GameObject> Btn_Back;
    engine::Ref<engine::Text> Txt_Anim1;
    engine::Ref<engine::Text> Txt_Anim2;
    engine::Ref<engine::Text> Txt_4;
    std::vector<engine::ScopedConnection> buttons_;
    RewardTicket reliveVideo_{"KUI_RelivePanel revive"};
    bool decided_ = false;
    bool backShown_ = false;
    // Counts the offers, so that a slogan still typing belongs to the offer it began in.
    int32_t offerSerial_ = 0;
};
