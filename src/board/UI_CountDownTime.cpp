/*
 * Runs the timed double-coins boost: a rewarded video or a saved remainder sets tempTimer, and a
 * coroutine counts it down. The coroutine keeps isDoubleCoins in NewCompositeManager true while
 * seconds are left and clears it at the end, so tempTimer has to be set before StartCountdown.
 */
#include "board/UI_CountDownTime.h"

#include <string>

#include "board/NewCompositeManager.h"
#include "board/UI_ShrinkPanel.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"
#include "framework/PanelWidgets.h"
#include "framework/StaticData.h"
#include "services/RewardedVideo.h"

using namespace engine;

UI_CountDownTime::UI_CountDownTime(GameObject* root) : UI_UIBase(root) {
    if (root == nullptr) return;
    const PanelWidgets widgets("UI_CountDownTime", root);
    Txt_doubObj = Ref<GameObject>(widgets.Child("Txt_timer"));
    if (Txt_doubObj) Txt_doubleTimer = Ref<Text>(Txt_doubObj->GetComponent<Text>());
    Root_doub = Ref<GameObject>(widgets.Child("Txt_doub"));
    // Double coins are an offer of channel mailiang only.
    root->SetActive(GameMain::_android == Android_TYPE::mailiang);

    const int64_t saved = NewCompositeManager::m_Instance()->doubleCoinsTimer;
    // Both ends count: 1 and 200 resume, 0 stays off silently, and 201 or a negative value is
    // logged and dropped.
    if (saved > 0 && saved <= StaticData::DoubleTimeMin()) {
        tempTimer = saved;
        StartCountdown();
    } else {
        if (saved > StaticData::DoubleTimeMin() || saved < 0)
            Log::Warning("UI_CountDownTime: saved double-coins remainder " + std::to_string(saved) +
                         " s is outside 0..200; double coins stay off");
        tempTimer = 0;
    }

    if (auto* button = root->GetComponent<Button>())
        connections_.emplace_back(button->onClick.Add([this] { OnClickDoubleBtn(); }));
}

void UI_CountDownTime::OnClickDoubleBtn() {
    PlayBtnSound();
    if (NewCompositeManager::m_Instance()->isDoubleCoins) return;
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The reward can come after the view is destroyed; WhileAlive then drops the call.
    video.onRewarded = WhileAlive(*this, [](UI_CountDownTime& view) { view.VideoSucceed(); });
    video.AdsClick();
}

void UI_CountDownTime::VideoSucceed() {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    model->isDoubleCoins = true;
    tempTimer = StaticData::DoubleTimeMin();
    model->doubleCoinsTimer = tempTimer;
    model->SetDoubleCoinsTimer();
    StartCountdown();
}

void UI_CountDownTime::SetDoubleTimeQuit() {
    // tempTimer is the running count; the countdown does not copy it to the model's
    // doubleCoinsTimer.
    PlayerPrefs::SetLong("doubleCoinsTimer", tempTimer);
    NewCompositeManager::m_Instance()->GetDoubleCoinsTimer();
}

void UI_CountDownTime::StartCountdown() {
    // A new number outdates a countdown still waiting, so two of them never both lower tempTimer.
    ++countdownRun_;
    UI_ShrinkPanel::StartOnUtils(Countdown(LifeGuard<UI_CountDownTime>(*this), countdownRun_));
}

Routine UI_CountDownTime::Countdown(LifeGuard<UI_CountDownTime> self, int32_t run) {
    const auto current = [&self, run] { return self && self->countdownRun_ == run; };
    while (current() && tempTimer > 0) {
        if (Root_doub) Root_doub->SetActive(false);
        if (Txt_doubObj) Txt_doubObj->SetActive(true);
        // Set on each pass, which is also what switches the boost on for a resumed remainder, as
        // the constructor leaves the flag alone.
        NewCompositeManager::m_Instance()->isDoubleCoins = true;
        if (Txt_doubleTimer) Txt_doubleTimer->SetText(std::to_string(tempTimer));
        co_await WaitForSeconds(1.0f);
        // The view may have gone or a newer run may have started during the wait, so this comes
        // before tempTimer is touched.
        if (!current()) co_return;
        if (!NewCompositeManager::m_Instance()->isPauseFiveCountDown()) --tempTimer;
    }
    // Only the latest run may clear the flag; an outdated one would end the boost that replaced
    // it.
    if (!current()) co_return;
    NewCompositeManager::m_Instance()->isDoubleCoins = false;
    if (Txt_doubleTimer) Txt_doubleTimer->SetText("0:0:0");
    if (Root_doub) Root_doub->SetActive(true);
    if (Txt_doubObj) Txt_doubObj->SetActive(false);
}
