/*
 * Runs the home screen: it wires the prefab's widgets to the composite board and its views, binds
 * the buttons, plays the music and decides what shows at each entry. Init does the wiring once and
 * has to come before the entries, which use the views, references and audio source it fills.
 * OnEnter and virtualEnter are two ways in that share ReSetInfo and EnterCommon; Run advances the
 * timers in between, and OnExit pauses the board. The panel owns the views but publishes raw
 * pointers to them through UIManager, so it withdraws them when it dies.
 */
#include "home/KUI_CompoundPanel.h"

#include <chrono>

#include "battle/interface/KUI_GamePanel.h"

#include <set>
#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/SliderJudge.h"
#include "board/SpawnItemTypeRule.h"
#include "board/UI_AutoTimerDown.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_CountDownTime.h"
#include "board/UI_Intensify.h"
#include "board/UI_ItemShow.h"
#include "board/UI_ShrinkPanel.h"
#include "data/BattleConfig.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/MiddleScrollRect.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/UI_Express.h"
#include "home/UI_GameMode.h"
#include "home/UI_OutLineReward.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/TaskManager.h"
#include "meta/UI_NoEnoughVits.h"
#include "meta/VitManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

constexpr const char* kBoardPath = "CompositeBG/CompositeBoard";
// The position in this array is also the bin's index in the board's itemRecycleAry.
constexpr std::array kBinPaths{"CompositeBG/RecycleBin/RecycleBin", "CompositeBG/RecycleBin/RecycleBin1"};

// Builds a view over the child at the path, or gives null when there is no such child. The pointer
// published from it is then null as well, so users of the UIManager slots have to test them.
template <class View>
std::unique_ptr<View> MakeView(const PanelWidgets& widgets, const std::string& path) {
    GameObject* root = widgets.Child(path);
    return root != nullptr ? std::make_unique<View>(root) : nullptr;
}

// Clears the shared slot only while it still points at this panel's own view. If another panel has
// published its view there in the meantime, that pointer is left alone.
template <class View>
void Unpublish(View*& slot, const std::unique_ptr<View>& mine) {
    if (mine && slot == mine.get()) slot = nullptr;
}

}  // namespace

KUI_CompoundPanel::KUI_CompoundPanel() = default;

// The slots are cleared in the destructor's body, which runs before the unique_ptr members free
// the views. UIManager is therefore not left pointing at the destroyed views.
KUI_CompoundPanel::~KUI_CompoundPanel() {
    UIManager* views = UIManager::m_Instance();
    Unpublish(views->UI_ShrinkPanel, shrinkPanel_);
    Unpublish(views->UI_Intensify, intensify_);
    Unpublish(views->UI_CountDownTime, countDownTime_);
    Unpublish(views->UI_ItemShow, itemShow_);
    Unpublish(views->UI_CompositePanel, compositePanel_);
    Unpublish(views->UI_AutoTimerDown, autoTimerDown_);
    Unpublish(views->UI_GameMode, gameMode_);
    Unpublish(views->UI_Express, express_);
    Unpublish(views->UI_OutLineReward, outLineReward_);
    Unpublish(views->UI_NoEnoughVits, noEnoughVits_);
    // The cells and bins die with the panel's objects; the model forgets them with the panel.
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->itemLists.fill({});
    board->itemRecycleAry.fill({});
}

KUI_CompoundPanel* KUI_CompoundPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_CompoundPanel>("KUI_CompoundPanel");
}

void KUI_CompoundPanel::Init() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    // From now on every change of stamina refreshes the bar's stamina counter.
    VitManager::m_Instance()->IsCanUpdate = true;
    InfoNomalLevel();
    // On a screen narrower than 9:16 the top row moves down and the bottom row up.
    const float rate = VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    if (rate < 1.0f) {
        // t is 0 at a rate of 1 and 1 at a rate of 0.821, where the top row moves down by 46 units
        // and the bottom row up by 30. Halfway, at 0.9105, the shifts are 23 and 15. t has no
        // upper bound, so a smaller rate shifts the rows further.
        const float t = (rate - 1.0f) / -0.179f;
        if (GameObject* topRow = widgets.Child("Root_Top/Top"))
            topRow->GetTransform()->SetLocalPosition(topRow->GetTransform()->LocalPosition() -
                                                     Vector3(0.0f, 46.0f * t, 0.0f));
        if (GameObject* bottomRow = widgets.Child("Root_Bottom/Buttom"))
            bottomRow->GetTransform()->SetLocalPosition(bottomRow->GetTransform()->LocalPosition() +
                                                        Vector3(0.0f, 30.0f * t, 0.0f));
    }

    // The model loads the saved board into the cells, so the cells and bins are wired first.
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (GameObject* grid = widgets.Child(kBoardPath)) {
        Transform* slots = grid->GetTransform();
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i) {
            // A grid with too few children, or a slot without an Item, gives a null cell. The loop
            // still writes an empty reference at that index, so no cell of an earlier panel stays
            // in the model.
            Transform* slot = i < slots->ChildCount() ? slots->GetChild(i) : nullptr;
            Transform* item = slot != nullptr ? slot->Find("Item") : nullptr;
            NewCompositeItem* cell =
                item != nullptr ? item->GetGameObject()->GetComponent<NewCompositeItem>() : nullptr;
            if (cell == nullptr)
                Log::Warning("KUI_CompoundPanel: board cell " + std::to_string(i) + " has no card");
            board->itemLists[static_cast<size_t>(i)] = Ref<NewCompositeItem>(cell);
        }
    }
    for (size_t i = 0; i < kBinPaths.size(); ++i)
        board->itemRecycleAry[i] = Ref<SlideJudgeRecycle>(widgets.Get<SlideJudgeRecycle>(kBinPaths[i]));
    board->Init();

    for (auto [field, path] :
         {std::pair{&Root_OutLine, "Root_OutLine"}, std::pair{&Root_NoEnoughVits, "Root_NoEnoughVits"}}) {
        // A missing child leaves the reference empty, which is why IsShowPanel tests
        // Root_NoEnoughVits before reading its scale.
        if (GameObject* root = widgets.Child(path)) *field = Ref<Transform>(root->GetTransform());
    }
    CompositeBG = Ref<GameObject>(widgets.Child("CompositeBG"));
    recycleBin = Ref<GameObject>(widgets.Child("CompositeBG/RecycleBin"));
    if (recycleBin) Anim_Trash = Ref<Animator>(recycleBin->GetComponentInChildren<Animator>(true));

    UIManager* views = UIManager::m_Instance();
    // Each view is stored in its owning member first and published from there. Slot and member
    // then hold the same address, which is what Unpublish compares when the panel dies.
    shrinkPanel_ = MakeView<UI_ShrinkPanel>(widgets, "CompositeBG");
    views->UI_ShrinkPanel = shrinkPanel_.get();
    intensify_ = MakeView<UI_Intensify>(widgets, "Root_Intensify");
    views->UI_Intensify = intensify_.get();
    countDownTime_ = MakeView<UI_CountDownTime>(widgets, "CompositeBG/Btn_double");
    views->UI_CountDownTime = countDownTime_.get();
    itemShow_ = MakeView<UI_ItemShow>(widgets, "CompositeBG/Root_itemShow");
    views->UI_ItemShow = itemShow_.get();
    noEnoughVits_ = MakeView<UI_NoEnoughVits>(widgets, "Root_NoEnoughVits");
    views->UI_NoEnoughVits = noEnoughVits_.get();
    // This view sits on the panel's root object rather than on a child, so it exists whenever the
    // resource does.
    if (Resource() != nullptr) compositePanel_ = std::make_unique<UI_CompositePanel>(Resource());
    views->UI_CompositePanel = compositePanel_.get();
    autoTimerDown_ = MakeView<UI_AutoTimerDown>(widgets, "CompositeBG/Btn_AutoComposite");
    views->UI_AutoTimerDown = autoTimerDown_.get();
    gameMode_ = MakeView<UI_GameMode>(widgets, "Root_GameMode");
    views->UI_GameMode = gameMode_.get();
    // The board starts folded; from LevelIndex on the game-mode chooser shows over the folded board.
    ShowHideGameMode(shrinkPanel_ && shrinkPanel_->isShrink && PlayerDate::mPlayLevel >= LevelIndex);

    SpawnItemTypeRule::m_Instance()->Init();

    Txt_LV = Ref<Text>(widgets.Get<Text>("Root_Bottom/Buttom/Btn_spawn/Txt_LV"));
    Txt_coins = Ref<Text>(widgets.Get<Text>("Root_Bottom/Buttom/Btn_spawn/Txt_coins"));
    UpdateCoinsShow();
    // The bin's world position is recorded only if CompositeBG is itself switched on and the bin
    // exists; otherwise the start position is zero.
    startRecyclePos = CompositeBG && CompositeBG->ActiveSelf() && recycleBin
                          ? recycleBin->GetTransform()->Position()
                          : Vector3::Zero();

    if (GameObject* marker = widgets.Child("Root_Bottom/Buttom/Btn_spawn/Compound_ZhiShi"))
        Compound_ZhiShi = Ref<Transform>(marker->GetTransform());
    Img_shopTip = Ref<GameObject>(widgets.Child("Root_Bottom/Buttom/Btn_QiangHua/Img_shopTip"));
    mTutorial_Shop = Ref<GameObject>(widgets.Child("Root_Bottom/Buttom/Btn_shop/Tutorial_Shop"));
    Root_ArmyInfo = Ref<GameObject>(widgets.Child("Root_ArmyInfo"));
    if (Root_ArmyInfo) {
        CanvasGroup_ArmyInfo = Ref<CanvasGroup>(Root_ArmyInfo->GetComponent<CanvasGroup>());
        Root_ArmyInfo->SetActive(false);
    }
    Img_ArmyIcon = Ref<Image>(widgets.Get<Image>("Root_ArmyInfo/Img_ArmyIcon"));
    Img_ArmyLevelBg = Ref<Image>(widgets.Get<Image>("Root_ArmyInfo/Img_ArmyLevelBg"));
    Txt_ArmyLevel = Ref<Text>(widgets.Get<Text>("Root_ArmyInfo/Img_ArmyLevelBg/Txt_ArmyLevel"));
    Txt_ArmyInfo0 = Ref<Text>(widgets.Get<Text>("Root_ArmyInfo/Txt_ArmyInfo0"));
    Txt_ArmyInfo1 = Ref<Text>(widgets.Get<Text>("Root_ArmyInfo/Txt_ArmyInfo1"));
    Txt_ArmyInfo2 = Ref<Text>(widgets.Get<Text>("Root_ArmyInfo/Txt_ArmyInfo2"));

    initUI();
    // The time in the foreground counts from the first showing of the home screen.
    EnemyAttacked::m_Instance()->StartIntiOnlinetime();
    InitialEndlessTicket();
    GetExpressShowTimer();
    // The key is seeded with 3 just once. Without the HasKey test, building the panel again would
    // overwrite the stored count.
    if (!PlayerPrefs::HasKey("SaoDangKey")) PlayerPrefs::SetInt("SaoDangKey", 3);
    // A new player's first battle starts at once: the bars stay hidden until the tutorial's step 5.
    if (!NewPlayerInFirstBattle()) {
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
            bar->BackMainInterface();
            bar->SwitchPanel(3);
        }
    }
    if (intensify_) intensify_->UpdateOneBtn();
    IsShowOnlineRewards();
}

void KUI_CompoundPanel::initUI() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    // The music source belongs to the main camera, not to the panel. Without a main camera
    // camraAudio is not set here, and ChangeClip skips playback while it is empty.
    if (Camera* camera = Camera::Main()) {
        AudioSource* source = camera->GetGameObject()->GetComponent<AudioSource>();
        if (source == nullptr) {
            Log::Warning("KUI_CompoundPanel: the main camera has no audio source; the music is added there");
            source = camera->GetGameObject()->AddComponent<AudioSource>();
            // Looping is set only on a source added here; one that was already on the camera keeps
            // its own setting.
            source->SetLoop(true);
        }
        camraAudio = Ref<AudioSource>(source);
        source->SetVolume(mAudioVolume);
    }
    BindButtons();
    for (const char* hidden : {"Root_Top/Btn_SignIn/Img_red", "Root_Top/Btn_OnlineReward"}) {
        if (GameObject* o = widgets.Child(hidden)) o->SetActive(false);
    }
    // A speed of 0 holds the bin's animation still until other code raises it.
    if (Anim_Trash) Anim_Trash->speed = 0.0f;
    UpdateCurLevelList(PlayerDate::mPlayLevel, true);
    mCurPlayLevelID = PlayerDate::mPlayLevel;
    if (Text* cost = widgets.Get<Text>("Root_Bottom/Buttom/Btn_startGame/Text"))
        cost->SetText(" " + std::to_string(VitManager::m_Instance()->reduce));
    Later(*this, 0.2f, [](KUI_CompoundPanel&) { NewCompositeManager::m_Instance()->isPauseCompound(true); });
    InitRewards();
    // Building the panel blocks the navigation for a moment.
    PlayerDate::isSwitchBtnTime = true;
    // The flag lives in PlayerDate and the callback captures nothing, so it can run even if this
    // panel is gone by then.
    RunLater(kBuildCoolDown, [] { PlayerDate::isSwitchBtnTime = false; });
    UpdatBliandBoxBtn();
    IntiMoveCardPostion();
}

// Binds every button through one of two local helpers. The first goes through
// PanelWidgets::OnClick and passes it buttons_, the second attaches an InputArea click directly to
// the child object. Both ask CheckIsLock at the moment of the tap, not when binding, so a lock set
// later still takes effect.
void KUI_CompoundPanel::BindButtons() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    // Buttons test the panel's lock first (see Locked).
    const auto button = [this, &widgets](const std::string& path, std::function<void()> handler) {
        widgets.OnClick(
            path,
            [this, handler = std::move(handler)] {
                if (CheckIsLock()) {
                    Log::Info("isLock......");
                    return;
                }
                handler();
            },
            buttons_);
    };
    // Passing false for lockTest lets a handler run while the panel is locked; Btn_OnSale is the
    // one binding here that does so. A missing child is skipped after the warning from Child.
    const auto pointer = [this](const std::string& path, std::function<void()> handler,
                                bool lockTest = true) {
        GameObject* target = Child(path);
        if (target == nullptr) return;
        // The closure takes the handler by move and lockTest by copy because both parameters end
        // with this call, and references to them would dangle. It also holds a raw this, so the
        // panel has to outlive the click.
        InputArea::AttachKUIOnClick(target, [this, handler = std::move(handler), lockTest](GameObject*) {
            if (lockTest && CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            handler();
        });
    };
    button("Root_Language/SetBg/Btn_Chinese_off", [this] { OnClickBtn_Chinese(); });
    button("Root_Language/SetBg/Btn_English_off", [this] { OnClickBtn_English(); });
    pointer("Root_Bottom/Buttom/Btn_QiangHua", [this] { OnClickBtn_Intensify(); });
    button("Root_Bottom/Buttom/Btn_spawn", [this] { OnClickBtn_spawn(true); });
    pointer("Root_Bottom/Buttom/Btn_shop", [this] { OnClickBtn_shop(); });
    // Bound to an empty handler, so a tap on the coin bar has no effect beyond the lock test.
    pointer("Root_Top/Top/Root_coins/BG", [] {});
    button("Root_Top/Btn_Task", [this] { OnClickTaskBtn(); });
    button("Root_Top/Btn_SignIn", [this] { OnClickSignInBtn(); });
    button("Root_Menu/Menu_BG/buttom/Btn_Rank", [this] { OnClickRankBtn(); });
    pointer("Root_Top/Btn_Set", [this] { OnClickSetBtn(); });
    // Both sound buttons call the same handler without an argument, so the handler has to find out
    // by itself whether sound is on or off.
    pointer("Root_Set1/SetBg/Btn_Sound_on", [this] { OnClickAudioBtn(); });
    pointer("Root_Set1/SetBg/Btn_Sound_off", [this] { OnClickAudioBtn(); });
    pointer("Root_Set1/SetBg/Btn_Yinsi", [this] { OnClickPrivacyBtn(); });
    pointer("Root_Set1/SetBg/Btn_language", [this] { OnClickLanguageBtn(); });
    pointer("Root_Bottom/Buttom/Btn_startGame", [this] { OnClickStartBtn(); });
    pointer("Root_Bottom/Buttom/Btn_Hero", [this] { OnClickHeroBtn(); });
    // IsStartGame is set after OnClickStartBtn has returned, so the start code begins with the
    // flag's former value.
    pointer("Root_Bottom/Buttom/Btn_NewNomalGame", [this] {
        PlayBtnSound();
        OnClickStartBtn();
        IsStartGame = true;
    });
    // isShowBuyTips is raised before the call, so OnClickCompoundBtn already finds it set.
    pointer("Root_Bottom/Buttom/BG_Compound/Btn_Compound", [this] {
        isShowBuyTips = true;
        OnClickCompoundBtn(true);
    });
    pointer("Root_Bottom/Buttom/Btn_GameMode", [this] { OnClickBtn_GameMode(); });
    pointer("Root_Top/Btn_BlindBox", [this] { OnClickBlindBoxBtn(); });
    // Btn_OnlineRewards and Btn_OnlineReward differ by one letter but are separate buttons with
    // separate handlers. The second is the one initUI hides when the panel is built.
    pointer("Root_Top/Btn_OnlineRewards", [this] { OnClickOnlineRewardsBtnVideo(); });
    pointer("Root_Top/Btn_OnlineReward", [this] {
        AnalyzeManager::m_Instance()->AdsSceneClick("主界面", "主界面-金币收益", "0");
        ShowOnlineReward();
    });
    button("Root_Menu/Btn_Menu", [this] { OnClickMenuBtn(); });
    pointer("Root_Menu/Btn_Bg", [this] { OnClickMenuBGBtn(); });
    button("Root_Language/SetBg/Btn_Close", [this] { OnClickLanguageCloseBtn(); });
    button("Root_Set1/SetBg/Btn_Close", [this] { OnClickSetPanelCloseBtn(); });
    pointer(
        "Root_Top/Btn_OnSale", [this] { OnClickBtn_shop(); }, false);
    button("Root_Intensify/Btn_Intensify", [this] { OnClickUpgradeBack(); });
}

bool KUI_CompoundPanel::NewPlayerInFirstBattle() {
    // A new player (tutorial steps 1 to 4) goes into the first battle at once, so the home stays hidden
    // for them. The tutorial does not start that battle yet (TutorialManager::StartGame only logs), so
    // until it does a new player is shown the home like everyone else.
    constexpr bool kTutorialBattleStartsAtOnce = false;
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return kTutorialBattleStartsAtOnce && tutorial->isTutorial && tutorial->mCurtTutorialStep <= 4;
}

// Searches again at every call and gives null when the root or the child is missing, so callers
// have to test the result. The set of reported paths is static: each path is logged once for all
// panels together, not once per panel.
GameObject* KUI_CompoundPanel::Child(const std::string& path) const {
    GameObject* root = Resource();
    Transform* found = root != nullptr ? Extension::ExtFindChild(root, path) : nullptr;
    if (found != nullptr) return found->GetGameObject();
    static std::set<std::string> reported;
    if (reported.insert(path).second) Log::Warning("KUI_CompoundPanel: missing child '" + path + "'");
    return nullptr;
}

// Restarts the named state on layer 0. An unknown state is logged once per object name and state,
// and the animator is then left exactly as it was.
void KUI_CompoundPanel::PlayState(Animator* animator, const std::string& stateName) {
    if (animator == nullptr) return;
    if (!animator->HasState(0, stateName)) {
        static std::set<std::string> reported;
        if (reported.insert(animator->GetGameObject()->Name() + "/" + stateName).second)
            Log::Warning("home: animator of '" + animator->GetGameObject()->Name() + "' has no state '" +
                         stateName + "'");
        return;
    }
    animator->SetEnabled(true);
    animator->Rebind();
    animator->Play(stateName, 0);
    // The update by zero seconds comes after Play so that the state's first pose is applied now,
    // without moving the animation forward or waiting for the next frame.
    animator->Update(0.0f);
}

// Leads back home only while the intensify view is showing; a tap at any other time, or without
// that view, is ignored.
void KUI_CompoundPanel::OnClickUpgradeBack() {
    if (!intensify_ || !intensify_->PanelIsShow()) return;
    OnClickHomeBtn();
}

// The full way in: it runs the base class's entry and, unlike virtualEnter, checks the shop mark
// and the online rewards at the end.
void KUI_CompoundPanel::OnEnter(const ParamArray& paras) {
    ChangeClip(true);
    SendTicketHourly();
    AddTicketDay();
    // ReSetInfo runs ahead of EnterCommon, so the level-gated buttons and the task manager's
    // isStartTask are already set when UpdateTask and UpdateSignIn are called.
    ReSetInfo();
    UIBase::OnEnter(paras);
    EnterCommon();
    UnlockShop();
    IsShowOnlineRewards();
}

// Refreshes the home without UIBase::OnEnter, so whatever the base class does on opening is left
// out here. Instead it updates the stamina icon, the tickets and the recommended level. The
// parameters are ignored.
void KUI_CompoundPanel::virtualEnter(const ParamArray& /*paras*/) {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowVitIcon();
    ShowTicket();
    SendTicketHourly();
    AddTicketDay();
    ChangeClip(true);
    ReSetInfo();
    EnterCommon();
    ShowRecommendedLV();
}

// The part both entries share. The board resumes first, then end, battle, pause and revive panels
// that are still open are closed, and after that the home's own displays are refreshed.
void KUI_CompoundPanel::EnterCommon() {
    Log::Info("home panel: open");
    if (!NewPlayerInFirstBattle()) UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    EnterBoard();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    for (const char* covering : {"KUI_EndPanel", "KUI_GamePanel", "KUI_PausePanel", "KUI_RelivePanel"}) {
        if (panels->CheckIsActive(covering)) panels->CloseUI(covering, true, false, nullptr, 1.0f, {});
    }
    UpdateTask();
    UpdateSignIn();
    ShowCompoundPanel();
    if (GameManager::m_Instance()->IsHeadTrue) {
        // The flag is cleared as soon as it is seen, so one promotion is handled at a single
        // entry.
        GameManager::m_Instance()->IsHeadTrue = false;
        if (GameObject* badge = Child("Root_Bottom/Buttom/Btn_spawn")) {
            Log::Debug("home: promotion badge shown on " + badge->Name());
        }
    }
}

void KUI_CompoundPanel::EnterBoard() {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    // OnExit leaves the board paused, so every entry has to lift the pause again.
    board->isPauseCompound(false);
    if (board->isCanAutoComposite) board->AutoCompositeEnter();
    board->ResetIsCompositeAry();
    if (itemShow_) itemShow_->JudeLock();
    // Income banked while the panel was closed is added with one pulse of the counter.
    if (compositePanel_)
        compositePanel_->ChangeCompositePanelCoins(PlayerDate::GetmOutCompositeCoinCount(), true, true);
    // The banked amount is cleared right after it was handed over; otherwise the next entry would
    // add the same income again.
    PlayerDate::ResetmOutCompositeCoinCount();
    InitPushPanel();
    TutorialEntry();
}

void KUI_CompoundPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    ExitShowStartPanelShowFight();
    NewCompositeManager::m_Instance()->isPauseCompound(true);
    // The bank starts from zero on leaving, so the next EnterBoard adds just the income that came
    // in while the home was closed.
    PlayerDate::ResetmOutCompositeCoinCount();
}

// Advances the home's timers by SecTime seconds and watches for the closing of the layer named in
// watchedLayer_.
void KUI_CompoundPanel::Run(float SecTime) {
    if (isStartShowItemArmyInfo) {
        mCurShowItemArmyInfoTime += SecTime;
        if (mCurShowItemArmyInfoTime >= mMaxShowItemArmyInfoTime) {
            // Dropping the flag stops this timer, so HideArmyInfo is not called again at the next
            // step.
            isStartShowItemArmyInfo = false;
            HideArmyInfo();
        }
    }
    // The endless countdown follows network time while the home runs, not only at its entries.
    jusdNetTime();
    UpdateAttackShow(SecTime);
    UpdateBoxPopupTime(SecTime);
    if (!watchedLayer_.empty() && !ABUIManagerDepend::m_Instance()->CheckIsActive(watchedLayer_)) {
        // The name is cleared before the bar and the start panel are restored. An empty name fails
        // the test above, so the return to the home runs once per watched layer instead of at
        // every step.
        watchedLayer_.clear();
        if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
            bar->SwitchPanel(3);
            bar->IsShowBottom(true);
        }
        ShowStartPanelShowFight(true);
    }
}

// Brings the home back in line with the player's data at each entry: counters, level-gated
// buttons, hidden extras and the menu. It reads the level afresh, so a button unlocked in the last
// battle appears at the next entry.
void KUI_CompoundPanel::ReSetInfo() {
    // The time scale is global, so a value left behind by another screen would otherwise go on
    // slowing or speeding up the home.
    Time::SetTimeScale(1.0f);
    HideArmyInfo();
    if (Text* coins =
            PanelWidgets("KUI_CompoundPanel", Resource()).Get<Text>("Root_Top/Top/Root_coins/Txt_coins"))
        coins->SetText(CoinUnit::UnitConversion(PlayerDate::mCoinCount, true));
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->UpdateDiamond();
    // The home page's stamina counter under the bar's (its own display comes with the stamina view).
    if (Text* vit =
            PanelWidgets("KUI_CompoundPanel", Resource()).Get<Text>("Root_Top/Top/Root_Vit/VitText")) {
        const VitManager* stamina = VitManager::m_Instance();
        vit->SetText(std::to_string(stamina->CurrentPlayerVit()) + "/" + std::to_string(stamina->MaxVit));
    }
    // An alpha of 0 makes the panel invisible while its objects stay active, unlike switching the
    // root off.
    if (CanvasGroup* group = Resource() != nullptr ? Resource()->GetComponent<CanvasGroup>() : nullptr)
        group->SetAlpha(NewPlayerInFirstBattle() ? 0.0f : 1.0f);
    UpdateSetBtnState();
    UpdateLevelInfo();
    const int32_t level = PlayerDate::mPlayLevel;
    if (GameObject* signIn = Child("Root_Top/Btn_SignIn"))
        signIn->SetActive(level >= PlayerDate::mUnLockSignInLevel);
    GameObject* task = Child("Root_Top/Btn_Task");
    if (level >= PlayerDate::mUnLockTaskLevel) {
        // The key is created with 0 only if it is absent, which keeps a stored value. isStartTask
        // on the manager is set again at each entry from the unlock level on; below that level
        // just the button is hidden.
        if (!PlayerPrefs::HasKey("isStartTask")) PlayerPrefs::SetInt("isStartTask", 0);
        TaskManager::m_Instance()->isStartTask = true;
        if (task != nullptr) task->SetActive(true);
    } else if (task != nullptr) {
        task->SetActive(false);
    }
    ShowHideBlindBoxBtn(level >= PlayerDate::mUnLockSkinLevel);
    for (const char* hidden :
         {"Root_Top/Btn_OnSale", "Root_Top/Btn_ShouChong", "Root_Bottom/Buttom/Tutorial_StartGame"}) {
        if (GameObject* o = Child(hidden)) o->SetActive(false);
    }
    if (GameObject* menu = Child("Root_Menu"))
        PlayState(menu->GetComponent<Animator>(), "Root_MenuAnim_Tingzhi");
    // The flag is reset together with the menu state played above. Left true, it would still claim
    // an open menu after a new entry.
    isOpenMenu = false;
    EnterShowStartPanelShowFight();
}

// Called through EnterCommon at both kinds of entry, so OnClickADTimes starts again from 0 each
// time.
void KUI_CompoundPanel::ShowCompoundPanel() {
    jusdNetTime();
    ShowStartGameMode();
    ShowNomalLevel();
    BoxPropOnEnter();
    OnClickADTimes = 0;
    ShowBuff(ModeLogicManager::m_Instance()->CurModeType == ModeType::nomalType ? 1 : 0);
}

// Asks for the shop's red mark from the unlock level on until the key exists. Only its presence
// counts, not its value, and this method does not write it, so the mark is requested at every
// OnEnter until other code stores the key.
void KUI_CompoundPanel::UnlockShop() {
    if (PlayerPrefs::HasKey("unlockShop") || PlayerDate::mPlayLevel < PlayerDate::mUnLockShop) return;
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowShopRed(true);
}

void KUI_CompoundPanel::ShowHideBlindBoxBtn(bool isShow) {
    if (GameObject* button = Child("Root_Top/Btn_BlindBox")) button->SetActive(isShow);
}

// Chooses the dice picture by language. If the sprite cannot be found the present picture stays,
// and the static flag limits the warning to one, even when a later language change asks for a
// different name.
void KUI_CompoundPanel::UpdatBliandBoxBtn() {
    Image* dice = PanelWidgets("KUI_CompoundPanel", Resource()).Get<Image>("Root_Top/Btn_BlindBox/saizi");
    if (dice == nullptr) return;
    const std::string spriteName =
        LocalizationManager::m_Instance()->IsChinese() ? "saizisp" : "saizi_yingsp";
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", spriteName)) {
        dice->SetSprite(sprite);
    } else {
        static bool reported = false;
        if (!reported) Log::Warning("home: no sprite '" + spriteName + "' in multi/normalaltas");
        reported = true;
    }
}

// Plays the start clip for true and the fight clip for false. Both are loaded on first use, with
// bgStart_ standing for the pair: while it is empty every call tries to load both again, but once
// it is there a missing fight clip is not retried.
void KUI_CompoundPanel::ChangeClip(bool isStart) {
    if (!bgStart_) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        loader->LoadAssetBundleWithKeyPath("single/bg_sound/bg_start", false);
        loader->LoadAssetBundleWithKeyPath("single/bg_sound/bg_fight", false);
        bgStart_ = loader->GetResource<AudioClip>("single/bg_sound/bg_start", "bg_start");
        bgFight_ = loader->GetResource<AudioClip>("single/bg_sound/bg_fight", "bg_fight");
        if (!bgStart_) Log::Warning("home: no music 'bg_start' in single/bg_sound/bg_start");
        if (!bgFight_) Log::Warning("home: no music 'bg_fight' in single/bg_sound/bg_fight");
    }
    if (AudioSource* music = camraAudio.Get()) {
        const std::shared_ptr<AudioClip>& clip = isStart ? bgStart_ : bgFight_;
        // Without the wanted clip the source is not touched, so it goes on with whatever it was
        // playing.
        if (clip) {
            music->SetClip(clip);
            music->Play();
        }
    }
    ChangeAudioVolum();
}

void KUI_CompoundPanel::IsSwitchBtnTime() {
    PlayerDate::isSwitchBtnTime = true;
    RunLater(kSwitchCoolDown, [] { PlayerDate::isSwitchBtnTime = false; });
}

// Tells whether something covers the home: one of the listed panels, the chest pop-up, the express
// view, the stamina notice or one step of the tutorial. The first hit ends the search.
bool KUI_CompoundPanel::IsShowPanel() const {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    for (const char* covering :
         {"KUI_EndPanel", "KUI_SignInPanel", "KUI_TaskPanel", "KUI_OnlineRewardsPanel"}) {
        if (panels->CheckIsActive(covering)) return true;
    }
    // Searches directly instead of through Child, so a missing pop-up counts as closed without
    // Child's warning.
    if (const Transform* chest =
            Resource() != nullptr ? Extension::ExtFindChild(Resource(), "Root_BoxPopup") : nullptr;
        chest != nullptr && chest->GetGameObject()->ActiveSelf())
        return true;
    if (express_ && express_->ExpressIsShow()) return true;
    // This notice is judged by its scale, not by its active flag: a scale of exactly one counts as
    // open, anything else as closed.
    if (Root_NoEnoughVits && Root_NoEnoughVits->LocalScale() == Vector3::One()) return true;
    if (panels->CheckIsActive("KUI_TutorialPanel")) {
        // An open tutorial panel counts as covering only while its mStep5 object is active in the
        // hierarchy.
        const GameObject* tutorial = GameObject::Find("Canvas/UI/KUI_TutorialPanel/mStep5");
        if (tutorial != nullptr && tutorial->ActiveInHierarchy()) return true;
    }
    return false;
}

// Switches the parent of the start, spawn, shop and other bottom buttons, so they appear and
// vanish together.
void KUI_CompoundPanel::IsShowHomePanelBtn(bool IsShow) {
    if (GameObject* row = Child("Root_Bottom")) row->SetActive(IsShow);
    Log::Debug(IsShow ? "home: level path shown" : "home: level path hidden");
}

// A scale of zero makes the panel vanish while its objects stay active. The change is put off by
// 0.01 seconds, so code that follows this call directly still finds the old scale.
void KUI_CompoundPanel::HideScale() {
    Later(*this, 0.01f, [](KUI_CompoundPanel& panel) {
        if (GameObject* root = panel.Resource()) root->GetTransform()->SetLocalScale(Vector3::Zero());
    });
}

// Hides the start pointer except from tutorial step 8 on at a level below 4: at step 8 it is left
// alone on level 3 and hidden on level 4. It does not switch the pointer on.
void KUI_CompoundPanel::InitTutorialStartGame() {
    if (TutorialManager::m_Instance()->mCurtTutorialStep >= 8 && PlayerDate::mPlayLevel < 4) return;
    if (GameObject* pointer = Child("Root_Bottom/Buttom/Tutorial_StartGame")) pointer->SetActive(false);
}

void KUI_CompoundPanel::ShowHideBottomTop(bool /*isShow*/) {
    if (GameObject* menu = Child("Root_Menu")) menu->SetActive(false);
}

void KUI_CompoundPanel::HideAnim() {
    if (Animator* a = GetAnimator()) a->SetEnabled(false);
    InitTutorialStartGame();
}

// The sound belongs to showing alone and is placed at the main camera. Without a camera it is
// skipped, but the logo is still switched.
void KUI_CompoundPanel::ShowHideLOGO(bool isShow) {
    GameObject* logo = Child("Logo");
    if (isShow) {
        if (Camera* camera = Camera::Main())
            GameModeManager::m_Instance()->PlayAudio("logo_chuxian", camera->GetTransform()->Position(),
                                                     false, true, 1.0f);
    }
    if (logo != nullptr) logo->SetActive(isShow);
}

bool KUI_CompoundPanel::BuyVip() {
    isVip_ = true;
    return true;
}

void KUI_CompoundPanel::OpenHintPanel() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The test keeps a repeated call from opening the hint panel again while it is already up.
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
}
