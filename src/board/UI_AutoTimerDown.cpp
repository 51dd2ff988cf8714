/*
 * Starts, resumes and ends the auto-merge boost. A click leads through a rewarded video to
 * VideoSucceed, and a VIP free use goes there directly; it switches the boost on in
 * NewCompositeManager and starts the countdown coroutine. The constructor resumes a saved
 * remainder with the same countdown. autoTimer must hold the seconds before StartCountdown is
 * called, because a countdown that finds zero goes straight to its end and clears
 * isCanAutoComposite.
 */
#include "board/UI_AutoTimerDown.h"

#include <string>

#include "board/NewCompositeManager.h"
#include "board/UI_ShrinkPanel.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"
#include "framework/PanelWidgets.h"
#include "framework/StaticData.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

constexpr int32_t kVipFreeUses = 3;

bool IsMailiang() {
    return GameMain::_android == Android_TYPE::mailiang;
}

}  // namespace

UI_AutoTimerDown::UI_AutoTimerDown(GameObject* root) : UI_UIBase(root) {
    if (root == nullptr) return;
    const PanelWidgets widgets("UI_AutoTimerDown", root);
    Txt_autoObj = Ref<GameObject>(widgets.Child("Txt_timer"));
    if (Txt_autoObj) Txt_auto = Ref<Text>(Txt_autoObj->GetComponent<Text>());
    Root_doub = Ref<GameObject>(widgets.Child("Txt_doub"));
    Txt_IOS = Ref<GameObject>(widgets.Child("Txt_IOS"));
    rectTransform = Ref<RectTransform>(root->GetComponent<RectTransform>());

    if (IsMailiang()) {
        if (rectTransform) {
            Vector3 pos = rectTransform->LocalPosition() + Vector3{-3.7f, 28.7f, 0.0f};
            pos.z = 0.0f;
            rectTransform->SetLocalPosition(pos);
            rectTransform->SetSizeDelta(rectTransform->SizeDelta() - Vector2{10.8f, 5.7f});
        }
        if (Root_doub) Root_doub->SetActive(false);
        if (Txt_IOS) Txt_IOS->SetActive(true);
    } else {
        if (Root_doub) Root_doub->SetActive(true);
        if (Txt_IOS) Txt_IOS->SetActive(false);
    }

    NewCompositeManager* model = NewCompositeManager::m_Instance();
    const int64_t saved = model->autoCompositeTimer;
    // Zero is the ordinary case of nothing left and passes without a warning. A saved 45 resumes
    // at 45, while 201 or -1 is logged and starts at 0.
    if (saved > 0 && saved <= StaticData::AutoCompositeTimes()) {
        autoTimer = saved;
        StartCountdown();
        model->isCanAutoComposite = true;
        model->AutoCompositeEnter();
        model->JudgeStartAutoBuy();
    } else {
        // A remainder above the boost's length cannot come from this game; it is dropped rather than
        // switching auto-merge on without a countdown to switch it off.
        if (saved > StaticData::AutoCompositeTimes() || saved < 0)
            Log::Warning("UI_AutoTimerDown: saved auto-merge remainder " + std::to_string(saved) +
                         " s is outside 0..200; auto-merge stays off");
        autoTimer = 0;
    }

    if (auto* button = root->GetComponent<Button>())
        connections_.emplace_back(button->onClick.Add([this] { OnClickAutoComposite(); }));
}

void UI_AutoTimerDown::OnClickAutoComposite() {
    PlayBtnSound();
    // While the boost runs a click only makes its sound, so no second video can be started for it.
    if (NewCompositeManager::m_Instance()->isCanAutoComposite) return;
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The reward arrives a frame later; the view may be gone by then.
    video.onRewarded = WhileAlive(*this, [](UI_AutoTimerDown& view) { view.VideoSucceed(); });
    video.AdsClick();
}

void UI_AutoTimerDown::VideoSucceed() {
    NewCompositeManager* model = NewCompositeManager::m_Instance();
    model->isCanAutoComposite = true;
    model->AutoCompositeEnter();
    model->JudgeStartAutoBuy();
    // The time left is replaced, not added to: a VIP use with 50 seconds left gives 200, not 250.
    autoTimer = StaticData::AutoCompositeTimes();
    model->autoCompositeTimer = autoTimer;
    model->SetAutoCompositeTimer();
    StartCountdown();
    model->SetADCOUNT(model->ADCOUNT() + 1);
}

void UI_AutoTimerDown::SetAutoTimeQuit() {
    // The countdown lowers autoTimer and leaves the model's autoCompositeTimer alone, so the
    // remainder has to be taken from the view.
    PlayerPrefs::SetLong("autoCoinsComposite", autoTimer);
    NewCompositeManager::m_Instance()->GetAutoCompositeTimer();
}

void UI_AutoTimerDown::VipFreeComposite() {
    KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
    if (panel == nullptr || !panel->BuyVip()) return;
    const int32_t used = PlayerPrefs::GetInt("vipFreeComposite", 0);
    // With 2 uses stored the third is granted and 3 is stored; with 3 stored, 4 exceeds the limit
    // and nothing changes.
    if (used + 1 > kVipFreeUses) return;
    PlayerPrefs::SetInt("vipFreeComposite", used + 1);
    VideoSucceed();
}

void UI_AutoTimerDown::StartCountdown() {
    // Raised before the coroutine gets its number: when run 2 starts while run 1 is waiting, run 1
    // wakes, sees the mismatch and ends without taking a second off.
    ++countdownRun_;
    UI_ShrinkPanel::StartOnUtils(Countdown(LifeGuard<UI_AutoTimerDown>(*this), countdownRun_));
}

Routine UI_AutoTimerDown::Countdown(LifeGuard<UI_AutoTimerDown> self, int32_t run) {
    // The guard is tested first, since countdownRun_ may only be read while the view exists. Every
    // wait must be followed by this test before a member is touched.
    const auto current = [&self, run] { return self && self->countdownRun_ == run; };
    while (current() && autoTimer > 0) {
        GameObject* idle = IsMailiang() ? Txt_IOS.Get() : Root_doub.Get();
        if (idle != nullptr) idle->SetActive(false);
        if (Txt_autoObj) Txt_autoObj->SetActive(true);
        if (Txt_auto) Txt_auto->SetText(std::to_string(autoTimer));
        co_await WaitForSeconds(1.0f);
        if (!current()) co_return;
        // The pause is sampled once after each wait; a paused second leaves the number as it is
        // and the loop keeps polling.
        if (!NewCompositeManager::m_Instance()->isPauseAutoComposite()) --autoTimer;
    }
    // The loop also ends when the run is outdated or the view is gone, and then the boost must not
    // be switched off here.
    if (!current()) co_return;
    GameObject* idle = IsMailiang() ? Txt_IOS.Get() : Root_doub.Get();
    if (idle != nullptr) idle->SetActive(true);
    if (Txt_autoObj) Txt_autoObj->SetActive(false);
    NewCompositeManager::m_Instance()->isCanAutoComposite = false;
}
