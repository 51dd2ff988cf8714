/*
 * Offers coins for a rewarded video when the player is short of them, or leads to the shop.
 * ShowCoins() works out the base and the multiplied amount, and the video's reward callback pays
 * the latter through the home panel's coin fly. Every way out goes through
 * ShowHideNoCoinPanel(false, ...), which closes the panel and restores the home's fight button.
 * isClick is the shared latch: it is set when a payout or the way to the shop begins and released
 * once the closing animation is done. The board's express button is shrunk while the pop-up is up
 * and grown back afterwards.
 */
#include "meta/KUI_NoEnoughCoins.h"

#include <algorithm>

#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_Intensify.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/TutorialPointerStandIn.h"
#include "home/UI_Express.h"
#include "meta/SkinModeShowManager.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

constexpr const char* kName = "KUI_NoEnoughCoins";

// Null when the board is gone or its express button is unset or inactive; callers then skip their
// tween. It is looked up anew at each use because the delayed tweens run when the board may have
// changed.
Transform* ExpressButton() {
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    if (board == nullptr || !board->Root_express || !board->Root_express->GetGameObject()->ActiveSelf())
        return nullptr;
    return board->Root_express.Get();
}

bool Active(const char* name) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(name);
}

bool UpgradeShowing() {
    const UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify;
    return upgrade != nullptr && upgrade->PanelIsShow();
}

}  // namespace

KUI_NoEnoughCoins* KUI_NoEnoughCoins::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_NoEnoughCoins>(kName);
}

int32_t KUI_NoEnoughCoins::GetMulte() {
    return UI_Express::Multiple(Global::guanggaoShuangbei());
}

std::string KUI_NoEnoughCoins::RewardName(int32_t multiple) {
    return "金币" + std::to_string(multiple) + "倍";
}

void KUI_NoEnoughCoins::Init() {
    const PanelWidgets widgets(kName, Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    ShowCoins();
    widgets.OnClick(
        "Root_scale/Btn_inShop", [this] { OnClickInShop(); }, buttons_);
    widgets.OnClick(
        "Root_scale/Btn_adRecv", [this] { OnClickADRecv(); }, buttons_);
    widgets.OnClick(
        "Root_scale/Btn_back", [this] { OnClickBack(); }, buttons_);
    UIBase::Init();
}

// The amount is worked out again here so that the exposure report carries the current multiplier.
// A base of 200 with multiplier 3 reports 600.
void KUI_NoEnoughCoins::OnEnter(const ParamArray& paras) {
    TutorialManagerStandIn::ShowTutorial(false);
    UIBase::OnEnter(paras);
    const int32_t m = GetMulte();
    timerCoins = CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->CoinAD(false), std::to_string(m));
    AnalyzeManager::m_Instance()->AdsExposure("金币不足", "金币", "货币", RewardName(m), timerCoins);
}

void KUI_NoEnoughCoins::virtualEnter(const ParamArray& paras) {
    UIBase::virtualEnter(paras);
}

// Leaves its results in singleCoins and timerCoins; timerCoins is the amount VideoSucceed() pays
// later, so the label and the payout come from the same field. A missing widget only skips its own
// text.
void KUI_NoEnoughCoins::ShowCoins() {
    const PanelWidgets widgets(kName, Resource());
    singleCoins = UIStringCounter::m_Instance()->CoinAD(false);
    const int32_t m = GetMulte();
    timerCoins = CoinUnit::GetStringMultiply(singleCoins, std::to_string(m));
    if (GameObject* mark = widgets.Child("Root_scale/Btn_adRecv/Img_mark")) mark->SetActive(true);
    if (Text* mark = widgets.Get<Text>("Root_scale/Btn_adRecv/Img_mark/Txt_mark"))
        mark->SetText(UI_Express::BadgeText(m, LocalizationManager::m_Instance()->IsChinese()));
    if (Text* base = widgets.Get<Text>("Root_scale/Txt_itle4"))
        base->SetText("+" + CoinUnit::UnitConversion(singleCoins, true));
    if (Text* offer = widgets.Get<Text>("Root_scale/Btn_adRecv/Txt_cotent"))
        offer->SetText(CoinUnit::UnitConversion(timerCoins, true));
    if (Text* number = widgets.Get<Text>("Root_scale/Number"))
        number->SetText(UI_Express::CounterText(Global::guanggaoShuangbei()));
}

// The fight button comes back only when neither the skin panel nor the upgrade panel is showing.
void KUI_NoEnoughCoins::FightShowBack() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
        home->ShowStartPanelShowFight(!Active("KUI_SkinPanel") && !UpgradeShowing());
}

// Shows or hides the pop-up and calls onDone, which may be empty, when the animation ends. State
// around the panel (home tips, panel order, skin model) is switched before the animation starts.
void KUI_NoEnoughCoins::ShowHideNoCoinPanel(bool isShow, std::function<void()> onDone) {
    const PanelWidgets widgets(kName, Resource());
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (isShow) {
        ShowCoins();
        if (GameObject* shop = widgets.Child("Root_scale/Btn_inShop")) {
            Transform* t = shop->GetTransform();
            // The shop button starts at zero size and grows in after 1.5 s. Its Animator is off
            // until the tween ends, so that the two do not both drive the button; the Ref lets the
            // callback notice an Animator destroyed meanwhile.
            t->SetLocalScale(Vector3::Zero());
            Animator* anim = shop->GetComponent<Animator>();
            if (anim != nullptr) anim->SetEnabled(false);
            const Ref<Animator> animRef(anim);
            Tweens::LocalScale(t, 1.0f, 0.2f).SetDelay(1.5f).OnComplete([animRef] {
                if (animRef) animRef->SetEnabled(true);
            });
        }
        TutorialManagerStandIn::ShowTutorial(false);
        if (home != nullptr) {
            home->isShowBuyTips = false;
            home->UpdateBuyTipsShow(false);
        }
        // The order matters: the button bar is pushed up second, so it ends above this pop-up.
        panels->PushUp(kName);
        panels->PushUp("KUI_MainInterfaceBtn");
        if (home != nullptr) home->ShowStartPanelShowFight(false);
    } else {
        panels->CloseUI(kName, false, false, nullptr, 1.0f, {});
        // The skin model is shown again only if the skin panel is what the player returns to, not
        // the blind box above it.
        if (Active("KUI_SkinPanel") && !Active("KUI_BlindBox")) SkinModeShowManager::m_Instance()->Show(true);
        if (home != nullptr) home->isShowBuyTips = true;
        FightShowBack();
    }
    GameObject* body = widgets.Child("Root_scale");
    Image* mask = widgets.Get<Image>("Mask");
    AnimationControl* tweens = AnimationControl::Instance();
    // When any part of the animation is missing, the body snaps to its final scale and onDone runs
    // at once. Callers rely on that call to release isClick.
    if (body != nullptr && mask != nullptr && tweens != nullptr) {
        tweens->P_ShowHidePanelRoot(isShow, body->GetTransform(), mask, Resource(),
                                    PanelAnimType::Panel_CenterScale, std::move(onDone));
    } else {
        if (body != nullptr) body->GetTransform()->SetLocalScale(isShow ? Vector3::One() : Vector3::Zero());
        if (onDone) onDone();
    }
    // Scheduled on showing and hiding alike; the root's scale 0.2 s later decides whether the
    // express button shrinks.
    Later(*this, 0.2f, [](KUI_NoEnoughCoins& panel) {
        if (panel.Resource() != nullptr && panel.Resource()->GetTransform()->LocalScale() == Vector3::One())
            if (Transform* express = ExpressButton()) Tweens::LocalScale(express, 0.0f, 0.2f);
    });
    FightShowBack();
    // FightShowBack() does not take this pop-up into account and would turn the fight button on
    // when no skin or upgrade panel is showing, so showing has to switch it off again afterwards.
    if (isShow && home != nullptr) home->ShowStartPanelShowFight(false);
}

// The latch is only checked here and is set in VideoSucceed(), so a video that brings no reward
// leaves the button usable.
void KUI_NoEnoughCoins::OnClickADRecv() {
    if (isClick) return;
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "金币不足", "金币", "货币",
                        RewardName(GetMulte()), timerCoins);
    video.onRewarded = WhileAlive(*this, [](KUI_NoEnoughCoins& panel) { panel.VideoSucceed(); });
    video.AdsClick();
}

// Pays timerCoins as it stands. It is not worked out again after the day's count is touched below,
// so the player gets the multiplier that was offered.
void KUI_NoEnoughCoins::VideoSucceed() {
    isClick = true;
    Global::guanggaoShuangbei(1);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    const PanelWidgets widgets(kName, Resource());
    // The icon's transform is looked up once and kept; without it the coins fly from the origin.
    if (!adPos_)
        if (GameObject* ad = widgets.Child("Root_scale/Btn_adRecv/Img_ad"))
            adPos_ = Ref<Transform>(ad->GetTransform());
    const Vector3 from = adPos_ ? adPos_->Position() : Vector3::Zero();
    Log::Info("not enough coins: " + timerCoins + " coins paid");
    // Runs when the coins have arrived: the pop-up closes, and the upgrade panel is refreshed
    // because the new balance can change what it offers. isClick is released in the inner
    // callback, after the closing animation.
    const auto arrived = WhileAlive(*this, [](KUI_NoEnoughCoins& panel) {
        panel.ShowHideNoCoinPanel(
            false, WhileAlive(panel, [](KUI_NoEnoughCoins& closed) { closed.isClick = false; }));
        if (Active("KUI_SkinPanel")) Log::Debug("KUI_SkinPanel: chosen skin refreshed");
        if (UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify) {
            upgrade->UpdateUpLevelInfo();
            upgrade->UpdateGuardTower();
        }
    });
    if (home != nullptr)
        home->PlayCoinFly(timerCoins, from, arrived, false);
    else {
        // Without a home panel there is nothing to fly the coins, so the amount is added directly
        // and the arrival step runs at once.
        PlayerDate::ChangeCoinCount(timerCoins, true, false, true);
        arrived();
    }
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->SetADCOUNT(board->ADCOUNT() + 1);
    RunLater(1.0f, [] {
        if (Transform* express = ExpressButton()) Tweens::LocalScale(express, 1.0f, 0.3f);
    });
    TutorialManagerStandIn::ShowTutorial(true);
}

void KUI_NoEnoughCoins::OnClickInShop() {
    if (isClick) return;
    isClick = true;
    PlayBtnSound();
    // The shop opens only after the pop-up has finished closing. The home is fetched inside the
    // callback since it may be gone by then.
    ShowHideNoCoinPanel(false, WhileAlive(*this, [](KUI_NoEnoughCoins& panel) {
                            if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
                                home->OnClickBtn_shop();
                            panel.isClick = false;
                        }));
}

void KUI_NoEnoughCoins::OnClickBack() {
    PlayBtnSound();
    ShowHideNoCoinPanel(false, nullptr);
    // Undoes the shrinking started by ShowHideNoCoinPanel().
    if (Transform* express = ExpressButton()) Tweens::LocalScale(express, 1.0f, 0.3f);
    TutorialManagerStandIn::ShowTutorial(true);
    FightShowBack();
}
