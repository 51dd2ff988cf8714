#include "board/UI_CompositePanel.h"

#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_MainInterfaceBtn.h"

using namespace engine;

namespace {

constexpr float kPulseSeconds = 0.1f;

}  // namespace

UI_CompositePanel::UI_CompositePanel(GameObject* root) : UI_UIBase(root) {
    const PanelWidgets widgets("UI_CompositePanel", root);
    Panel_txt_coins = Ref<Text>(widgets.Get<Text>("Root_Top/Top/Root_coins/Txt_coins"));
    CompositeBGGame = Ref<GameObject>(widgets.Child("CompositeBG"));
    UpdateCompositePanelCoins(PlayerDate::mCoinCount);
    if (auto* topBar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        topBar->UpdateCoins();
    balanceChanged_ = PlayerDate::BoardCoinsChanged.Add([this](const std::string& coins) {
        if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel"))
            UpdateCompositePanelCoins(coins);
    });
}

void UI_CompositePanel::UpdateCompositePanelCoins(const std::string& coinsStr) {
    if (Panel_txt_coins) Panel_txt_coins->SetText(CoinUnit::UnitConversion(coinsStr, true));
}

void UI_CompositePanel::ChangeCompositePanelCoins(const std::string& coinsStr, bool isAdd, bool /*IsPlay*/) {
    // A purchase leaves the balance at once: the caller tested the balance just before, so a second
    // purchase inside the pulse is tested against what is really left and can never overspend. Income
    // lands at the peak of the pulse (0.1 s), where the player sees the number change; the delay runs on
    // the long-lived helper so it is not lost when the counter's text goes away meanwhile.
    if (isAdd) {
        CoroutineHelper::Instance()->DelayRunByTime(
            kPulseSeconds, [coinsStr] { PlayerDate::ChangeCoinCount(coinsStr, true, false, false); });
    } else {
        PlayerDate::ChangeCoinCount(coinsStr, false, false, false);
    }
    AnimationControl* tweens = AnimationControl::Instance();
    if (tweens != nullptr && Panel_txt_coins)
        tweens->P_LargenSmallAnim(Panel_txt_coins->GetTransform(), true, {}, kPulseSeconds, 1.2f);
}

void UI_CompositePanel::ChangeCompositePanelCoinsDy(const std::string& coinsStr, bool isAdd) {
    // Credited and saved at the call (a game that ends during the count-up keeps the coins); the text
    // still counts from the old balance.
    const std::string start = PlayerDate::mCoinCount;
    PlayerDate::ChangeCoinCount(coinsStr, isAdd, false, true);
    AnimationControl* tweens = AnimationControl::Instance();
    if (tweens == nullptr || !Panel_txt_coins) return;
    Panel_txt_coins->SetText(CoinUnit::UnitConversion(start, true));
    tweens->P_TextContentUpAnimStr(Panel_txt_coins.Get(), isAdd, start, coinsStr);
}
