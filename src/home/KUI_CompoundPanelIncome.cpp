// The home's passive income (every 12 s, flown while the fight show is visible), the coin piles of the
// fight show, the coin video of the top bar (17 hours of income) and the online-reward pop-up button,
// which shows at its interval while the hour's claims last and opens the online-reward panel.
#include <string>

#include "battle/ModeLogicManager.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/PanelWidgets.h"
#include "framework/PoolManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_OnlineRewardsPanel.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

// Two coroutines on the Utils object drive this side of the panel: one pays income after each wait
// of compositeUpCoinsTimer, the other pops up the reward button after each wait of
// onlineRewardstimer. Amounts travel as digit text from UIStringCounter, through CoinUnit where
// they are scaled or checked, to a direct credit or to PlayCoinFly. Two counters, onlineLoopRun_
// and onlineShowRun_, let a waiting loop or a delayed hide see that a newer one has taken its
// place. A paid coin video hides the button and starts the pop-up loop anew, so the interval
// counts from the claim.
constexpr const char* kPopupButton = "Root_Top/Btn_OnlineReward";
constexpr const char* kPopupState = "Btn_OnlineRewards";
constexpr const char* kVideoButton = "Root_Top/Btn_OnlineRewards";
constexpr const char* kVideoText = "Root_Top/Btn_OnlineRewards/OnlineRewardsCoin_Txt";
constexpr const char* kPileBundle = "single/prefab/jinbi_eff";
constexpr const char* kPileName = "jinbi_eff";

// The guard is tested again after the wait because the panel can be destroyed while the coroutine
// sleeps; without that test the call would reach a dead object. The interval is read from the
// panel in each round, so a changed timer takes effect from the next wait.
Routine AddCoinsLoop(LifeGuard<KUI_CompoundPanel> self) {
    while (self) {
        co_await WaitForSeconds(self->compositeUpCoinsTimer);
        if (!self) co_return;
        self->SpawnUpCoins();
    }
}

// The run number is fixed at the start and compared with onlineLoopRun_ before and after the wait.
// A loop that wakes after a newer start therefore leaves without touching the button.
Routine OnlineRewardsLoop(LifeGuard<KUI_CompoundPanel> self, int32_t run) {
    while (self && self->onlineLoopRun_ == run) {
        co_await WaitForSeconds(self->onlineRewardstimer);
        if (!self || self->onlineLoopRun_ != run) co_return;
        // The button pops up only while the claim count is below the limit; at the limit this call
        // hides it, and the loop keeps running so that a later reset of the count brings it back.
        self->isShowBtn_OnlineReward(PlayerPrefs::GetInt("HoraryCoinNumber", 0) < PlayerDate::LimitNumber);
        self->UpdatOnlineRewardstime();
    }
}

}  // namespace

// One hour of income (3600 s) times 17, so the amount covers 61200 s. The factor is passed as text
// because the amounts are multiplied as digit strings. The button's label and the payout both call
// this, which keeps them on the same formula.
DigitAmount KUI_CompoundPanel::OnlineRewardsVideoCoins() {
    return CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->OnlineRewards(3600.0f, false), "17");
}

void KUI_CompoundPanel::StartAddCoins() {
    Utils* utils = Utils::Instance();
    if (utils == nullptr) {
        Log::Warning("home: no Utils object; passive income does not run");
        return;
    }
    utils->StartCoroutine(AddCoinsLoop(LifeGuard<KUI_CompoundPanel>(*this)));
}

// Pays one interval's income by one of two ways: straight to the purse when the show is not
// visible, or as flying coins when it is.
void KUI_CompoundPanel::SpawnUpCoins() {
    const DigitAmount amount = UIStringCounter::m_Instance()->OnlineRewards(compositeUpCoinsTimer, false);
    // The show counts as visible only while the home runs it (a battle hides the home without clearing the
    // show's flag).
    if (!isShowAttackAnim || !ModeLogicManager::m_Instance()->Is_CompoundPanel) {
        // An empty or non-digit amount is logged and dropped here, so a malformed text does not
        // reach the coin count.
        if (!amount.empty() && CoinUnit::IsAllNumInStr(amount)) {
            PlayerDate::ChangeCoinCount(amount, true, false, true);
            if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->UpdateCoins();
        } else {
            Log::Warning("home: passive income '" + amount + "' is not a digit text; nothing is credited");
        }
        return;
    }
    // Piles still lying on the show's ground go back to the pool before the coins fly.
    ShowJinBi(false);
    // From the middle of the home panel: world zero of the screen-space canvas is its bottom-left corner.
    PlayCoinFly(
        amount, Resource() != nullptr ? Resource()->GetTransform()->Position() : Vector3::Zero(), [] {},
        false);
}

void KUI_CompoundPanel::StartOnlineRewardstimer() {
    Utils* utils = Utils::Instance();
    if (utils == nullptr) {
        Log::Warning("home: no Utils object; the online-reward button does not pop up");
        return;
    }
    // One loop only: a new start ends the run before it.
    if (onlineLoop_) utils->StopCoroutine(onlineLoop_);
    // The number moves on before the new coroutine gets it, so the old loop's number no longer
    // matches even if it wakes once more.
    ++onlineLoopRun_;
    Log::Info("home: online-reward button every " + std::to_string(onlineRewardstimer) + " s");
    onlineLoop_ =
        utils->StartCoroutine(OnlineRewardsLoop(LifeGuard<KUI_CompoundPanel>(*this), onlineLoopRun_));
    UpdatOnlineRewardstime();
}

// Refreshes the label after 0.3 s. The amount is computed inside the delayed step, so it reflects
// the income rate at that moment and not at the call.
void KUI_CompoundPanel::UpdatOnlineRewardstime() {
    Later(*this, 0.3f, [](KUI_CompoundPanel& home) {
        home.OnlineRewardcoinStr = CoinUnit::UnitConversion(OnlineRewardsVideoCoins(), true);
        if (Text* text = PanelWidgets("KUI_CompoundPanel", home.Resource()).Get<Text>(kVideoText))
            text->SetText(home.OnlineRewardcoinStr);
    });
}

// Returns the claims made in the current hour and starts the count again at 0 when the hour
// changes. Month, day and hour are compared together: a count saved at 14:50 still holds at 14:59,
// but at 15:00 the hour differs, the three keys are rewritten and the count becomes 0.
int32_t KUI_CompoundPanel::GetRewardCoin() {
    // Before the first time reply the game clock reads 1970: no reset and no hour keys then.
    if (Global::CheckServerTime()) return PlayerPrefs::GetInt("HoraryCoinNumber", 0);
    const DateTime now = Global::GetCurDateTime();
    if (PlayerPrefs::HasKey("saveAddHoraryCoinNumberMonth") &&
        PlayerPrefs::GetInt("saveAddHoraryCoinNumberMonth", 0) == now.Month() &&
        PlayerPrefs::GetInt("saveAddHoraryCoinNumberDay", 0) == now.Day() &&
        PlayerPrefs::GetInt("saveAddHoraryCoinNumberHour", 0) == now.Hour())
        return PlayerPrefs::GetInt("HoraryCoinNumber", 0);
    PlayerPrefs::SetInt("saveAddHoraryCoinNumberDay", now.Day());
    PlayerPrefs::SetInt("saveAddHoraryCoinNumberMonth", now.Month());
    PlayerPrefs::SetInt("saveAddHoraryCoinNumberHour", now.Hour());
    PlayerPrefs::SetInt("HoraryCoinNumber", 0);
    return 0;
}

void KUI_CompoundPanel::IsShowOnlineRewards() {
    // Called for its reset, not its result: a new hour must clear the count before it is compared
    // with the limit below. This method can only hide the button; showing it is left to the loop.
    GetRewardCoin();
    if (PlayerPrefs::GetInt("HoraryCoinNumber", 0) >= PlayerDate::LimitNumber) isShowBtn_OnlineReward(false);
}

void KUI_CompoundPanel::isShowBtn_OnlineReward(bool isShow) {
    GameObject* button = Child(kPopupButton);
    if (button == nullptr) return;
    button->SetActive(isShow);
    // The counter moves on for hides as well as shows. A delayed hide left over from an earlier
    // showing then finds another number and does not cut a newer showing short.
    const int32_t showing = ++onlineShowRun_;
    if (!isShow) return;
    // While the home is hidden (a battle, a covering screen) nobody sees the pop-up and its animator
    // has not taken its controller yet: this run is skipped, the next one comes at its interval.
    if (!button->ActiveInHierarchy()) {
        button->SetActive(false);
        return;
    }
    // Stays 0 when the animator or its state is missing, so the button is then hidden again with
    // no delay beyond that of Later itself.
    float length = 0.0f;
    if (Animator* popAnim = button->GetComponent<Animator>();
        popAnim != nullptr && popAnim->HasState(0, kPopupState)) {
        popAnim->SetEnabled(true);
        popAnim->Play(kPopupState, 0, 0.0f);
        // A zero-length update applies the restarted state at once, before its length is read.
        popAnim->Update(0.0f);
        length = popAnim->GetStateLength(kPopupState, 0);
    } else {
        Log::Warning("home: the online-reward button has no animator state 'Btn_OnlineRewards'");
    }
    // Shown for one run of its animation.
    Later(*this, length, [showing](KUI_CompoundPanel& home) {
        if (home.onlineShowRun_ != showing) return;
        if (GameObject* shown = home.Child(kPopupButton)) shown->SetActive(false);
    });
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    const KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current();
    // The exposure is reported only when the player can be looking at the home: its panel active,
    // entry 3 chosen in the bar, no blind box open, and not the end and game panels together.
    if (panels->CheckIsActive("KUI_CompoundPanel") && bar != nullptr && bar->CurChooseId() == 3 &&
        !panels->CheckIsActive("KUI_BlindBox") &&
        !(panels->CheckIsActive("KUI_EndPanel") && panels->CheckIsActive("KUI_GamePanel")))
        AnalyzeManager::m_Instance()->AdsSceneExpose("主界面", "主界面-金币收益");
}

void KUI_CompoundPanel::OnClickOnlineRewardsBtnVideo() {
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement());
    // The reward arrives after the video, possibly when the panel is gone; WhileAlive drops the
    // callback in that case.
    video.onRewarded = WhileAlive(*this, [](KUI_CompoundPanel& home) { home.VideoOnlineRewards(); });
    video.AdsClick();
}

void KUI_CompoundPanel::VideoOnlineRewards() {
    GameObject* button = Child(kVideoButton);
    const Vector3 from = button != nullptr ? button->GetTransform()->Position() : Vector3::Zero();
    // Taken once before the flight, so the logged amount and the flown amount are the same.
    const DigitAmount amount = OnlineRewardsVideoCoins();
    Log::Info("home: coin video paid " + amount + " coins");
    PlayCoinFly(amount, from,
                WhileAlive(*this,
                           [](KUI_CompoundPanel& home) {
                               Later(home, 0.5f, [](KUI_CompoundPanel& later) {
                                   later.isShowBtn_OnlineReward(false);
                                   // The claim restarts the one pop-up loop.
                                   later.StartOnlineRewardstimer();
                               });
                           }),
                false);
}

void KUI_CompoundPanel::ShowOnlineReward() {
    // A click while the switch flag is set is dropped, which keeps a quick second tap from opening
    // the panel twice.
    if (PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    if (board != nullptr && board->Root_express && board->Root_express->GetGameObject()->ActiveSelf())
        board->IsShowExpress(false);
    ShowStartPanelShowFight(false);
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The panel must be open before it is pushed up and before GetUI looks for it to refresh its
    // coins.
    panels->OpenUI("KUI_OnlineRewardsPanel", false, nullptr, 1.0f, true, {});
    panels->PushUp("KUI_OnlineRewardsPanel");
    if (auto* online = panels->GetUI<KUI_OnlineRewardsPanel>("KUI_OnlineRewardsPanel"))
        online->UpdateOnlineRewardsCoin();
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(false);
}

const GameObject* KUI_CompoundPanel::JinBi() {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // The first lookup succeeds when the bundle is already loaded; only a miss loads it and looks
    // again. Callers treat a null result as "no piles" and do nothing, and the error is logged
    // once per process.
    auto prefab = loader->GetResource<PrefabAsset>(kPileBundle, kPileName);
    if (!prefab) {
        loader->LoadAssetBundleWithKeyPath(kPileBundle, false);
        prefab = loader->GetResource<PrefabAsset>(kPileBundle, kPileName);
    }
    if (!prefab || prefab->Template() == nullptr) {
        static bool reported = false;
        if (!reported) Log::Error(std::string("home: no coin pile '") + kPileName + "' in " + kPileBundle);
        reported = true;
        return nullptr;
    }
    return prefab->Template();
}

// Fills the three slots in advance and returns the piles to the pool at once. The slots keep their
// references, so ShowJinBi can later wake a slot's own pile instead of spawning one.
void KUI_CompoundPanel::StartDiaoJinBi() {
    const GameObject* pile = JinBi();
    PoolManager* pool = PoolManager::Instance();
    if (pile == nullptr || pool == nullptr) return;
    DiaoJinBi = Ref<GameObject>(pool->Spawn(pile));
    DiaoJinBi1 = Ref<GameObject>(pool->Spawn(pile));
    DiaoJinBi2 = Ref<GameObject>(pool->Spawn(pile));
    ShowJinBi(false);
}

void KUI_CompoundPanel::ExpressAnim() {
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    if (board == nullptr || !board->Root_express) return;
    Animator* dropAnim = board->Root_express->GetGameObject()->GetComponent<Animator>();
    // A draw of 2 plays the first clip, any other draw the second.
    PlayState(dropAnim, Random::Range(1, 3) == 2 ? "Btn_expressAnim_1" : "Btn_expressAnim_3");
}
