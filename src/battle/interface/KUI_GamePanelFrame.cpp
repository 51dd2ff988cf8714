// The battle HUD's frame: binding the widgets, the start of a battle, the per-frame work and the
// controls sliding out and in.
#include <chrono>
#include <string>

#include "battle/CameraMove.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Extension.h"
#include "framework/MiddleScrollRect.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Carries a battle's HUD from opening to close. Init binds the buttons once; OnEnter or
// virtualEnter then leads through StartBattle to ReSetGame, which puts widgets, cards and counters
// back to their starting state. HidePanelAnim marks the play phase and starts the countdown, and
// Run does the per-frame work while the fight is on. RoleIconExitAmin and RoleIconEnterAmin slide
// the controls out and in, so a reset has to place them again by hand. battleSerial_ tells one
// battle's delayed calls from the next one's.
constexpr const char* kTop = "Root_Top/Top";
constexpr const char* kPause = "Root_Top/Top/Btn_Pause";
constexpr const char* kGuard = "CreateList/GameState/Btn_Guard";
constexpr const char* kAttack = "CreateList/GameState/Btn_Attack";
constexpr const char* kFailed = "CreateList/Btn_Failed";
constexpr const char* kCardBg = "CreateList/BG/Bg";
// The banners and tips hidden at every reset.
constexpr std::array kResetHidden{"Hint/Boss",
                                  "Hint/Boss1",
                                  "Hint/Leader",
                                  "Hint/SneakAttack",
                                  "Hint/CallHelp",
                                  "Hint/ModeTypeEnd",
                                  "Hint/AttackTips",
                                  "Hint/AttackBackTips",
                                  "Hint/AttackTowerTips",
                                  "hongkuang",
                                  "TipsNewMonster",
                                  "CreateList/TimeLimitMode",
                                  "Root_Top/Top/DefencePro",
                                  "Root_Top/Top/HpShow"};
// Child names under LevelInfo, used both to list the widgets and to blank their texts at the start
// of a battle.
constexpr std::array kLevelInfo{
    "Army1",      "Army2",      "Army3",      "Monster1Info",      "Monster2Info",      "Monster3Info",
    "ArmySuper1", "ArmySuper2", "ArmySuper3", "MonsterSuper1Info", "MonsterSuper2Info", "MonsterSuper3Info",
    "TowerInfo",  "OtherInfo"};

std::string CardPath(int32_t index) {
    return std::string(KUI_GamePanel::kCardPath) + std::to_string(index);
}

// Tweens from wherever the object stands now to the given place, and brings z to 0. A missing
// object is skipped.
void MoveLocal(GameObject* go, float x, float y, float seconds, Ease ease) {
    if (go == nullptr) return;
    Tweens::LocalPosition(go->GetTransform(), Vector3{x, y, 0.0f}, seconds).SetEase(ease);
}

// Takes y as it is at the time of the call, so a vertical move still running would be cut to that
// height.
void MoveLocalX(GameObject* go, float x, float seconds, Ease ease) {
    if (go == nullptr) return;
    MoveLocal(go, x, go->GetTransform()->LocalPosition().y, seconds, ease);
}

}  // namespace

const std::vector<std::string>& KUI_GamePanel::WidgetPaths() {
    // Built on the first call and then shared, so callers must not expect it to follow later
    // changes.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> all{kPause,
                                     kGuard,
                                     kAttack,
                                     "CreateList/GameState/Btn_Speed",
                                     "Root_Top/Top/Coin",
                                     "Root_Top/Top/Hero/Img_HeroCount",
                                     "Root_Top/Top/Hero/Txt_HeroCount",
                                     "Root_Top/Top/Gold/Img_GoldCount",
                                     "Root_Top/Top/Gold/Txt_GoldCount",
                                     "Root_Top/Top/HpShow/hpBar",
                                     "RootFlyTxt/FlyTxtPrefab",
                                     "RootFlyTxt/FlyTxtPrefab_1",
                                     "RootFlyTxt",
                                     "Root_Top/Top/DefencePro/Progress",
                                     "Root_Top/Top/DefencePro/Play",
                                     "Root_Top/Top/DefencePro/Qizi",
                                     "TipsNewMonster/BG/Icon",
                                     "TipsNewMonster/BG/Text",
                                     kCardBg,
                                     "Root_Top/Top/Coin/CoinBg",
                                     "Root_Top/Top/Coin/CoinCount",
                                     "Root_Top/Top/Coin/CoinBg/eff_light",
                                     "CreateList/TimeLimitMode/ProressTime",
                                     "CreateList/TimeLimitMode/TimeForward",
                                     "CreateList/TimeLimitMode/TimeMiddle",
                                     "CreateList/TimeLimitMode/TimeEnd",
                                     "CreateList/TimeLimitMode/ProressBg/ProressValue",
                                     "LevelInfo",
                                     "CreateList/GameState/Tutorial_Attack",
                                     "CreateList/Tutorial/DragCamera",
                                     "CreateList/Tutorial/DragCamera/welcome",
                                     kFailed,
                                     "CreateList/GameState/Btn_Ad",
                                     "Root_Top/Top/Gold/Info",
                                     "CreateList/GameState/Btn_Skip",
                                     "CreateList/GameState/Btn_Clear",
                                     "FailedHint",
                                     "CreateList/GameState/Btn_Guard/TutorialTips",
                                     "CreateList/GameState/Btn_Attack/TutorialTips",
                                     "Restrain",
                                     "Btn_Home"};
        for (const char* hidden : kResetHidden)
            all.emplace_back(hidden);
        for (const char* info : kLevelInfo)
            all.push_back(std::string("LevelInfo/") + info);
        // Each of the four cards adds its own path and one path per child, such as the card's path
        // with index 2 followed by a slash and the child's name.
        for (int32_t i = 0; i < 4; ++i) {
            all.push_back("Restrain/Content/Icon" + std::to_string(i));
            all.push_back(CardPath(i));
            for (const char* child : GameCreateArmyItem::kChildPaths)
                all.push_back(CardPath(i) + "/" + child);
        }
        return all;
    }();
    return paths;
}

// Scales the shift with how far the rate falls below 1. At 0.821 t is 1 and the result is 46 and
// 30; at 0.9105 t is 0.5 and it is 23 and 15. There is no upper limit, so a still smaller rate
// shifts further. At 1 or more nothing moves.
KUI_GamePanel::LayoutShift KUI_GamePanel::LayoutShiftFor(float scaleRate) {
    if (scaleRate >= 1.0f) return {};
    const float t = (scaleRate - 1.0f) / -0.179f;
    return {46.0f * t, 30.0f * t};
}

// Must run once for a panel: the layout shift is added to the current positions, so a second run
// would move the top and the card area again.
void KUI_GamePanel::Init() {
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    const LayoutShift shift = LayoutShiftFor(Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f));
    if (shift.topDown != 0.0f) {
        if (GameObject* top = widgets.Child(kTop)) {
            Vector3 p = top->GetTransform()->LocalPosition();
            top->GetTransform()->SetLocalPosition(Vector3{p.x, p.y - shift.topDown, p.z});
        }
        if (GameObject* create = widgets.Child("CreateList")) {
            Vector3 p = create->GetTransform()->LocalPosition();
            create->GetTransform()->SetLocalPosition(Vector3{p.x, p.y + shift.createUp, p.z});
        }
    }
    // The results are dropped; the pass only looks up each listed path once at startup.
    for (const std::string& path : WidgetPaths())
        widgets.Child(path);
    mTutorial_Guard = Ref<GameObject>(widgets.Child("CreateList/GameState/Btn_Guard/TutorialTips"));
    mTutorial_Attack = Ref<GameObject>(widgets.Child("CreateList/GameState/Btn_Attack/TutorialTips"));
    Tutorial_Attack = Ref<GameObject>(widgets.Child("CreateList/GameState/Tutorial_Attack"));
    Tutorial_DragCamera = Ref<GameObject>(widgets.Child("CreateList/Tutorial/DragCamera"));
    // Asks CheckIsLock at the moment of the click, not when the button is bound. The handlers copy
    // this lambda, so it remains usable after Init returns.
    const auto locked = [this] {
        if (!CheckIsLock()) return false;
        Log::Info("isLock......");
        return true;
    };
    InitArmyList();
    widgets.OnClick(
        kPause,
        [this, locked] {
            if (!locked()) OnClickPauseBtn();
        },
        buttons_);
    // Guard and attack work as a pair: each hides its own hint, moves the camera its way if there
    // is one, and then changes the stance. A click passes true as the last argument, where
    // ReSetGame passes false.
    widgets.OnClick(
        kGuard,
        [this, locked] {
            if (locked()) return;
            PlayBtnSound();
            HideShowGuard();
            if (CameraMove* camera = CameraMove::Instance()) camera->CloseAttackMoveCamera();
            OnClickChangeArmyState(ArmyStateType::eGuard, true);
        },
        buttons_);
    widgets.OnClick(
        kAttack,
        [this, locked] {
            if (locked()) return;
            PlayBtnSound();
            HideShowAttack();
            if (CameraMove* camera = CameraMove::Instance()) camera->AttackMoveCamera();
            OnClickChangeArmyState(ArmyStateType::eAttack, true);
        },
        buttons_);
    widgets.OnClick(
        "CreateList/GameState/Btn_Speed",
        [this, locked] {
            if (locked()) return;
            PlayBtnSound();
            OnClickSpeedUpBtn();
        },
        buttons_);
    // This button, like skip, clear and home below, acts without asking the lock.
    widgets.OnClick(
        "Root_Top/Top/Coin", [this] { OnClickCoin(); }, buttons_);
    widgets.OnClick(
        kFailed,
        [this, locked] {
            if (!locked()) OnClickFailedBtn();
        },
        buttons_);
    widgets.OnClick(
        "CreateList/GameState/Btn_Ad",
        [this, locked] {
            if (!locked()) OnClickADBtn();
        },
        buttons_);
    widgets.OnClick(
        "Root_Top/Top/Gold/Info",
        [this, locked] {
            if (!locked()) ShowLevelInfo();
        },
        buttons_);
    widgets.OnClick(
        "CreateList/GameState/Btn_Skip", [this] { OnClickSkip(); }, buttons_);
    widgets.OnClick(
        "CreateList/GameState/Btn_Clear", [this] { OnClickClear(); }, buttons_);
    widgets.OnClick(
        "Btn_Home", [this] { BackHome(); }, buttons_);
    // The debug buttons exist only with the debug flag.
    for (const char* debug :
         {"Root_Top/Top/Gold/Info", "CreateList/GameState/Btn_Skip", "CreateList/GameState/Btn_Clear"}) {
        // Set in both directions, so a button left active in the layout is hidden when the flag is
        // off. It is read only here, and a later change of the flag does not show or hide them.
        if (GameObject* button = widgets.Child(debug)) button->SetActive(PlayerDate::mIsShowInfo);
    }
}

void KUI_GamePanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    StartBattle();
}

// The home opens the HUD without its entry animation.
void KUI_GamePanel::virtualEnter(const ParamArray& /*paras*/) {
    StartBattle();
}

// Does what belongs to opening the panel and leaves the rest to ReSetGame. The army level has to
// be set first, because the cards are started with it inside the reset.
void KUI_GamePanel::StartBattle() {
    mCurArmyLevel = SkinManager::m_Instance()->mCurChooseSkin;
    mCurSpeedUp = true;
    // Cleared before the reset so that ResetCounters does not bring back a countdown stopped in
    // the battle before.
    isTimeLimitPause = false;
    // The recruit bar slid out at the end of the last battle; every battle starts with it in place.
    for (int32_t i = 0; i < kArmyKinds; ++i) {
        if (GameObject* card = Widget(CardPath(i))) {
            const Vector3 p = card->GetTransform()->LocalPosition();
            // EnterMoveX is used as the y coordinate here, whatever its name says; the card's x is
            // kept.
            card->GetTransform()->SetLocalPosition(Vector3{p.x, EnterMoveX, 0.0f});
        }
    }
    if (GameObject* bg = Widget(kCardBg)) {
        const Vector3 p = bg->GetTransform()->LocalPosition();
        bg->GetTransform()->SetLocalPosition(Vector3{p.x, 0.0f, 0.0f});
    }
    ReSetGame();
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    for (const char* info : kLevelInfo)
        SetText(std::string("LevelInfo/") + info, "");
    if (GameObject* panel = widgets.Child("LevelInfo")) panel->SetActive(false);
    // Kept equal to the panel's state, since ShowLevelInfo flips this flag without looking at the
    // panel.
    isShowLevelInfo = false;
    UpdateTxt_HeroCount();
    if (auto* bar = ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        bar->ShowVitAnim(false);
}

// The order matters in several places: old delayed calls are cut off first, the listed widgets are
// hidden before the counters may show one again, and the crystal text is written after the
// count-up has been stopped.
void KUI_GamePanel::ReSetGame() {
    Record("ReSetGame");
    mCurSpeedUp = true;
    SuperSoliderTimes = 0;
    // Start time in whole seconds since the epoch; GameOver reports it together with the end time
    // in the same unit.
    mEventStartTime =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    superVideo.Drop();
    ShowStateImg(true);
    if (SDKManager* sdk = SDKManager::Instance()) sdk->LoadInter();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // From here on, delayed calls that remembered the earlier number do nothing.
    ++battleSerial_;
    TaskManager::m_Instance()->mGameCreateArmyCount = 0;
    GameCreateArmyManager::m_Instance()->StartGame();
    OnClickChangeArmyState(ArmyStateType::eGuard, false);
    InitArmyState();
    mCurHeroCount = 0;
    SetText("Root_Top/Top/Hero/Txt_HeroCount", "0/" + std::to_string(PlayerDate::mCurGameHeroCount));
    // Gives the new battle its one revive offer back; EndGame sets this at the first loss and
    // closes the battle at the next.
    IsRelive = false;
    mGameTime = 0.0f;
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    // Comes before ResetCounters, which may switch the time-limit widget on again; in the other
    // order this loop would hide it.
    for (const char* hidden : kResetHidden) {
        if (GameObject* go = widgets.Child(hidden)) go->SetActive(false);
    }
    // Hidden by size, not by switching it off; Run scales it up later.
    if (GameObject* pause = widgets.Child(kPause)) pause->GetTransform()->SetLocalScale(Vector3::Zero());
    // Passes true for a fresh battle, where ReliveGame passes false.
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->StartGame(true, mCurArmyLevel);
    isWaitShowPauseBtn = true;
    isGameing = false;
    mCurShowPauseTime = 0.0f;
    ResetCounters();
    InitGameTutorial();
    battle->mMaxBuffTime = 0.0f;
    battle->mBuffTime = 0.0f;
    battle->mPrepareSpeed = false;
    // Battles start sped up.
    Time::SetTimeScale(mAddSpeed);
    OnEnterUpdateFailedBtn();
    // Level 1 is the tutorial's battle, which shows the stance buttons at its step; a player past the
    // tutorial has them from the start.
    const bool stances = PlayerDate::mPlayLevel != 1 || !TutorialManager::m_Instance()->isTutorial;
    for (const char* path : {kAttack, kGuard}) {
        if (GameObject* button = widgets.Child(path)) {
            button->SetActive(stances);
            const Vector3 p = button->GetTransform()->LocalPosition();
            // RoleIconExitAmin slid these buttons sideways, so x is set back and the height kept.
            button->GetTransform()->SetLocalPosition(Vector3{mEnterStateMoveX, p.y, 0.0f});
        }
    }
    // The last battle's end slid the cards and their background down out of sight; each battle starts
    // with them in place, where sliding them in puts them.
    for (int32_t i = 0; i < kArmyKinds; ++i) {
        if (GameObject* card = widgets.Child(CardPath(i))) {
            const Vector3 p = card->GetTransform()->LocalPosition();
            card->GetTransform()->SetLocalPosition(Vector3{p.x, EnterMoveX, 0.0f});
        }
    }
    if (GameObject* bg = widgets.Child(kCardBg)) {
        const Vector3 p = bg->GetTransform()->LocalPosition();
        bg->GetTransform()->SetLocalPosition(Vector3{p.x, 0.0f, 0.0f});
    }
    SetText("FailedHint", "");
    // The tutorial's guided battles of levels 2 and 3, and the super-soldier moment.
    if (const TutorialManager* tutorial = TutorialManager::m_Instance(); tutorial->isTutorial) {
        KUI_TutorialPanel* guide = KUI_TutorialPanel::Current();
        // At step 6, level 2 takes the first guide and any other level the second.
        if (guide != nullptr && tutorial->mCurtTutorialStep == 6) {
            if (PlayerDate::mPlayLevel == 2) {
                guide->OnEnterStep6_1();
            } else {
                guide->OnEnterStep6_2();
            }
        }
        // Tested apart from the step above, so both can run in the same reset when the level that
        // unlocks the super soldier is reached at step 6.
        if (guide != nullptr && PlayerDate::mPlayLevel == PlayerDate::mUnLockSuper) guide->mOnEnterStep7();
    }
    if (mTutorial_Guard) mTutorial_Guard->SetActive(false);
    if (mTutorial_Attack) mTutorial_Attack->SetActive(false);
    if (GameObject* failed = widgets.Child(kFailed)) {
        const Vector3 p = failed->GetTransform()->LocalPosition();
        failed->GetTransform()->SetLocalPosition(Vector3{mEnterFailedBtnMoveX, p.y, 0.0f});
    }
    // Written without a count-up, so the text does not run from the last battle's amount to the
    // new one.
    UpdateTxt_GoldCount(battle->goldNum, false);
    // Warnings and floating numbers start afresh.
    mIsPlayEff = false;
    if (GameObject* glow = widgets.Child("Root_Top/Top/Coin/CoinBg/eff_light")) glow->SetActive(false);
    HideShowFlyTxt();
    InitRestrain();
    HideArmyCount();
    mCurShowTipsType = MonterArmyType::eArmyMill_4;
}

// Ends the opening phase. The time limit has to be set up before the hint, because the hint's text
// depends on mIsTimeLimit: the time-limit text when it is on, otherwise the level number.
void KUI_GamePanel::HidePanelAnim() {
    if (Animator* anim = GetAnimator()) anim->SetEnabled(false);
    if (MiddleScrollRect::Instance) MiddleScrollRect::Instance->Change(true);
    isGameing = true;
    InitTimeLimitModeShow(true);
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The hint panel is opened only if it is not up yet, and Current is asked afterwards so that a
    // panel just opened is found too.
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowHint(mIsTimeLimit ? KUI_HintPanel::kTimeLimitText : std::to_string(PlayerDate::mPlayLevel),
                       HintAnimType::eLevelStart);
}

void KUI_GamePanel::Run(float SecTime) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // IsEnd is true while the fight runs, the reverse of what it sounds like: EndGame and GameOver
    // set it to false to stop. Nothing below advances then, including the game time.
    if (!battle->IsEnd || !battle->isGaming) return;
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->Update(SecTime);
    mGameTime += SecTime;
    RunCounters(SecTime);
    if (isWaitShowPauseBtn) {
        mCurShowPauseTime += SecTime;
        // The waiting time is the sum of frame times, so it stands still whenever Run returns
        // early.
        if (mCurShowPauseTime >= mMaxShowPauseTime) {
            isWaitShowPauseBtn = false;
            // On levels 1 to 3 the wait still ends, but the button keeps its zero size and stays
            // out of sight.
            if (PlayerDate::mPlayLevel >= 4) {
                if (GameObject* pause = Widget(kPause))
                    Tweens::LocalScale(pause->GetTransform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
            }
        }
    }
    if (isEnableGameTutorial) UpdateGameTutorial(SecTime);
    UpdateShowFailedBtn(SecTime);
    // A test key may end the battle here, so the two calls after it can still run once for a
    // battle that has just been closed.
    ReadTestKeys();
    CheckArmyCount(SecTime);
    UpdateRestrain(SecTime);
}

// Restarts the cards only. Game time, crystals and battleSerial_ carry on, and IsRelive stays set,
// so the next loss closes the battle without another offer.
void KUI_GamePanel::ReliveGame() {
    Record("ReliveGame");
    for (const std::unique_ptr<GameCreateArmyItem>& card : mArmyList)
        card->StartGame(false, mCurArmyLevel);
    SetText("FailedHint", "");
}

// Runs at the first loss and again when the battle closes. The targets are fixed places, not
// distances, so a repeat ends where the first one did.
void KUI_GamePanel::RoleIconExitAmin() {
    Record("RoleIconExitAmin");
    if (PlayerDate::mPlayLevel == 1) {
        // On level 1 the tutorial's finger is told the same target as the cards.
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->FigerMoveAnimtor(ExitMoveX);
    }
    for (int32_t i = 0; i < kArmyKinds; ++i) {
        // Cards and background leave downwards: ExitMoveX is the y target and x is kept. The three
        // buttons below really do move along x.
        if (GameObject* card = Widget(CardPath(i)))
            MoveLocal(card, card->GetTransform()->LocalPosition().x, ExitMoveX, 0.5f, Ease::InOutQuart);
    }
    if (GameObject* bg = Widget(kCardBg))
        MoveLocal(bg, bg->GetTransform()->LocalPosition().x, ExitMoveX, 0.5f, Ease::InOutQuart);
    MoveLocalX(Widget(kAttack), mExitStateMoveX, 0.3f, Ease::InQuart);
    MoveLocalX(Widget(kGuard), mExitStateMoveX, 0.3f, Ease::InQuart);
    MoveLocalX(Widget(kFailed), mExitFailedBtnMoveX, 0.3f, Ease::InQuart);
    ShowStateImg(false);
    HideArmyCount();
}

// The way back from RoleIconExitAmin, ending at the same places ReSetGame sets directly, so a
// battle looks alike whether the controls slid in or were placed.
void KUI_GamePanel::RoleIconEnterAmin() {
    Record("RoleIconEnterAmin");
    for (int32_t i = 0; i < kArmyKinds; ++i) {
        if (GameObject* card = Widget(CardPath(i)))
            MoveLocal(card, card->GetTransform()->LocalPosition().x, EnterMoveX, 0.5f, Ease::InQuart);
    }
    // The background's resting height is 0, while the cards rest at EnterMoveX.
    if (GameObject* bg = Widget(kCardBg))
        MoveLocal(bg, bg->GetTransform()->LocalPosition().x, 0.0f, 0.5f, Ease::InQuart);
    MoveLocalX(Widget(kAttack), mEnterStateMoveX, 0.3f, Ease::InQuart);
    MoveLocalX(Widget(kGuard), mEnterStateMoveX, 0.3f, Ease::InQuart);
    MoveLocalX(Widget(kFailed), mEnterFailedBtnMoveX, 0.3f, Ease::InQuart);
}

// Looks the path up afresh on each call and keeps no pointer, so callers test the result for null
// each time.
GameObject* KUI_GamePanel::Widget(const std::string& path) const {
    return PanelWidgets("KUI_GamePanel", Resource()).Child(path);
}
