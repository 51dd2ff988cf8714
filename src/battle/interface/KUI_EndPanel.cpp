/*
 * Runs the results screen from the end of a battle until the player is back home. virtualEnter
 * records the outcome, reports the statistics and lays out victory or defeat; victories lead to a
 * common reward or to chests opened with keys. A reward is paid by a plain button or by a rewarded
 * video, with isGetAward letting one payment through per showing. EndBack leaves the screen once,
 * guarded by isEnd. Delayed steps and video callbacks compare screenSerial_, so work begun in an
 * earlier showing does not act on a later one.
 */
#include "battle/interface/KUI_EndPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "data/BattleConfig.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/FpsManager.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_Coins.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "services/ATManager.h"
#include "services/AnalyzeManager.h"
#include "services/InsertVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "KUI_EndPanel";
constexpr const char* kAtlas = "multi/normalaltas";
// Seconds between a payment and the way home.
constexpr float kLeaveDelay = 0.8f;

// The widgets of the key chests, always shown or hidden together.
constexpr std::array kKeyChestWidgets{"SucceedBox/BoxList", "SucceedBox/Btn_Key", "SucceedBox/Btn_Normal",
                                      "SucceedBox/Key"};
constexpr const char* kCoin = "SucceedBox/RewardCommon/RewardCommonCoin";
constexpr const char* kDiamond = "SucceedBox/RewardCommon/RewardCommonDiamond";
// Its visibility also carries a decision: UpdatFailedHint shows or hides it and EndBack reads that
// state to choose the destination.
constexpr const char* kFillback = "Failed/Btn_Retun/Fillback";
constexpr const char* kFailedBtn = "Failed/Btn_Retun/bianqiang";

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

bool Won() {
    return ModeLogicManager::m_Instance()->gameResult == ModeLogicManager::GameResult::Success;
}

// Gives the world origin when there is no camera, so a sound still has a position to play at.
Vector3 MainCameraPos() {
    const CameraAnimatior* camera = CameraAnimatior::Instance();
    return camera != nullptr && camera->MainCameraObj ? camera->MainCameraObj->GetTransform()->Position()
                                                      : Vector3::Zero();
}

void PlaySound(const char* name, bool is3d, float volume) {
    GameModeManager::m_Instance()->PlayAudio(name, MainCameraPos(), is3d, false, volume);
}

void GaEvent(const std::string& name) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent(name);
}

void Task(TaskType type, int32_t count) {
    TaskManager::m_Instance()->UpdateTask(type, count);
}

KUI_MainInterfaceBtn* TopBar() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
}

}  // namespace

KUI_EndPanel* KUI_EndPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_EndPanel>(kPanel);
}

// The serial is captured when the step is scheduled and compared when it is due. If the panel was
// reopened in between, virtualEnter has raised the serial and the step is dropped.
template <class Step>
void KUI_EndPanel::OnThisScreen(float seconds, Step step) {
    const int32_t serial = screenSerial_;
    Later(*this, seconds, [serial, step = std::move(step)](KUI_EndPanel& panel) {
        if (panel.screenSerial_ == serial) step(panel);
    });
}

// ---- Binding

void KUI_EndPanel::Init() {
    const PanelWidgets widgets(kPanel, Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    // Every button goes through this wrapper, so a click while the panel is locked is logged and
    // ignored. The handler is captured by value because the click callback outlives this
    // function's locals.
    const auto bind = [&](const char* path, auto handler) {
        widgets.OnClick(
            path,
            [this, handler] {
                if (CheckIsLock()) {
                    Log::Info("isLock......");
                    return;
                }
                handler();
            },
            buttons_);
    };
    bind("Failed/Btn_Normal", [this] { OnClickNormalBtn(); });
    bind(kFailedBtn, [this] { EndBack(true); });
    bind(kFillback, [this] { EndBack(true); });
    // This button and Btn_Normal lead to the same step; which of them is visible depends on
    // whether a key video can still be offered.
    bind("SucceedBox/Btn_Get", [this] {
        PlayBtnSound();
        OnClickSucceedNormalBtn();
    });
    bind("SucceedBox/Btn_Normal", [this] {
        PlayBtnSound();
        OnClickSucceedNormalBtn();
    });
    bind("SucceedBox/Btn_Key", [this] {
        PlayBtnSound();
        OnClickVideoKeyBtn();
    });
    bind("DoubleAward/Btn_Video", [this] {
        PlayBtnSound();
        OnClickVideoDoubleBtn();
    });
    bind("DoubleAward/Btn_Close", [this] {
        // The payment latch is taken here because OnClickDoubleNormalBtn does not test it. A
        // second click, or one after a paid double video, ends at this check.
        if (isGetAward) return;
        isGetAward = true;
        PlayBtnSound();
        OnClickDoubleNormalBtn();
    });
    bind("SucceedBox/RewardCommon/BtnCloseCommon", [this] {
        PlayBtnSound();
        BtnReward();
    });
    bind("SucceedBox/RewardCommon/BtnVideoCommon", [this] {
        PlayBtnSound();
        OnClickVideoDouble();
    });
    // Emptied first so that binding again does not list the chests twice.
    mEndBoxItemList.clear();
    if (GameObject* list = widgets.Child(kBoxList)) {
        for (EndBoxItem* item : list->GetComponentsInChildren<EndBoxItem>(true)) {
            // The size before the append is the chest's index: 0, 1, 2 and on. ClickBoxItem and
            // the idle animation list use the same numbers, so the order must stay that of the
            // list.
            item->Init(static_cast<int32_t>(mEndBoxItemList.size()));
            mEndBoxItemList.emplace_back(item);
        }
    }
    // A mismatch is logged and the screen goes on with the chests it found.
    if (mEndBoxItemList.size() != static_cast<size_t>(GameManager::m_Instance()->BoxNumber))
        Log::Warning("KUI_EndPanel: " + std::to_string(mEndBoxItemList.size()) + " chests under '" +
                     kBoxList + "' for " + std::to_string(GameManager::m_Instance()->BoxNumber) +
                     " chest contents");
    // The common gem reward has one size for the whole run.
    mEndBoxAddDiamondCount = Random::Range(3, 6);
    UIBase::Init();
}

// ---- Opening

int32_t KUI_EndPanel::mEndBaseCoinCount() {
    if (!Won()) return 0;
    const std::string coins = UIStringCounter::m_Instance()->EndCoin(PlayerDate::mPlayLevel);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(coins.data(), coins.data() + coins.size(), value);
    if (error != std::errc() || end != coins.data() + coins.size()) {
        Log::Warning("KUI_EndPanel: the end coins '" + coins + "' of level " +
                     std::to_string(PlayerDate::mPlayLevel) + " are not a 32-bit number; 0 paid");
        return 0;
    }
    return value;
}

void KUI_EndPanel::UpdateEndAwardCoin() {
    mEndAwardCoin = std::to_string(mEndBaseCoinCount());
}

void KUI_EndPanel::virtualEnter(const ParamArray& paras) {
    // Done before anything else, so that delayed steps of the previous showing fail their serial
    // check and its pending video is let go before this showing sets up its own state.
    ++screenSerial_;
    videoTicket_.Drop();
    pendingSession_.clear();
    isPlayBoxAnim = false;
    // The results run at normal speed whatever time scale the battle ended with.
    Time::SetTimeScale(1.0f);
    const KUI_GamePanel* hud = KUI_GamePanel::Current();
    mGameTime = hud != nullptr ? static_cast<int32_t>(hud->mGameTime) : 0;
    if (SDKManager* sdk = SDKManager::Instance()) sdk->EndGameVideoName();
    PlayerDate::EventValue_EndGame(mGameTime);
    const int32_t level = PlayerDate::mPlayLevel;
    const EnemyAttacked* director = EnemyAttacked::m_Instance();
    // Leaves out levels 1 to 3, multiples of ten and levels ending in one of the director's two
    // digits. With digits 4 and 7, levels 14, 17 and 20 are skipped and level 15 is recorded.
    if (level > 3 && level % 10 != 0 && level % 10 != director->rangNumOne &&
        level % 10 != director->rangNumTwo)
        LevelIncreNumManager::m_Instance()->LastGameTime(mGameTime);
    PlayerDate::ChangePlayGameCount(true);
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    TaskManager* tasks = TaskManager::m_Instance();
    Task(TaskType::eOnceGameCreateArmy, tasks->mGameCreateArmyCount);
    Task(TaskType::ekillMonster, battle->mCurMode != nullptr ? battle->mCurMode->monterDeadNum : 0);
    Task(TaskType::eHarm, battle->harmEnd);
    // Must come before the texts below, which show mEndAwardCoin.
    UpdateEndAwardCoin();
    // Both latches are reset for each showing; left true, they would block payment and leaving.
    isEnd = false;
    isGetAward = false;
    const std::string coins = CoinUnit::UnitConversion(mEndAwardCoin, true);
    SetText("Failed/Btn_Normal/CoinCount", coins);
    SetText("Txt_Goid/harm", coins);
    const std::string time = Global::FormatIntToStringDate(mGameTime);
    SetText("SucceedBox/Txt_Time/Time", time);
    SetText("Txt_Time/Time", time);
    SetText("Txt_Harm/harm", std::to_string(battle->harmEnd));
    SetText("SucceedBox/Txt_Harm/harm", std::to_string(battle->harmEnd));
    PlayerDate::ChangePlayGameTotalTime(mGameTime);
    UIBase::OnEnter(paras);
    Animator* anim = Resource() != nullptr ? Resource()->GetComponent<Animator>() : nullptr;
    // Later steps such as EndBack and OnExit read this copy of the outcome and do not ask the
    // battle manager again.
    isSucceed = Won();
    if (isSucceed) {
        PlaySound("soure_shengli", false, 0.5f);
        if (anim != nullptr) anim->Play(kSucceedState, 0, 0.0f);
        ShowCommon();
        SetSprite("SucceedBox/zi", Chinese() ? "shenglisp" : "shengli_victorysp");
    } else {
        if (anim != nullptr) anim->Play(kFailedState, 0, 0.0f);
        PlayerDate::SaveCheckMonsterLevelByFailedGameDate(true);
        SetSprite("Failed/zi", Chinese() ? "shibaisp" : "shibai_Defeatsp");
        // Uses the same level limit as EndBack: below it a defeat leads home, so the button does
        // not promise the upgrade view.
        SetText("Failed/Btn_Retun/bianqiang/txt",
                level < PlayerDate::mUnLockSignInLevel ? "返回战场" : "我要变强");
    }
    // The result's own parts, also when the animation is frozen or missing.
    Show("SucceedBox", isSucceed);
    Show("Txt_Time", !isSucceed);
    Show("Txt_Harm", !isSucceed);
    Show("Txt_Goid", !isSucceed);
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    if (KUI_MainInterfaceBtn* bar = TopBar()) bar->IsShowTopHideBottom();
    Task(TaskType::eContinueWinGame, isSucceed ? 1 : -1);
    Show("Failed", !isSucceed);
    if (!isSucceed) UpdatFailedHint();
    const int32_t serial = screenSerial_;
    const Ref<GameObject> root(Resource());
    // The wait is counted in frames. HidePanelAnim uses Resource() without a null check, so the
    // root reference is tested here along with the serial.
    CoroutineHelper::Instance()->DelayRunByFrame(150, [serial, root] {
        KUI_EndPanel* panel = Current();
        if (root && panel != nullptr && panel->screenSerial_ == serial) panel->HidePanelAnim();
    });
    GaEvent("Enter_EndPanel");
    if (isSucceed) {
        Task(TaskType::eGameTimeLessOneMinute, mGameTime);
    } else {
        PlayerDate::ChangeUIShowFailedCount();
    }
    GrowIn("Failed/Btn_Normal", 0.5f, 1.0f);
    Show("DoubleAward", false);
    // Runs for each victory in this mode, also when ShowCommon has just hidden the chest widgets.
    if (battle->CurModeType == ModeType::nomalType && isSucceed) OnEnterBoxItem();
    // Zero seconds sets the scale at once, so these buttons start invisible and grow in later.
    for (const char* button : {"SucceedBox/Btn_Normal", "SucceedBox/Btn_Key", "SucceedBox/Btn_Get"})
        ScaleTo(button, 0.0f, 0.0f);
    if (TutorialManager* tutorial = TutorialManager::m_Instance();
        tutorial->isTutorial && tutorial->mCurtTutorialStep == 7) {
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep7();
    }
    Log::Info(std::string("results: ") + (isSucceed ? "victory" : "defeat") + " after " +
              std::to_string(mGameTime) + " s, " + std::to_string(battle->harmEnd) + " damage, " +
              mEndAwardCoin + " base coins");
}

// Switching the animator off stops it from driving the widgets, so later changes of visibility and
// scale hold. During leaving it is left on.
void KUI_EndPanel::HidePanelAnim() {
    if (isEnd) return;
    if (Animator* anim = Resource()->GetComponent<Animator>()) anim->SetEnabled(false);
}

void KUI_EndPanel::Run(float SecTime) {
    UpdatePlayBoxAnim(SecTime);
}

void KUI_EndPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    // A player who has watched a rewarded video is spared the interstitial.
    if (!InterstitialDue(isSucceed, PlayerDate::mPlayLevel,
                         ATManager::m_Instance()->HasPlayedRewardedVideoAd))
        return;
    InsertVideo interstitial("结算页面", isSucceed ? "胜利结算" : "失败结算");
    interstitial.Play();
}

// The limit is lower after a victory: on level 4 a victory brings an interstitial and a defeat
// does not.
bool KUI_EndPanel::InterstitialDue(bool won, int32_t playLevel, bool playedRewardedVideo) {
    if (playedRewardedVideo) return false;
    return won ? playLevel >= 3 : playLevel >= 5;
}

// ---- Defeat

double KUI_EndPanel::FailedHintThreshold(float levelValue) {
    return std::nearbyint(static_cast<double>(levelValue * 0.8f));
}

void KUI_EndPanel::UpdatFailedHint() {
    BattleConfig* config = BattleConfig::Instance();
    const double threshold = FailedHintThreshold(config != nullptr ? config->GetLevel() : 0.0f);
    // One value below the threshold is enough. With a threshold of 8, a minimum level of 7 counts
    // as weak even if playjianTaLevel is 20. Without a config the threshold is 0.
    const bool weak = NewCompositeManager::m_Instance()->GetMinLevel() < threshold ||
                      PlayerDate::playjianTaLevel < threshold;
    if (weak) {
        SetText("Failed/Text", Chinese() ? "敌方战力太强，快去提升等级！" : "Upgrade and get stronger！");
    } else {
        SetText("Failed/Text",
                Chinese() ? "要合理利用兵种的克制才行哦！" : "Arm's restraint is the key to success！");
    }
    // Exactly one of the two return buttons is shown, because the flags are opposites.
    Show(kFillback, !weak);
    Show(kFailedBtn, weak);
}

void KUI_EndPanel::OnClickNormalBtn() {
    if (isGetAward) return;
    isGetAward = true;
    PlayBtnSound();
    // Leaving starts first and the coins follow in the same call. EndBack does not touch
    // isGetAward or mEndAwardCoin, so the amount is still the one shown.
    EndBack(false);
    const Vector3 from = WidgetPosition(isSucceed ? "SucceedBox/Btn_Normal" : "Failed/Btn_Normal/CoinCount");
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->PlayCoinFly(mEndAwardCoin, from, false);
    PlayerDate::ChangeCoinCount(mEndAwardCoin, true, true, true);
    GaEvent("End_Coin");
}

// ---- Leaving

void KUI_EndPanel::EndBack(bool isJumpAnim) {
    if (isEnd) return;
    isEnd = true;
    videoTicket_.Drop();
    pendingSession_.clear();
    SceneModeManager::m_Instance()->ChangeHallScene(KUI_InterimPanel::LevelSceneSet());
    StartCreateOre::m_Instance()->ClearCreateOre();
    EnemyAttacked::m_Instance()->ClearCallMethond();
    if (FpsManager* fps = FpsManager::Instance()) fps->StopFPSTest();
    // Where the defeat leads: the upgrade view from level 4 when the hint says the army is too weak.
    const bool won = isSucceed;
    // A victory or a low level leads home. Otherwise the fill-back button decides: showing or
    // missing means home, hidden means the upgrade view. This must be read before the next line
    // hides that button.
    const bool home = won || PlayerDate::mPlayLevel < PlayerDate::mUnLockSignInLevel ||
                      Widget(kFillback) == nullptr || Widget(kFillback)->ActiveSelf();
    if (!won && home) Show(kFillback, false);
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The callback takes the outcome and destination by value. It closes the battle HUD, resets
    // the camera and opens the home panel before asking for it, since HomePanel and
    // OnClickBtn_Intensify need that panel to exist.
    panels->CloseUI(kPanel, isJumpAnim, false,
                    [won, home] {
                        ABUIManagerDepend* ui = ABUIManagerDepend::m_Instance();
                        ui->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
                        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
                        ui->OpenUI("KUI_CompoundPanel", true,
                                   [] {
                                       if (KUI_CompoundPanel* compound = KUI_CompoundPanel::Current())
                                           compound->PanelAnimEnd();
                                   },
                                   1.0f, true, {"true", "true"});
                        KUI_CompoundPanel* compound = KUI_CompoundPanel::Current();
                        if (compound == nullptr) return;
                        if (home) {
                            compound->HomePanel(won);
                            return;
                        }
                        if (KUI_MainInterfaceBtn* bar = TopBar()) bar->IsShowBottom(true);
                        compound->OnClickBtn_Intensify();
                    },
                    1.0f, {});
    ModeLogicManager::m_Instance()->ExitGame();
    NewCompositeManager::m_Instance()->isPauseCompound(true);
    // Waits a second so the parts are not switched at the very moment the panel starts to close.
    Later(*this, 1.0f, [](KUI_EndPanel& panel) { panel.WinLosePanelSwitch(); });
    Log::Info("results: back " + std::string(home ? "home" : "to the upgrade view") + " on level " +
              std::to_string(PlayerDate::mPlayLevel));
}

// Puts the panel back into its victory layout. The same five parts are set again by virtualEnter
// for the next result.
void KUI_EndPanel::WinLosePanelSwitch() {
    Show("SucceedBox", true);
    Show("Failed", false);
    Show("Txt_Time", false);
    Show("Txt_Harm", false);
    Show("Txt_Goid", false);
}

// ---- Videos

void KUI_EndPanel::RequestVideo(EndBoxType reward, const RewardContext& context) {
    if (isEnd) return;
    mEndBoxType = reward;
    RewardedVideo video(RewardedVideo::RewardedPlacement(), context);
    const std::string session = video.SessionId();
    const int32_t serial = screenSerial_;
    // The ticket is held before AdsClick, so a reward reported during that call already finds it.
    // Its condition requires the same showing, a panel that is not leaving and one that is active.
    videoTicket_.Hold(session, [serial] {
        const KUI_EndPanel* panel = Current();
        return panel != nullptr && panel->screenSerial_ == serial && !panel->isEnd &&
               ABUIManagerDepend::m_Instance()->CheckIsActive(kPanel);
    });
    pendingSession_ = session;
    // Captures the session id and looks the panel up again when the reward arrives, because the
    // panel may be gone by then.
    video.onRewarded = [session] {
        if (KUI_EndPanel* panel = Current()) {
            panel->VideoSucceed(session);
        } else {
            Log::Warning("KUI_EndPanel: reward " + session + " arrived without a results screen; dropped");
        }
    };
    // If the video does not start, the request is undone.
    if (!video.AdsClick()) {
        videoTicket_.Drop();
        pendingSession_.clear();
    }
}

// The ticket must accept the session before anything is paid. The coin and gem rewards then take
// the isGetAward latch, so a video and a plain button cannot both pay. Refilling keys leaves the
// latch open, since the chest coins are still to be collected.
void KUI_EndPanel::VideoSucceed(const std::string& sessionId) {
    if (!videoTicket_.Accept(sessionId)) return;
    pendingSession_.clear();
    switch (mEndBoxType) {
        case EndBoxType::eKey:
            ResetKeyMaxCount();
            GaEvent("End_AddKey");
            return;
        case EndBoxType::eDouble:
            if (isGetAward) return;
            isGetAward = true;
            EndBoxDouble();
            return;
        case EndBoxType::eDoubleCommonCoin:
            if (isGetAward) return;
            isGetAward = true;
            DoubleCoin();
            return;
        case EndBoxType::eDoubleCommonDiamond:
            if (isGetAward) return;
            isGetAward = true;
            DoubleDiamond();
            return;
        default:
            Log::Warning("KUI_EndPanel: a video reward with no reward pending; nothing paid");
            return;
    }
}

// ---- The common reward

void KUI_EndPanel::ShowCommon() {
    const int32_t level = PlayerDate::mPlayLevel;
    // Levels 1, 6, 11 and so on, plus the skin unlock level, show the key chests; the others show
    // the common reward.
    if ((level - 1) % 5 == 0 || level == PlayerDate::mUnLockSkinLevel) {
        Show("SucceedBox/RewardCommon", false);
        for (const char* widget : kKeyChestWidgets)
            Show(widget, true);
        if (Animator* anim = Resource()->GetComponent<Animator>()) anim->Play(kSucceedState, 0, 0.0f);
        return;
    }
    for (const char* widget : kKeyChestWidgets)
        Show(widget, false);
    // A draw from 0 to 100 with the limit at 20 gives coins about four times in five and gems
    // otherwise. The choice is kept in IsRewardCoin, so the display, the payment and the video
    // offer agree.
    IsRewardCoin = Random::Range(0.0f, 100.0f) >= 20.0f;
    Show("SucceedBox/RewardCommon", true);
    GrowIn("SucceedBox/RewardCommon/BtnCloseCommon", 0.2f, 1.0f);
    UpdatRewardCommon();
}

void KUI_EndPanel::UpdatRewardCommon() {
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    Show(kDiamond, !IsRewardCoin);
    Show(kCoin, IsRewardCoin);
    if (IsRewardCoin) {
        SetText(std::string(kCoin) + "/RewardCommonCoinTxt",
                "+" + CoinUnit::UnitConversion(mEndAwardCoin, true));
        // OnClickVideoDouble passes the same texts and amount when the offer is taken, so change
        // both places together.
        analytics->AdsExposure("非钥匙关结算奖励", "金币奖励", "货币", "金币2倍",
                               CoinUnit::GetStringMultiply(mEndAwardCoin, "2"));
    } else {
        SetText(std::string(kDiamond) + "/RewardCommonDiamondTxt",
                "+" + std::to_string(mEndBoxAddDiamondCount));
        analytics->AdsExposure("非钥匙关结算奖励", "钻石奖励", "货币", "钻石2倍",
                               std::to_string(mEndBoxAddDiamondCount * 2));
    }
    SetSprite(kCoin, Chinese() ? "huodesp" : "huode _yingsp");
    SetSprite(kDiamond, Chinese() ? "huodesp" : "huode _yingsp");
}

// Below level 5 the battle HUD shows the flight and the coins are credited here. From level 5 the
// amount is handed to the home panel's PlayCoinFly and nothing is credited here, unless that panel
// is missing.
void KUI_EndPanel::FlyRewardCoins(const std::string& amount, const std::string& from) {
    const Vector3 start = WidgetPosition(from);
    if (PlayerDate::mPlayLevel < 5) {
        if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->PlayCoinFly(amount, start, false);
        PlayerDate::ChangeCoinCount(amount, true, true, true);
        return;
    }
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        home->PlayCoinFly(
            amount, start, [] {}, false);
    } else {
        PlayerDate::ChangeCoinCount(amount, true, false, true);
    }
}

// The latch is taken before paying, so a double click pays once. The way home begins kLeaveDelay
// seconds later, which leaves time to see the flight.
void KUI_EndPanel::BtnReward() {
    if (isGetAward) return;
    isGetAward = true;
    PlaySound("soure_daliangjinbi", true, 1.0f);
    if (IsRewardCoin) {
        FlyRewardCoins(mEndAwardCoin, kCoin);
    } else {
        FlyDiamondAnim();
        PlayerDate::ChangeDiamondCount(std::to_string(mEndBoxAddDiamondCount), true);
    }
    OnThisScreen(kLeaveDelay, [](KUI_EndPanel& panel) { panel.EndBack(false); });
}

// Does not take the latch: if the video brings no reward, the plain reward can still be collected.
void KUI_EndPanel::OnClickVideoDouble() {
    if (IsRewardCoin) {
        RequestVideo(EndBoxType::eDoubleCommonCoin, {"非钥匙关结算奖励", "金币奖励", "货币", "金币2倍",
                                                     CoinUnit::GetStringMultiply(mEndAwardCoin, "2")});
    } else {
        RequestVideo(EndBoxType::eDoubleCommonDiamond, {"非钥匙关结算奖励", "钻石奖励", "货币", "钻石2倍",
                                                        std::to_string(mEndBoxAddDiamondCount * 2)});
    }
}

// Pays the doubled amount in one go. The plain amount is not paid as well, because VideoSucceed
// has already taken the latch that BtnReward tests.
void KUI_EndPanel::DoubleCoin() {
    PlaySound("soure_daliangjinbi", true, 1.0f);
    FlyRewardCoins(CoinUnit::GetStringMultiply(mEndAwardCoin, "2"), kCoin);
    OnThisScreen(kLeaveDelay, [](KUI_EndPanel& panel) { panel.EndBack(false); });
}

void KUI_EndPanel::DoubleDiamond() {
    PlaySound("soure_daliangjinbi", true, 1.0f);
    FlyDiamondAnim();
    // The full doubled count is credited here: a base of 4 gems gives 8.
    PlayerDate::ChangeDiamondCount(std::to_string(mEndBoxAddDiamondCount * 2), true);
    OnThisScreen(kLeaveDelay, [](KUI_EndPanel& panel) { panel.EndBack(false); });
}

// Shows the flight without the real amount; its callers change the gem count themselves.
void KUI_EndPanel::FlyDiamondAnim() {
    // Every gem fly is the overlay's ticket-kind burst, from the world origin into the top bar's gem icon.
    PlaySound("soure_daliangjinbi", false, 1.0f);
    const KUI_MainInterfaceBtn* bar = TopBar();
    const Vector3 to = bar != nullptr ? bar->GetFlyDiamondEndPos() : Vector3::Zero();
    KUI_Coins::Current()->StartFlyTicket("0", Vector3::Zero(), to, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.8f,
                                         {}, {});
}

// ---- The key chests

void KUI_EndPanel::OnEnterBoxItem() {
    IsShowVideoTutorial = false;
    isPlayBoxAnim = true;
    mEndBoxItemaAnimIdList.clear();
    mCurClickVideoKeyCount = 0;
    mEndBoxType = EndBoxType::eNone;
    mCurClickTutorialCount = 0;
    // The skin content is asked for on the unlock level, and just while that skin is still locked.
    const bool skin = PlayerDate::mPlayLevel == PlayerDate::mUnLockSkinLevel &&
                      SkinManager::m_Instance()->GetSkinItemState(0, 1) != SkinManager::eUnLock;
    // The contents are prepared before each chest's OnEnter runs. The guide check comes after the
    // keys are refilled, because it needs a key count above zero.
    GameManager::m_Instance()->InfoBoxList(skin ? ::EndBoxType::Skin : ::EndBoxType::None);
    ResetKeyMaxCount();
    for (const Ref<EndBoxItem>& item : mEndBoxItemList)
        if (item) item->OnEnter();
    CheckEndBoxTutorial();
    StartPlayBoxAnim();
}

// Serves both the start of the chests and the refill after a key video. Below
// mShowVideoTutorialLevel it also points at the next unopened chest.
void KUI_EndPanel::ResetKeyMaxCount() {
    if (PlayerDate::mPlayLevel < mShowVideoTutorialLevel) {
        IsShowVideoTutorial = true;
        UpdateShowEndBoxTutorial();
    }
    mCurKeyCount = mMaxKeyCount;
    ShowEndBoxBtnShow(false);
    UpdateEndBoxKeyShow();
    // The button may still be waiting in its one-second delay. Without the pause it would grow
    // back after being scaled to zero.
    Anim_Btn_Succeed_Normal.Pause();
    ScaleTo("SucceedBox/Btn_Normal", 0.0f, 0.1f);
    ScaleTo("SucceedBox/Btn_Get", 0.0f, 0.1f);
}

void KUI_EndPanel::UpdateEndBoxKeyShow() {
    for (int32_t k = 0; k < 3; ++k)
        SetSprite("SucceedBox/Key/Item" + std::to_string(k),
                  mCurKeyCount > k ? "end_boxkeysp" : "end_unboxkeysp");
}

// Spends one key on a chest and tells the caller whether there was one to spend; with no keys left
// nothing changes.
bool KUI_EndPanel::ClickBoxItem(int32_t mId) {
    if (mCurKeyCount <= 0) return false;
    HideAllTutorialTips();
    --mCurKeyCount;
    UpdateEndBoxKeyShow();
    if (mCurKeyCount <= 0) {
        // The buttons are chosen before the counter is raised, so the first time the keys run out
        // it still reads 0. With a maximum of 2, the video is offered the first two times and
        // Btn_Get appears the third time.
        ShowEndBoxBtnShow(true);
        ++mCurClickVideoKeyCount;
    }
    if (isEndBoxTutorial) UpdateEndBoxTutorial();
    // An opened chest leaves the idle animation list.
    std::erase(mEndBoxItemaAnimIdList, mId);
    return true;
}

void KUI_EndPanel::ShowEndBoxBtnShow(bool isShow) {
    GameObject* key = Widget("SucceedBox/Btn_Key");
    Animator* keyAnim = key != nullptr ? key->GetComponent<Animator>() : nullptr;
    // The animator is stopped because it could work against the scale tweens on the same button;
    // it starts again once the button has grown to full size.
    if (keyAnim != nullptr) keyAnim->SetEnabled(false);
    if (!isShow) {
        for (const char* button : {"SucceedBox/Btn_Key", "SucceedBox/Btn_Normal", "SucceedBox/Btn_Get"})
            ScaleTo(button, 0.0f, 0.11f);
        return;
    }
    ScaleTo("SucceedBox/Btn_Normal", 0.0f, 0.0f);
    ScaleTo("SucceedBox/Btn_Key", 0.0f, 0.0f);
    if (mCurClickVideoKeyCount < mMaxClickVideoKeyCount) {
        AnalyzeManager::m_Instance()->AdsExposure("钥匙结算", "钥匙奖励", "钥匙", "钥匙", "3");
        // A checked reference is captured because the button can be destroyed before the tween
        // completes.
        const Ref<Animator> anim(keyAnim);
        ScaleTo("SucceedBox/Btn_Key", 1.0f, 0.15f).OnComplete([anim] {
            if (anim) anim->SetEnabled(true);
        });
        // The plain button appears a second after the video button. The handle is kept so that
        // ResetKeyMaxCount can pause it.
        Anim_Btn_Succeed_Normal = ScaleTo("SucceedBox/Btn_Normal", 1.0f, 0.12f).SetDelay(1.0f);
        return;
    }
    ScaleTo("SucceedBox/Btn_Get", 1.0f, 0.15f);
}

void KUI_EndPanel::OnClickVideoKeyBtn() {
    RequestVideo(EndBoxType::eKey, {"钥匙结算", "钥匙奖励", "钥匙", "钥匙", "3"});
}

// Pays nothing yet: it adds up the opened coins and opens the double-or-plain choice. The total in
// mLotterCoinCount is what OnClickVideoDoubleBtn and FlyCoins use afterwards, so this step has to
// come first.
void KUI_EndPanel::OnClickSucceedNormalBtn() {
    GameManager* game = GameManager::m_Instance();
    game->ClearIsShowCoins();
    mLotterCoinCount = game->GetAllCoins();
    SetText("DoubleAward/Double/double_txt",
            "+" + CoinUnit::UnitConversion(std::to_string(mLotterCoinCount), true));
    Show("DoubleAward", true);
    GrowIn("DoubleAward/Btn_Close", 0.2f, 1.0f);
    AnalyzeManager::m_Instance()->AdsExposure("钥匙关金币结算", "双倍金币", "货币", "金币2倍",
                                              std::to_string(mLotterCoinCount * 2));
}

void KUI_EndPanel::OnClickDoubleNormalBtn() {
    // A double video still pending pays nothing now, and the plain payment flies the plain coins.
    mEndBoxType = EndBoxType::eNone;
    videoTicket_.Drop();
    pendingSession_.clear();
    GameManager::m_Instance()->allCallBeak();
    OnThisScreen(kLeaveDelay, [](KUI_EndPanel& panel) { panel.EndBack(false); });
}

void KUI_EndPanel::OnClickVideoDoubleBtn() {
    if (isGetAward) return;
    RequestVideo(EndBoxType::eDouble,
                 {"钥匙关金币结算", "双倍金币", "货币", "金币2倍", std::to_string(mLotterCoinCount * 2)});
}

// mEndBoxType is still eDouble at this point, which is how FlyCoins knows to double the amount.
void KUI_EndPanel::EndBoxDouble() {
    GameManager::m_Instance()->allvideoCallBeak();
    OnThisScreen(kLeaveDelay, [](KUI_EndPanel& panel) { panel.EndBack(false); });
    GaEvent("End_DoubleBoxAward");
}

// For 500 chest coins the flight carries 1000 after a double video and 500 otherwise. The home
// panel is given the amount when it exists; without it the coins are credited directly.
void KUI_EndPanel::FlyCoins() {
    const int64_t amount = mEndBoxType == EndBoxType::eDouble ? mLotterCoinCount * 2 : mLotterCoinCount;
    const std::string coins = std::to_string(amount);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        home->PlayCoinFly(
            coins, WidgetPosition(kCoin), [] {}, false);
    } else {
        PlayerDate::ChangeCoinCount(coins, true, false, true);
    }
}

// ---- Idle animation and the guide pointer

void KUI_EndPanel::UpdatePlayBoxAnim(float SecTime) {
    if (!isPlayBoxAnim) return;
    mCurPlayAnimTime += SecTime;
    if (mCurPlayAnimTime >= mPlayAnimTime) PlayBoxAnimShow();
}

// Puts all chests back into the idle list and animates one at once, without waiting for the first
// interval.
void KUI_EndPanel::StartPlayBoxAnim() {
    mEndBoxItemaAnimIdList.clear();
    for (size_t i = 0; i < mEndBoxItemList.size(); ++i)
        mEndBoxItemaAnimIdList.push_back(static_cast<int32_t>(i));
    PlayBoxAnimShow();
}

void KUI_EndPanel::PlayBoxAnimShow() {
    mCurPlayAnimTime = 0.0f;
    mPlayAnimTime = Random::Range(1.3f, 1.5f);
    mPlayAnimId = Random::Range(0, static_cast<int32_t>(mEndBoxItemaAnimIdList.size()));
    // Tested before the list is indexed. Once every chest is opened the idle animation stops,
    // until OnEnterBoxItem turns it on again.
    if (mEndBoxItemaAnimIdList.empty()) {
        isPlayBoxAnim = false;
        return;
    }
    const int32_t id = mEndBoxItemaAnimIdList[static_cast<size_t>(mPlayAnimId)];
    if (id < 0 || static_cast<size_t>(id) >= mEndBoxItemList.size()) return;
    EndBoxItem* item = mEndBoxItemList[static_cast<size_t>(id)].Get();
    // A chest already clicked is left still; the next interval makes a new choice.
    if (item != nullptr && !item->isClick) item->PlayBoxAnim(1);
}

void KUI_EndPanel::HideAllTutorialTips() {
    for (const Ref<EndBoxItem>& item : mEndBoxItemList)
        if (item) item->ShowTutorialTips(false);
}

// The first unopened chest gets the pointer and the others lose it. With chest 0 opened, chest 1
// is marked.
void KUI_EndPanel::UpdateShowEndBoxTutorial() {
    bool shown = false;
    for (const Ref<EndBoxItem>& item : mEndBoxItemList) {
        if (!item) continue;
        const bool show = !shown && !item->isClick;
        item->ShowTutorialTips(show);
        shown = shown || show;
    }
}

void KUI_EndPanel::CheckEndBoxTutorial() {
    // Two reasons can show the pointer. The first also sets isEndBoxTutorial, so the next chest
    // click is counted towards the tutorial limit; the video reason leaves the count alone.
    if (mCurClickTutorialCount < mMaxKeyCount &&
        PlayerDate::mCurEndBoxTutorialCount < PlayerDate::mMaxEndBoxTutorialCount && mCurKeyCount > 0) {
        isEndBoxTutorial = true;
        UpdateShowEndBoxTutorial();
    } else if (IsShowVideoTutorial && mCurKeyCount > 0) {
        UpdateShowEndBoxTutorial();
    }
}

void KUI_EndPanel::UpdateEndBoxTutorial() {
    ++mCurClickTutorialCount;
    PlayerDate::ChangeEndBoxTutorialCount();
    // Cleared here so that one showing counts one guided click, however many chests are opened.
    isEndBoxTutorial = false;
    HideAllTutorialTips();
}

// ---- Widgets

GameObject* KUI_EndPanel::Widget(const std::string& path) const {
    return PanelWidgets(kPanel, Resource()).Child(path);
}

void KUI_EndPanel::SetText(const std::string& path, const std::string& text) {
    if (Text* label = PanelWidgets(kPanel, Resource()).Get<Text>(path)) label->SetText(text);
}

void KUI_EndPanel::SetSprite(const std::string& path, const std::string& sprite) {
    Image* image = PanelWidgets(kPanel, Resource()).Get<Image>(path);
    if (image == nullptr) return;
    if (auto found = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, sprite)) {
        image->SetSprite(found);
    } else {
        // The image keeps its current sprite when the new one is not found.
        Log::Warning(std::string("KUI_EndPanel: missing sprite '") + sprite + "' for '" + path + "'");
    }
}

void KUI_EndPanel::Show(const std::string& path, bool isShow) {
    if (GameObject* go = Widget(path)) go->SetActive(isShow);
}

TweenHandle KUI_EndPanel::ScaleTo(const std::string& path, float scale, float seconds) {
    GameObject* go = Widget(path);
    if (go == nullptr) return {};
    // With no duration the scale is written directly and the returned handle is empty, as it is
    // for a missing widget.
    if (seconds <= 0.0f) {
        go->GetTransform()->SetLocalScale(Vector3{scale, scale, scale});
        return {};
    }
    return Tweens::LocalScale(go->GetTransform(), scale, seconds);
}

TweenHandle KUI_EndPanel::GrowIn(const std::string& path, float seconds, float delay) {
    // Set to zero right away, so the widget stays invisible during the delay before it grows.
    ScaleTo(path, 0.0f, 0.0f);
    GameObject* go = Widget(path);
    if (go == nullptr) return {};
    return Tweens::LocalScale(go->GetTransform(), 1.0f, seconds).SetEase(Ease::OutBack).SetDelay(delay);
}

// A missing widget gives the world origin, so a coin flight still has a start point.
Vector3 KUI_EndPanel::WidgetPosition(const std::string& path) const {
    const GameObject* go = Widget(path);
    return go != nullptr ? go->GetTransform()->Position() : Vector3::Zero();
}
