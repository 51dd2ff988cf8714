#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"

namespace engine {
class Animator;
class AudioSource;
class AudioClip;
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

class AttackAnimBase;
class NewCompositeItem;
class UI_CompositePanel;
class UI_Intensify;
class UI_CountDownTime;
class UI_AutoTimerDown;
class UI_GameMode;
class UI_ItemShow;
class UI_NoEnoughVits;
class UI_ShrinkPanel;
class UI_Express;
class BoxPropItem;
class UI_OutLineReward;

// The home panel: it hosts the merge board with its controls (spawn button, bins, board fold, army
// info card), the upgrade panel, the battle start and the background fight show. It owns the home
// screen's sub-views and publishes them through UIManager.
class KUI_CompoundPanel : public UIBase {
public:
    // Child paths the home panel reads; the content test checks each one in the prefab.
    static constexpr std::array kWidgetPaths{
        "Logo", "Logo/Title", "Img_bg", "CompositeBG", "CompositeBG/CompositeBoard", "CompositeBG/RecycleBin",
        "CompositeBG/RecycleBin/RecycleBin", "CompositeBG/RecycleBin/RecycleBin1",
        "CompositeBG/Root_itemShow", "CompositeBG/Btn_AutoComposite", "CompositeBG/Btn_double",
        "Root_Intensify", "Root_Top/Top/Root_coins/Txt_coins", "Root_Top/Top/Root_coins/BG",
        "Root_Top/Top/Root_Vit/VitText", "Root_Top/Top/Root_endless/viticonn", "Root_Top/Btn_Task",
        "Root_Top/Btn_Task/Img_red", "Root_Top/Btn_SignIn", "Root_Top/Btn_SignIn/Img_red", "Root_Top/Btn_Set",
        "Root_Top/Btn_BlindBox", "Root_Top/Btn_BlindBox/saizi", "Root_Top/Btn_OnlineRewards",
        "Root_Top/Btn_OnlineRewards/OnlineRewardsCoin_Txt", "Root_Top/Btn_OnlineReward",
        "Root_Top/Btn_ShouChong", "Root_Top/Btn_OnSale", "Root_Bottom", "Root_Bottom/Buttom/Btn_spawn",
        "Root_Bottom/Buttom/Btn_spawn/Txt_LV", "Root_Bottom/Buttom/Btn_spawn/Txt_coins",
        "Root_Bottom/Buttom/Btn_spawn/Compound_ZhiShi", "Root_Bottom/Buttom/BG_Compound/Btn_Compound",
        "Root_Bottom/Buttom/Btn_QiangHua", "Root_Bottom/Buttom/Btn_QiangHua/Img_shopTip",
        "Root_Bottom/Buttom/Btn_shop", "Root_Bottom/Buttom/Btn_shop/Tutorial_Shop",
        "Root_Bottom/Buttom/Btn_startGame", "Root_Bottom/Buttom/Btn_startGame/Text",
        "Root_Bottom/Buttom/Btn_NewNomalGame", "Root_Bottom/Buttom/Btn_Hero",
        "Root_Bottom/Buttom/Btn_GameMode", "Root_Bottom/Buttom/Tutorial_StartGame", "Root_ArmyInfo",
        "Root_ArmyInfo/Img_ArmyIcon", "Root_ArmyInfo/Img_ArmyLevelBg",
        "Root_ArmyInfo/Img_ArmyLevelBg/Txt_ArmyLevel", "Root_ArmyInfo/Txt_ArmyInfo0",
        "Root_ArmyInfo/Txt_ArmyInfo1", "Root_ArmyInfo/Txt_ArmyInfo2", "Root_Menu", "Root_Menu/Btn_Menu",
        "Root_Menu/Btn_Menu/Img_red", "Root_Menu/Btn_Bg", "Root_Menu/Menu_BG/buttom/Btn_Rank", "Root_Set1",
        "Root_Set1/SetBg/Btn_Sound_on", "Root_Set1/SetBg/Btn_Sound_off", "Root_Set1/SetBg/Btn_Yinsi",
        "Root_Set1/SetBg/Btn_language", "Root_Set1/SetBg/Btn_Close", "Root_Language",
        "Root_Language/SetBg/Btn_Chinese_on", "Root_Language/SetBg/Btn_Chinese_off",
        "Root_Language/SetBg/Btn_English_on", "Root_Language/SetBg/Btn_English_off",
        "Root_Language/SetBg/Btn_Close", "Root_OutLine", "Root_NoEnoughVits",
        // The road into a battle.
        "Root_Level", "Root_Level/Tishi", "Root_Lv", "Root_Lv/Content", "Root_Tips",
        "Root_Bottom/Buttom/Btn_EndBuff", "Root_Top/Top/Root_endless/EndlessText",
        "Root_Top/Top/Root_Vit/viticonn"};
    // The start button; the tutorial points at it.
    static constexpr const char* kStartButton = "Root_Bottom/Buttom/Btn_startGame";

    KUI_CompoundPanel();
    ~KUI_CompoundPanel() override;

    // The home panel while it exists (open or kept hidden); null otherwise.
    static KUI_CompoundPanel* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    // A gift code's coins paid with their fly.
    void CDKEYCallBackVivo(const std::string& coins);
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;
    void initUI();
    void ReSetInfo();
    // ---- The road into a battle (KUI_CompoundPanelStart.cpp)
    // Enters the battle: the skins' models, the battle configuration, the HUD and the camera's intro.
    void StartGame();
    // The preparation's start: the difficulty refreshed, the home closed and the interim fade begun.
    void StartNowGame();
    // The home's start button: the home and its bars close and the preparation panel opens.
    void OnClickStartBtn();
    // The preparation panel's start: the battle start through the fade, the preparation panel closed.
    void OnClickStartBtnStartGame();
    // An accepted start: the bars hidden, the preparation panel opened and the home closed; the stamina
    // is deducted 0.7 s later.
    void OpenPreparation();
    // The battle's cost taken from the stamina ("accumulateVit" records it).
    static void DeductStamina();
    // Battle starts of this run (not saved) and their analytics; also the pause panel's restart.
    static void EventValue_StartGame();
    static inline int32_t mEventValueStartCount = 0;
    // The start button shown exactly when isShow is 1.
    void IsShowBtmStart(int32_t isShow);
    // The next-battle bonuses waiting in the store, one icon each in the row of their number.
    enum class EndBoxType : int32_t {
        SuperSoldier = 8,
        openingTenGongjian = 11,
        openingTenyongshi = 12,
        openingFivefashi = 13
    };
    void ShowBuff(int32_t isShow);
    std::vector<EndBoxType> EndBoxList;

    // ---- Stamina on the home (KUI_CompoundPanelStart.cpp)
    // The top bar's stamina button: the video offer, or a toast once the day's videos are used up.
    void OnClickShowVitContents();
    // The day's stamina-video count "watchvideo" starts again on a new day (day and month compared).
    void IntiCurrentTimeDay();
    // Counts one stamina video on the count's day.
    void SaveCurrentTimeDay();
    void GetBackVitSucceed();
    void VitVideoSucceed();
    engine::Vector3 GetFlyVitEndPos();
    engine::Vector3 flyVitEndPos_;
    UI_NoEnoughVits* NoEnoughVits() const { return noEnoughVits_.get(); }

    // ---- The level strip, the chapter path and the game modes (KUI_CompoundPanelLevels.cpp)
    void InfoNomalLevel();
    void UpdateCurLevelList(int32_t center, bool isUpdateItem);
    void UpdateLevelInfo();
    void UpdateLevelItem();
    void UpdateLevelState();
    void UpdateLevelModeTypeShow();
    void OpenItemLevel();
    void ResetModeType();
    void UpdateTxtLevelShow(const std::array<std::string, 6>& texts);
    void ShowNomalLevel();
    // The chapter chest's stage, a whole number from a to b - 1.
    int32_t ChestRoll(int32_t a, int32_t b);
    // "Recommended  level：LV." and 0.8 x the battle level (halves to even, at most 150); red while an
    // army or the arrow tower is below it.
    void ShowRecommendedLV();
    static int32_t RecommendedLevel(float battleLevel);
    // The end of the home panel's entry after a battle.
    void PanelAnimEnd();
    void UpdateSuperBtnShow();
    // The path's chest mark shrinks away and is remembered as opened.
    void OpenPathChest(engine::Ref<engine::Transform> holder);
    // The chest shelf shown or hidden; the chapter path is hidden either way.
    void ShowRootLV(bool IsShow);
    std::array<int32_t, 6> mCurLevelList{};
    int32_t ChangeLevel = -1;
    int32_t BoxLevel = 0;
    int32_t typeBox = 1;
    int32_t GameCourse = 0;
    // The saved game mode "NowGameMode" and the normal level view it restores.
    void SetGameMode(int32_t index);
    void ShowStartGameMode();
    void ModeSelection(bool isShow);
    // The game-mode buttons only announce further modes.
    void OnClickBtn_GameMode();
    // The game-mode button shown exactly when isShow is 1 (true).
    void ShowHideGameMode(bool isShow);
    bool JusdGameBtnSelf() const;
    bool IsFirstStartGame = true;

    // ---- Endless tickets (KUI_CompoundPanelEndless.cpp)
    static constexpr int32_t MaxTicket = 3;
    static constexpr int32_t TicketHourly = 3600;
    void InitialEndlessTicket();
    void SendTicketHourly();
    void AddTicketDay();
    // Tickets of a new day (sendTicketNum), 0 on the stored day; a new day is stored.
    int32_t GetRewardTicket();
    // The counter "stock/cap"; a negative stock is repaired to the cap.
    static void ShowTicket();
    static void StartEndLessEffShow();
    static void PauseEndlessTicket(bool isPauseEndless);
    // Stores num under "EndlessIsEnd" and in the open panel's EndlessIsCount.
    static void SetEndlessCount(int32_t num);
    // Starts the endless countdown on the first entry with network time, stops it on one without.
    void jusdNetTime();
    // The hourly ticket stamp "timestampTicket" in local seconds: of the game clock, or of the device
    // clock before network time. A stamp that is no number reads (and is stored) as now.
    static int64_t GetExpressShowTimer();
    static void SetExpressShowTimer();
    int32_t EndlessIsCount = 0;
    bool IsEndlessTime = true;

    // Disables the panel's animation component and prepares the tutorial's battle start; the start-up
    // sequence passes it as the home panel's open callback.
    void HideAnim();
    // Hides the chest pop-up and refreshes the two home chests; called when a chest's countdown ends.
    void ChangeBoxPropUpdateOpenState();

    // The upgrade view's own back button: the same as the Home tab.
    void OnClickUpgradeBack();

    // ---- The frame (KUI_CompoundPanel.cpp)
    // Home music (true) or battle music (false), faded in unless muted.
    void ChangeClip(bool isStart);
    void ShowCompoundPanel();
    void UnlockShop();
    void ShowHideBlindBoxBtn(bool isShow);
    void UpdatBliandBoxBtn();
    // The input cool-down: PlayerDate::isSwitchBtnTime set now and cleared 0.4 s later (earlier pending
    // clears are not cancelled).
    void IsSwitchBtnTime();
    // True while a pop-up covers the home.
    bool IsShowPanel() const;
    // The home's bottom row and level path shown or hidden.
    void IsShowHomePanelBtn(bool IsShow);
    // Scales the panel to zero 0.01 s later; it stays open and running.
    void HideScale();
    void InitTutorialStartGame();
    void ShowHideBottomTop(bool isShow);
    // Seconds of the input cool-down after a press and after building the panel.
    static constexpr float kSwitchCoolDown = 0.4f;
    static constexpr float kBuildCoolDown = 0.6f;

    // ---- Tabs, top buttons and red dots (KUI_CompoundPanelTabs.cpp)
    void OnClickHomeBtn();
    void OnClickHeroBtn();
    void OnClickBtn_shop();
    void OnClickTaskBtn();
    void OnClickSignInBtn();
    void OnClickRankBtn();
    void OnClickBlindBoxBtn();
    void UpdateTask();
    void UpdateSignIn();
    void UpdateMenuRedTips();
    // Shows a stage hint of the home (the Chinese or English text by the current language).
    void ShowStageHint(const std::string& chinese, const std::string& english);
    // The upgrade view's closing as the tabs do it: its animator plays `state`, the view hides 0.3 s later.
    void CloseIntensify(const std::string& stateName);

    // ---- Settings, language chooser and menu (KUI_CompoundPanelSettings.cpp)
    void OnClickSetBtn();
    void OnClickSetBtnUpdate();
    std::string Version() const;
    void OnClickAudioBtn();
    void OnClickPrivacyBtn();
    void OnClickSetPanelCloseBtn();
    void OnClickLanguageBtn();
    void OnClickBtn_Chinese();
    void OnClickBtn_English();
    void OnClickLanguageCloseBtn();
    void OnClickMenuBtn();
    void OnClickMenuBGBtn();
    void ChangeAudioVolum();
    void UpdateSetBtnState();
    // The settings key of the privacy page's address; only an https address is opened.
    static constexpr const char* kPrivacySetting = "privacy.url";
    // The music source (the main camera's audio source).
    engine::Ref<engine::AudioSource> camraAudio;
    float mAudioVolume = 0.5f;
    bool isOpenMenu = false;
    // The stage when the panel was built; the battle entry keeps it up to date.
    int32_t mCurPlayLevelID = 0;
    engine::TweenHandle audioFade_;
    engine::TweenHandle menuFade_;

    // Board controls.
    bool IsCanOnClick() const { return IsStartGame && IsEndlessGame; }
    void OnClickBtn_spawn(bool isShowHint);
    DigitAmount GetSpawnCoins() const;
    void UpdateCoinsShow();
    // The free-card roll; true when this click is selected.
    bool JudgeShowADFree(const std::string& price);
    void MoveDotween();
    void RecycleItem(NewCompositeItem* item);
    // What a card of that price sells for in a bin: 0.8 x the price, truncated.
    static DigitAmount GetRecycleCoins(const DigitAmount& price);
    void OnClickCompoundBtn(bool Istrue);
    void UpdateBuyTipsShow(bool isShow);
    void ShowHideShopTip(bool isShow);
    void OnDownItemArmyInfo(int32_t _type, int32_t showLevel);
    void OnUpItemArmyInfo();
    void HideArmyInfo();
    void UIlEVEUpdate();
    void IntiMoveCardPostion();
    engine::Vector3 IsCanCompound() const;
    // The 16 cell points (row by row from the top left) and the bin point of IntiMoveCardPostion.
    static std::vector<engine::Vector3> CellPoints();
    static engine::Vector3 BinPoint();
    engine::GameObject* mTutorial_UpLevel();
    void ShowTutorial_UpLevel(bool isShow);
    void InitTutorial_Shop();

    // Home-screen operations the board and the upgrade panel call.
    void ShowRootMenuFadeAnim(int32_t count);
    void ShowHideLOGO(bool isShow);
    void FlyCoinsAnim(const DigitAmount& coinsCount, const engine::Vector3& startPos,
                      std::function<void()> callBack);
    bool BuyVip();

    // ---- What the results screen asks of the home panel (KUI_CompoundPanelResults.cpp)
    // Reward coins for the top bar: credited and saved at the call (a game that ends during the flight
    // keeps them), the home coin text counted up; `onDone` runs when the flight ends (0.8 s).
    void PlayCoinFly(const DigitAmount& coinCount, const engine::Vector3& startPos,
                     std::function<void()> onDone, bool IsOpen);
    // The return-home step after a battle: the top and tab bars back at once, the rest 1 s after a win
    // or 0.3 s after a loss.
    void HomePanel(bool isWin);
    // The Strengthen button: opens the upgrade screen.
    void OnClickBtn_Intensify();
    // The home army picture "army<id>_<num>sp", and the level text a promotion sets ("+n").
    void mImageSprite(int32_t id, int32_t num);
    std::string mLevelText;

    // The background fight show (KUI_CompoundPanelFight.cpp). ShowStartPanelShowFight only shows or
    // hides the show's host (forced hidden while a pop-up covers the home); Enter and Exit start and stop
    // the spawn cycle.
    void ShowStartPanelShowFight(bool isShow);
    engine::GameObject* GetAttackShow();
    // True while something covers the home that the show must stay hidden under.
    bool FightShowBlocked() const;
    void EnterShowStartPanelShowFight();
    void ExitShowStartPanelShowFight();
    void CheckShowStartPanelShowFight();
    void CreateArmyById();
    void CreateArmy(int32_t modeId, bool isPlayer);
    void CheckCount();
    void UpdateAttackShow(float SecTime);
    void ShowJinBi(bool isShow);

    // Both set while no battle start is in progress; the board controls do nothing otherwise.
    bool IsStartGame = true;
    bool IsEndlessGame = true;
    engine::Ref<engine::Text> Txt_LV;
    engine::Ref<engine::Text> Txt_coins;
    // The current card price; the automatic buying reads it.
    DigitAmount spawnCoinsCount = "0";
    bool isSpawning = false;
    // Clicks between two free-card rolls, and clicks since the last roll.
    int32_t IndexCoins = 5;
    int32_t clickSpawnCount = 0;
    engine::Ref<engine::Transform> Compound_ZhiShi;
    engine::Ref<engine::GameObject> recycleBin;
    engine::Vector3 startRecyclePos;
    engine::Ref<engine::GameObject> Img_shopTip;
    bool isShowBuyTips = false;
    std::vector<engine::Vector3> PostionList;
    engine::Vector3 OverPostion;
    bool isShowTutorialUpLevel = false;
    engine::Ref<engine::GameObject> Root_ArmyInfo;
    engine::Ref<engine::CanvasGroup> CanvasGroup_ArmyInfo;
    engine::Ref<engine::Image> Img_ArmyIcon;
    engine::Ref<engine::Image> Img_ArmyLevelBg;
    engine::Ref<engine::Text> Txt_ArmyLevel;
    engine::Ref<engine::Text> Txt_ArmyInfo0;
    engine::Ref<engine::Text> Txt_ArmyInfo1;
    engine::Ref<engine::Text> Txt_ArmyInfo2;
    std::string attackStr;
    std::string attackSpeedStr;
    std::string attackHpStr;
    std::string attackStrName;
    std::string attackSpeedStrName;
    std::string HpName;
    bool isStartShowItemArmyInfo = false;
    float mCurShowItemArmyInfoTime = 0.0f;
    float mMaxShowItemArmyInfoTime = 1.2f;
    engine::Ref<engine::GameObject> CompositeBG;
    // The bin's animator (state "RecycleBinAinm_1"), played by the drag-to-bin hint.
    engine::Ref<engine::Animator> Anim_Trash;
    // The step-6 drag tween; nothing assigns it, the drag-to-bin hint stops it.
    engine::TweenHandle mStep6DragAnim;
    engine::Ref<engine::GameObject> mTutorial_Shop;
    // The stage from which the game-mode button is offered.
    int32_t LevelIndex = 2;
    engine::Ref<engine::Transform> Root_OutLine;
    engine::Ref<engine::Transform> Root_NoEnoughVits;
    engine::Ref<engine::Transform> Salary;
    int32_t EndlessLimitLevelMin = 20;
    // Endless tickets granted per day; also the first and the highest stored ticket count.
    static constexpr int32_t sendTicketNum = 3;
    // The battle's super-soldier videos taken since the home panel last showed, and how many a battle
    // may take.
    static inline int32_t OnClickADTimes = 0;
    static constexpr int32_t AllTotalTimes = 2;

    // The background fight show's state.
    bool isShowAttackAnim = true;
    // The older and the newer fighter on stage; owned by ModeLogicManager::AttackAnimBaseList.
    std::weak_ptr<AttackAnimBase> mOldAttackAnim;
    std::weak_ptr<AttackAnimBase> mNewAttackAnim;
    int32_t mAttackIndex = 0;
    int32_t mAttackCount = 0;

    // ---- Currency flies, the push reward and gift-code coins (KUI_CompoundPanelRewards.cpp)
    // A gem burst from the middle of the screen into the top bar's gem icon; credits nothing.
    void FlyDiamondAnim();
    // The world position of the top bar's coin icon, looked up once and kept in endRecyclePos.
    engine::Vector3 GetFlyCoinEndPos();
    // The cached coin end point; zero until looked up.
    engine::Vector3 endRecyclePos;
    // The integer mean of the four army levels, as a float.
    float GetChallengeArmyAverageLevel() const;
    // The push reward: the whole part of avg^1.6 x 500 + 1000 (the exponent in single precision).
    DigitAmount mFlyBoxCoinCount() const;
    // Hides the push view and shows it 0.3 s later when a notification opened the game.
    void InitPushPanel();
    // Either push button: the first press pays and flies the reward and disables both.
    void OnClickPushGetBtn();
    engine::Ref<engine::Animator> Root_PushPanel;
    engine::Ref<engine::Text> Txt_PushCount;
    engine::Ref<engine::Transform> Pos_PushCoinPos;
    // The push buttons' connections, made by the first InitPushPanel.
    std::vector<engine::ScopedConnection> pushButtons;
    // ---- Home chests and their pop-up (KUI_CompoundPanelChests.cpp)
    // Builds the chest pop-up, the air drop, the offline reward and starts the income loops (Init).
    void InitRewards();
    void BoxPropOnEnter();
    void BoxPropUpdateShow();
    void ShowBoxPopup(int32_t id);
    void ShowBoxPopupOpen(int32_t id);
    void HideBoxPopup();
    void UpdateBoxPopupTime(float SecTime);
    void OnClickBoxPopupVideo();
    void VideoSucceed();
    void OnClickOpenBtn();
    void BoxAdsSceneExpose();
    // Coin rewards of a waiting chest from CoinAD, in digits: CoinAD x 5 halved (normal), CoinAD x 10.
    static DigitAmount GetBoxPopup0CoinCount();
    static DigitAmount GetBoxPopup1CoinCount();
    static DigitAmount BoxCoinsFromCoinAD(const DigitAmount& coinAD, int32_t id);
    // The video button's label by the countdown left.
    static std::string BoxPopupVideoLabel(float countdown, bool chinese);
    int32_t mCurShowBoxPopupId = 0;
    bool isUpdateBoxPopupTime = false;
    bool mIsClickBoxPopup = false;
    engine::Ref<engine::GameObject> mRoot_BoxPopup;
    engine::Ref<engine::GameObject> mRoot_BoxPopupTime;
    engine::Ref<engine::GameObject> mRoot_BoxPopupFree;
    engine::Ref<engine::GameObject> mBoxProp0;
    engine::Ref<engine::GameObject> mBoxProp1;
    std::vector<engine::Ref<BoxPropItem>> mBoxPropItems;

    // ---- Passive income, the online reward and the air-drop button (KUI_CompoundPanelIncome.cpp)
    void StartAddCoins();
    void StartOnlineRewardstimer();
    void StartDiaoJinBi();
    void IsShowOnlineRewards();
    // The hour's online claims after the hourly reset (no reset while network time is missing).
    int32_t GetRewardCoin();
    void isShowBtn_OnlineReward(bool isShow);
    void OnClickOnlineRewardsBtnVideo();
    void VideoOnlineRewards();
    void ShowOnlineReward();
    void UpdatOnlineRewardstime();
    void SpawnUpCoins();
    void ExpressAnim();
    // The coin-pile template "jinbi_eff", loaded on first use.
    const engine::GameObject* JinBi();
    // The coin video's amount: 17 hours of income.
    static DigitAmount OnlineRewardsVideoCoins();
    float onlineRewardstimer = 60.0f;
    float compositeUpCoinsTimer = 12.0f;
    std::string OnlineRewardcoinStr;
    engine::Ref<engine::GameObject> DiaoJinBi;
    engine::Ref<engine::GameObject> DiaoJinBi1;
    engine::Ref<engine::GameObject> DiaoJinBi2;
    // Which run of the pop-up loop is the live one; a claim starts a new run and the older one ends.
    int32_t onlineLoopRun_ = 0;
    // Which showing of the pop-up button may hide it at the end of its animation.
    int32_t onlineShowRun_ = 0;
    engine::Coroutine onlineLoop_;

    // ---- The tutorial's hold on the home screen (KUI_CompoundPanelTutorial.cpp)
    // The entry at tutorial steps 6 to 11 runs the step: its handler when the overlay is shown, else
    // TutorialManager::StartTutorial(step).
    void TutorialEntry();
    // The Strengthen button at tutorial step 8: the funnel id "401" and the step's end.
    void TutorialIntensify();
    // The upgrade view and the game-mode chooser of this panel (may be null without their layout).
    UI_Intensify* Intensify() const { return intensify_.get(); }

private:
    // True while a new player's first battle keeps the home and its bars hidden (tutorial steps 1 to 4).
    static bool NewPlayerInFirstBattle();
    // The work both entries share, after the panel base's own entry (see virtualEnter and OnEnter).
    void EnterCommon();
    // Binds the home's buttons (initUI).
    void BindButtons();
    // The named object below the panel, or null (logged once per path).
    engine::GameObject* Child(const std::string& path) const;
    // Plays `state` on `animator` after restarting it; a missing state is logged once.
    static void PlayState(engine::Animator* animator, const std::string& stateName);

    // A layer opened over the home whose own exit does not yet bring the home back (the task panel); the
    // home does it when it sees the layer closed.
    std::string watchedLayer_;
    std::shared_ptr<engine::AudioClip> bgStart_;
    std::shared_ptr<engine::AudioClip> bgFight_;
    engine::Ref<engine::GameObject> attackShow_;
    // The board's part of every entry of the home panel, animated or not.
    void EnterBoard();
    void OpenHintPanel();

    std::vector<engine::ScopedConnection> buttons_;
    engine::TweenHandle armyInfoFade_;
    bool isVip_ = false;
    engine::Ref<engine::GameObject> tutorialUpLevel_;
    // The home screen's sub-views; UIManager holds pointers to them while the panel exists.
    std::unique_ptr<UI_ShrinkPanel> shrinkPanel_;
    std::unique_ptr<UI_Intensify> intensify_;
    std::unique_ptr<UI_CountDownTime> countDownTime_;
    std::unique_ptr<UI_ItemShow> itemShow_;
    std::unique_ptr<UI_CompositePanel> compositePanel_;
    std::unique_ptr<UI_AutoTimerDown> autoTimerDown_;
    std::unique_ptr<UI_GameMode> gameMode_;
    // The air drop and the offline reward (KUI_CompoundPanelChests.cpp builds them).
    std::unique_ptr<UI_Express> express_;
    std::unique_ptr<UI_OutLineReward> outLineReward_;
    std::unique_ptr<UI_NoEnoughVits> noEnoughVits_;
};
