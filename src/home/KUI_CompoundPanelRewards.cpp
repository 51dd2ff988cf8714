// The home panel's currency flies (coins and gems into the top bar), the push reward of a notification
// launch and the coins of a confirmed gift code.
#include <cmath>
#include <cstdint>
#include <string>

#include "battle/GameModeManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "board/UI_CompositePanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/TutorialPointerStandIn.h"
#include "home/UI_OutLineReward.h"
#include "meta/KUI_Coins.h"

using namespace engine;

namespace {

// Pays out coins and shows them flying to the coin icon of the top bar, for rewards, the push
// reward and gift codes. Coin amounts travel as digit texts, and the entry points that take one
// check it before anything is credited or animated. Credit and picture are separate steps: the
// plain coin fly credits nothing, so its caller has to pay, while the reward fly does both. The
// landing point is looked up once and shared by the coin flights. The push view has to be set up
// before its buttons can pay, and its delayed steps look the view up again when they run.
constexpr const char* kCoinText = "Root_Top/Top/Root_coins/Txt_coins";
// The coin icon of the top bar; older layouts call it "Img_coin".
constexpr const char* kCoinIcon = "Root_Top/Top/Root_coins/Img_coins";
constexpr const char* kCoinIconOld = "Root_Top/Top/Root_coins/Img_coin";
constexpr const char* kPushView = "Root_PushReward";

// An amount the flies can show and the player be paid: decimal digits only.
bool IsAmount(const std::string& amount, const char* what) {
    // The empty text is refused here by its own test, so the digit check only ever judges a text
    // with content.
    if (!amount.empty() && CoinUnit::IsAllNumInStr(amount)) return true;
    Log::Warning(std::string("home: ") + what + " amount '" + amount +
                 "' is not a digit text; nothing is credited or flown");
    return false;
}

// A child that may be missing (older layouts), without the missing-child log line.
GameObject* FindUnder(GameObject* root, const char* path) {
    // A null root gives null, the same answer as a missing child, so callers need one null test
    // for both.
    Transform* found = root != nullptr ? root->GetTransform()->Find(path) : nullptr;
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void OpenHint() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The hint panel is opened only when it is not active yet, so several toasts in a row share
    // one panel.
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
}

void Toast(const std::string& amount) {
    // The panel has to be opened before Current() is asked for it; if there is still none, the
    // toast is dropped and the coins are not affected.
    OpenHint();
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowHint("+" + CoinUnit::UnitConversion(amount, true), HintAnimType::eBoxCoinTips);
}

// Where a reward with no picture of its own bursts from: the middle of the home panel, which fills the
// screen (world zero of a screen-space canvas is its bottom-left corner).
Vector3 ScreenMiddle(GameObject* panelRoot) {
    return panelRoot != nullptr ? panelRoot->GetTransform()->Position() : Vector3::Zero();
}

}  // namespace

// A stored position of zero means "not found yet". The first call that finds an icon, under the
// present or the older name, keeps its position and later calls return it without a search. When
// neither icon exists the result is zero, and the next call searches again.
Vector3 KUI_CompoundPanel::GetFlyCoinEndPos() {
    if (endRecyclePos == Vector3::Zero()) {
        GameObject* icon = FindUnder(Resource(), kCoinIcon);
        if (icon == nullptr) icon = FindUnder(Resource(), kCoinIconOld);
        if (icon != nullptr) endRecyclePos = icon->GetTransform()->Position();
    }
    return endRecyclePos;
}

void KUI_CompoundPanel::PlayCoinFly(const DigitAmount& coinCount, const Vector3& startPos,
                                    std::function<void()> onDone, bool IsOpen) {
    // A refused amount still calls onDone, so whatever the caller has waiting on the end of the
    // flight goes on.
    if (!IsAmount(coinCount, "reward")) {
        if (onDone) onDone();
        return;
    }
    KUI_Coins* coins = KUI_Coins::Current();
    // Credited and saved at the call, so a game that ends during the flight keeps the coins; the top
    // bar's text still counts up from the old balance.
    const std::string start = PlayerDate::mCoinCount;
    PlayerDate::ChangeCoinCount(coinCount, true, false, true);
    Log::Info("home: " + coinCount + " reward coins credited");
    Text* text = PanelWidgets("KUI_CompoundPanel", Resource()).Get<Text>(kCoinText);
    if (AnimationControl* counter = AnimationControl::Instance(); counter != nullptr && text != nullptr) {
        // The text is put back to the old balance first, because the credit above has already
        // changed the stored one. With a balance of 500 and a reward of 200, the counter is given
        // 500 as its start and 200 as the amount to add.
        text->SetText(CoinUnit::UnitConversion(start, true));
        counter->P_TextContentUpAnimStr(text, true, start, coinCount);
    }
    coins->StartFlyCoins(coinCount, startPos, GetFlyCoinEndPos(), 0.15f, 0.35f, 10.0f, 0.25f, 0.25f, 0.25f,
                         0.8f, std::move(onDone), {});
    if (IsOpen) Toast(coinCount);
}

// Shows the flight without touching the balance; the caller credits the coins itself. As in
// PlayCoinFly, a refused amount still calls onArrived.
void KUI_CompoundPanel::FlyCoinsAnim(const DigitAmount& coinsCount, const Vector3& startPos,
                                     std::function<void()> onArrived) {
    if (!IsAmount(coinsCount, "coin fly")) {
        if (onArrived) onArrived();
        return;
    }
    KUI_Coins::Current()->StartFlyCoins(coinsCount, startPos, GetFlyCoinEndPos(), 0.15f, 0.35f, 10.0f, 0.25f,
                                        0.25f, 0.25f, 0.8f, std::move(onArrived), {});
}

// Only sound and picture: no gem balance is changed here. The target comes from the main interface
// bar, not from this panel, and is zero while that bar is absent.
void KUI_CompoundPanel::FlyDiamondAnim() {
    KUI_Coins* coins = KUI_Coins::Current();
    const Camera* camera = Camera::Main();
    GameModeManager::m_Instance()->PlayAudio(
        "soure_daliangjinbi", camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero(), false,
        false, 1.0f);
    const auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
    const Vector3 end = bar != nullptr ? bar->GetFlyDiamondEndPos() : Vector3::Zero();
    coins->StartFlyTicket("0", ScreenMiddle(Resource()), end, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.8f, {},
                          {});
}

// ---- The push reward

float KUI_CompoundPanel::GetChallengeArmyAverageLevel() const {
    const auto& levels = NewCompositeManager::m_Instance()->itemMaxLevelAry;
    int32_t sum = 0;
    for (const int32_t level : levels)
        sum += level;
    // The division is done in whole numbers before the cast, so the fraction is lost: levels that
    // sum to 10 give 2.0, not 2.5.
    return static_cast<float>(sum / 4);
}

// The amount is level^1.6 * 500 + 1000 with the fraction cut off. An average level of 0 gives
// 1000, 1 gives 1500, and 2 gives 2515 (2^1.6 is about 3.031). It is worked out anew at each call,
// once for the text shown and once for the payment, so both must keep using this method.
DigitAmount KUI_CompoundPanel::mFlyBoxCoinCount() const {
    // The exponent is the single-precision 1.6, raised in double precision.
    const double exponent = static_cast<double>(1.6f);
    const double amount =
        std::pow(static_cast<double>(GetChallengeArmyAverageLevel()), exponent) * 500.0 + 1000.0;
    return std::to_string(static_cast<int64_t>(std::trunc(amount)));
}

void KUI_CompoundPanel::InitPushPanel() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    GameObject* view = FindUnder(Resource(), kPushView);
    // A layout without the push view ends here, before the delayed step is set up, so the launch
    // flag stays as it was.
    if (view == nullptr) return;
    // The handlers are added only while none are held. A second call would otherwise bind each
    // button twice, and one press would run the handler twice.
    if (pushButtons.empty()) {
        Root_PushPanel = Ref<Animator>(view->GetComponent<Animator>());
        Txt_PushCount = Ref<Text>(widgets.Get<Text>("Root_PushReward/CoinCount"));
        if (GameObject* prop = widgets.Child("Root_PushReward/Prop"))
            Pos_PushCoinPos = Ref<Transform>(prop->GetTransform());
        // Both buttons get the same handler, so closing the view pays the reward just as accepting
        // it does.
        for (const char* path : {"Root_PushReward/Btn_Get", "Root_PushReward/Btn_Close"}) {
            if (auto* button = widgets.Get<Button>(path))
                pushButtons.emplace_back(button->onClick.Add([this] { OnClickPushGetBtn(); }));
        }
    }
    view->SetActive(false);
    Later(*this, 0.3f, [](KUI_CompoundPanel& panel) {
        if (!PlayerDate::isPushEnterGame) return;
        // The flag is cleared before the view is filled, so one notification launch shows the
        // reward at most once, even if the panel is set up again.
        PlayerDate::isPushEnterGame = false;
        const PanelWidgets found("KUI_CompoundPanel", panel.Resource());
        GameObject* pushView = FindUnder(panel.Resource(), kPushView);
        if (pushView == nullptr) return;
        if (panel.Txt_PushCount)
            panel.Txt_PushCount->SetText("+" + CoinUnit::UnitConversion(panel.mFlyBoxCoinCount(), true));
        for (const char* path : {"Root_PushReward/Btn_Get", "Root_PushReward/Btn_Close"}) {
            // The press handler turns both buttons off and takes a disabled pair as "already
            // paid", so they have to be on again before the view appears.
            if (auto* button = found.Get<Button>(path)) button->SetInteractable(true);
        }
        pushView->SetActive(true);
        if (panel.Root_PushPanel) panel.Root_PushPanel->Play("Root_PushRewardAnim_1");
        TutorialManagerStandIn::ShowTutorial(false);
    });
}

void KUI_CompoundPanel::OnClickPushGetBtn() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    // The first press pays; both buttons are off until the view shows again.
    bool open = false;
    for (const char* path : {"Root_PushReward/Btn_Get", "Root_PushReward/Btn_Close"}) {
        if (auto* button = widgets.Get<Button>(path)) {
            // The state is read before the button is turned off, and one enabled button is enough
            // to count as open. On a second press both read as off, open stays false and nothing
            // is paid.
            open = open || button->Interactable();
            button->SetInteractable(false);
        }
    }
    if (!open) return;
    const DigitAmount amount = mFlyBoxCoinCount();
    const Vector3 from = Pos_PushCoinPos ? Pos_PushCoinPos->Position() : Vector3::Zero();
    FlyCoinsAnim(amount, from, {});
    PlayerDate::ChangeCoinCount(amount, true, false, true);
    Log::Info("home: push reward of " + amount + " coins paid");
    // The exit animation starts 0.8 seconds after the press and the view is hidden 0.5 seconds
    // later, about 1.3 seconds in all, so the animation has time to be seen.
    Later(*this, 0.8f, [](KUI_CompoundPanel& panel) {
        if (panel.Root_PushPanel) panel.Root_PushPanel->Play("PushRewardExit");
        const UI_OutLineReward* offline = UIManager::m_Instance()->UI_OutLineReward;
        // The tutorial comes back only when the offline reward is not on screen; otherwise it
        // would show while that panel is still up.
        if (offline == nullptr || !offline->PanelIsShow()) TutorialManagerStandIn::ShowTutorial(true);
        Later(panel, 0.5f, [](KUI_CompoundPanel& later) {
            if (GameObject* view = FindUnder(later.Resource(), kPushView)) view->SetActive(false);
        });
    });
}

// ---- Gift codes

void KUI_CompoundPanel::CDKEYCallBackVivo(const std::string& count) {
    if (!IsAmount(count, "gift-code")) return;
    // The amount goes either through the composite panel or straight to the player's data, never
    // both, so a code is not credited twice. The flight and the toast below are the same for both
    // ways.
    if (UI_CompositePanel* board = UIManager::m_Instance()->UI_CompositePanel) {
        board->ChangeCompositePanelCoinsDy(count, true);
    } else {
        PlayerDate::ChangeCoinCount(count, true, false, true);
    }
    FlyCoinsAnim(count, ScreenMiddle(Resource()), {});
    Toast(count);
}
