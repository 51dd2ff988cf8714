#include "meta/KUI_NoEnoughCoins.h"

#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_CompositePanel.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/StaticData.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "services/RewardedVideo.h"

using namespace engine;

KUI_NoEnoughCoins* KUI_NoEnoughCoins::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_NoEnoughCoins>("KUI_NoEnoughCoins");
}

void KUI_NoEnoughCoins::Init() {
    const PanelWidgets widgets("KUI_NoEnoughCoins", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    widgets.OnClick(
        "Root/Btn_close", [this] { OnClickClose(); }, buttons_);
    widgets.OnClick(
        "Root/Btn_video", [this] { OnClickVideo(); }, buttons_);
}

void KUI_NoEnoughCoins::ShowHideNoCoinPanel(bool isShow, std::function<void()> onDone) {
    const PanelWidgets widgets("KUI_NoEnoughCoins", Resource());
    GameObject* root = widgets.Child("Root");
    if (isShow) {
        if (Text* text = widgets.Get<Text>("Root/Text")) {
            const bool chinese = LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
            text->SetText(chinese ? "金币不足！" : "Not enough coins!");
        }
        offerCoins = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
            StaticData::NoEnoughCoinsCount, 1.0f, false, FormulaPurpose::NoEnoughCoin, 1.0f);
        if (Text* hint = widgets.Get<Text>("Root/Txt_offer"))
            hint->SetText("+" + CoinUnit::UnitConversion(offerCoins, true));
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->isShowBuyTips = false;
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        panels->PushUp("KUI_NoEnoughCoins");
        if (panels->CheckIsActive("KUI_MainInterfaceBtn")) panels->PushUp("KUI_MainInterfaceBtn");
    }
    AnimationControl* tweens = AnimationControl::Instance();
    Image* mask = Resource() != nullptr ? Resource()->GetComponent<Image>() : nullptr;
    if (root == nullptr || tweens == nullptr || mask == nullptr) {
        if (root != nullptr) root->GetTransform()->SetLocalScale(isShow ? Vector3::One() : Vector3::Zero());
        if (onDone) onDone();
        return;
    }
    tweens->P_ShowHidePanelRoot(isShow, root->GetTransform(), mask, Resource(),
                                PanelAnimType::Panel_CenterScale, std::move(onDone));
}

void KUI_NoEnoughCoins::OnClickClose() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ShowHideNoCoinPanel(false, [] {
        ABUIManagerDepend::m_Instance()->CloseUI("KUI_NoEnoughCoins", true, true, nullptr, 1.0f, {});
    });
}

void KUI_NoEnoughCoins::OnClickVideo() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The dialog may be closed before the reward arrives; the reward then still reaches the balance.
    const LifeGuard<KUI_NoEnoughCoins> self(*this);
    const DigitAmount coins = offerCoins;
    video.onRewarded = [self, coins] {
        if (KUI_NoEnoughCoins* panel = self.Get()) {
            panel->VideoSucceed();
            return;
        }
        NewCompositeManager::m_Instance()->SetADCOUNT(NewCompositeManager::m_Instance()->ADCOUNT() + 1);
        PlayerDate::ChangeCoinCount(coins, true, false, true);
    };
    video.AdsClick();
}

void KUI_NoEnoughCoins::VideoSucceed() {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->SetADCOUNT(board->ADCOUNT() + 1);
    if (UI_CompositePanel* counter = UIManager::m_Instance()->UI_CompositePanel)
        counter->ChangeCompositePanelCoinsDy(offerCoins, true);
    else
        PlayerDate::ChangeCoinCount(offerCoins, true, false, true);
    ShowHideNoCoinPanel(false, [] {
        ABUIManagerDepend::m_Instance()->CloseUI("KUI_NoEnoughCoins", true, true, nullptr, 1.0f, {});
    });
}
