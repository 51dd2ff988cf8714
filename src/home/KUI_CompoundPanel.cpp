#include "home/KUI_CompoundPanel.h"

#include <chrono>

#include "battle/interface/KUI_GamePanel.h"

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_HintPanel.h"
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
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/MiddleScrollRect.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_InterimPanel.h"
#include "home/UI_GameMode.h"
#include "meta/KUI_TaskPanel.h"

using namespace engine;

namespace {

constexpr const char* kBoardPath = "CompositeBG/CompositeBoard";
constexpr std::array kBinPaths{"CompositeBG/RecycleBin/RecycleBin", "CompositeBG/RecycleBin/RecycleBin1"};

template <class View>
std::unique_ptr<View> MakeView(const PanelWidgets& widgets, const std::string& path) {
    GameObject* root = widgets.Child(path);
    return root != nullptr ? std::make_unique<View>(root) : nullptr;
}

template <class View>
void Unpublish(View*& slot, const std::unique_ptr<View>& mine) {
    if (mine && slot == mine.get()) slot = nullptr;
}

}  // namespace

KUI_CompoundPanel::KUI_CompoundPanel() = default;

KUI_CompoundPanel::~KUI_CompoundPanel() {
    UIManager* views = UIManager::m_Instance();
    Unpublish(views->UI_ShrinkPanel, shrinkPanel_);
    Unpublish(views->UI_Intensify, intensify_);
    Unpublish(views->UI_CountDownTime, countDownTime_);
    Unpublish(views->UI_ItemShow, itemShow_);
    Unpublish(views->UI_CompositePanel, compositePanel_);
    Unpublish(views->UI_AutoTimerDown, autoTimerDown_);
    Unpublish(views->UI_GameMode, gameMode_);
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

    // The model loads the saved board into the cells, so the cells and bins are wired first.
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (GameObject* grid = widgets.Child(kBoardPath)) {
        Transform* slots = grid->GetTransform();
        for (int32_t i = 0; i < NewCompositeManager::kCellCount; ++i) {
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

    CompositeBG = Ref<GameObject>(widgets.Child("CompositeBG"));
    recycleBin = Ref<GameObject>(widgets.Child("CompositeBG/RecycleBin"));
    if (recycleBin) Anim_Trash = Ref<Animator>(recycleBin->GetComponentInChildren<Animator>(true));

    UIManager* views = UIManager::m_Instance();
    shrinkPanel_ = MakeView<UI_ShrinkPanel>(widgets, "CompositeBG");
    views->UI_ShrinkPanel = shrinkPanel_.get();
    intensify_ = MakeView<UI_Intensify>(widgets, "Root_Intensify");
    views->UI_Intensify = intensify_.get();
    countDownTime_ = MakeView<UI_CountDownTime>(widgets, "CompositeBG/Btn_double");
    views->UI_CountDownTime = countDownTime_.get();
    itemShow_ = MakeView<UI_ItemShow>(widgets, "CompositeBG/Root_itemShow");
    views->UI_ItemShow = itemShow_.get();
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
    startRecyclePos = CompositeBG && CompositeBG->ActiveSelf() && recycleBin
                          ? recycleBin->GetTransform()->Position()
                          : Vector3::Zero();

    if (GameObject* marker = widgets.Child("Root_Bottom/Buttom/Btn_spawn/Compound_ZhiShi"))
        Compound_ZhiShi = Ref<Transform>(marker->GetTransform());
    Img_shopTip = Ref<GameObject>(widgets.Child("Root_Bottom/Buttom/Btn_upgrade/Img_shopTip"));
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
}

void KUI_CompoundPanel::initUI() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    widgets.OnClick(
        "Root_Language/Btn_Chinese", [this] { OnClickChinese(); }, buttons_);
    widgets.OnClick(
        "Root_Language/Btn_English", [this] { OnClickEnglish(); }, buttons_);
    widgets.OnClick(
        "Btn_Start", [this] { OnClickStart(); }, buttons_);
    widgets.OnClick(
        "Root_Bottom/Buttom/Btn_spawn", [this] { OnClickBtn_spawn(true); }, buttons_);
    widgets.OnClick(
        "Root_Bottom/Buttom/BG_Compound/Btn_Compound", [this] { OnClickCompoundBtn(true); }, buttons_);
    widgets.OnClick(
        "Root_Bottom/Buttom/Btn_upgrade", [this] { OnClickUpgrade(); }, buttons_);
    widgets.OnClick(
        "Root_Bottom/Buttom/Btn_shop", [this] { OnClickUpgrade(); }, buttons_);
    widgets.OnClick(
        "Root_Intensify/Btn_Intensify", [this] { OnClickUpgradeBack(); }, buttons_);
    widgets.OnClick(
        "Btn_task", [this] { OnClickTaskBtn(); }, buttons_);
    IntiMoveCardPostion();
}

void KUI_CompoundPanel::OnClickUpgrade() {
    if (CheckIsLock() || !IsCanOnClick()) return;
    PlayBtnSound();
    OnClickBtn_Intensify();
}

void KUI_CompoundPanel::OnClickBtn_Intensify() {
    if (!intensify_) return;
    intensify_->Show();
    intensify_->UpdateUpLevelInfo();
    intensify_->IsOneLock();
    intensify_->UpdateOneBtn();
    intensify_->ShowHideIntensifyPanelByEvent();
}

void KUI_CompoundPanel::OnClickUpgradeBack() {
    if (CheckIsLock() || !intensify_ || !intensify_->PanelIsShow()) return;
    PlayBtnSound();
    intensify_->ShowHideShopPanel(false);
}

void KUI_CompoundPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    OnClickADTimes = 0;
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    EnterBoard();
}

void KUI_CompoundPanel::virtualEnter(const ParamArray& /*paras*/) {
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    EnterBoard();
}

void KUI_CompoundPanel::EnterBoard() {
    Log::Info("home panel: open");
    RefreshEndlessCount();
    // The skirmish show runs behind the home screen while it is shown.
    EnterShowStartPanelShowFight();
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->isPauseCompound(false);
    if (board->isCanAutoComposite) board->AutoCompositeEnter();
    board->ResetIsCompositeAry();
    if (itemShow_) itemShow_->JudeLock();
    // Income banked while the panel was closed is added with one pulse of the counter.
    if (compositePanel_)
        compositePanel_->ChangeCompositePanelCoins(PlayerDate::GetmOutCompositeCoinCount(), true, true);
    PlayerDate::ResetmOutCompositeCoinCount();
    UpdateTask();
    InitPushPanel();
}

void KUI_CompoundPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    ExitShowStartPanelShowFight();
    NewCompositeManager::m_Instance()->isPauseCompound(true);
    PlayerDate::ResetmOutCompositeCoinCount();
}

void KUI_CompoundPanel::Run(float SecTime) {
    UpdateAttackShow(SecTime);
    RefreshEndlessCount();
    if (!isStartShowItemArmyInfo) return;
    mCurShowItemArmyInfoTime += SecTime;
    if (mCurShowItemArmyInfoTime >= mMaxShowItemArmyInfoTime) {
        isStartShowItemArmyInfo = false;
        HideArmyInfo();
    }
}

void KUI_CompoundPanel::ReSetInfo() {
    HideArmyInfo();
}

void KUI_CompoundPanel::StartGame() {
    // The unit models follow the skins chosen now, before anything of the battle is made.
    GameModeManager::m_Instance()->OnEnter();
    if (BattleConfig* config = BattleConfig::Instance()) config->OnEnterGame();
    NewCompositeManager::m_Instance()->SelectItemReback();
    if (MiddleScrollRect::Instance) MiddleScrollRect::Instance->Change(false);
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true,
                                            [] {
                                                if (KUI_GamePanel* hud = KUI_GamePanel::Current())
                                                    hud->HidePanelAnim();
                                            },
                                            1.0f, true, {});
    Log::Info("home: battle start");
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) {
        camera->StartMainCamreaAnima(ModeLogicManager::m_Instance()->CurModeType);
    } else {
        Log::Warning("home: no battle camera director; the battle does not start");
    }
}

void KUI_CompoundPanel::StartNowGame() {
    LevelIncreNumManager::m_Instance()->SetLevelPercent();
    IsStartGame = true;
    KUI_InterimPanel::StartInterimAnim();
}

void KUI_CompoundPanel::HideAnim() {
    if (Animator* a = GetAnimator()) a->SetEnabled(false);
}

void KUI_CompoundPanel::ChangeBoxPropUpdateOpenState() {
    Log::Debug("home: chests refreshed");
}

void KUI_CompoundPanel::ShowRootLV(bool IsShow) {
    Log::Debug(IsShow ? "home: chest shelf shown" : "home: chest shelf hidden");
}

void KUI_CompoundPanel::ShowRootMenuFadeAnim(int32_t count) {
    Log::Debug("home: menu fade " + std::to_string(count));
}

void KUI_CompoundPanel::ShowHideLOGO(bool isShow) {
    Log::Debug(isShow ? "home: logo shown" : "home: logo hidden");
}

void KUI_CompoundPanel::ShowHideGameMode(bool isShow) {
    gameModeShown_ = isShow;
    if (!gameMode_) return;
    if (isShow) {
        gameMode_->Show();
    } else {
        gameMode_->Hide();
    }
}

bool KUI_CompoundPanel::JusdGameBtnSelf() const {
    return gameModeShown_;
}

void KUI_CompoundPanel::AddTicketDay() {
    Log::Debug("home: daily tickets checked");
}

void KUI_CompoundPanel::SendTicketHourly() {
    Log::Debug("home: hourly tickets checked");
}

bool KUI_CompoundPanel::BuyVip() {
    isVip_ = true;
    return true;
}

void KUI_CompoundPanel::OnClickChinese() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::Chinese);
}

void KUI_CompoundPanel::OnClickEnglish() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
}

void KUI_CompoundPanel::OnClickStart() {
    if (CheckIsLock() || !IsCanOnClick()) return;
    PlayBtnSound();
    Log::Info("home: start pressed");
    IsStartGame = false;
    StartNowGame();
}

void KUI_CompoundPanel::OpenHintPanel() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
}

void KUI_CompoundPanel::StartEndLessEffShow() {
    engine::PlayerPrefs::SetInt("isPauseEndless", 0);
    Log::Debug("home: endless ticket effect");
}

void KUI_CompoundPanel::SetExpressShowTimer() {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    engine::PlayerPrefs::SetString("timestampTicket", std::to_string(now));
}

void KUI_CompoundPanel::ShowTicket() {
    Log::Debug("home: endless tickets " + std::to_string(engine::PlayerPrefs::GetInt("ticketTcount", 0)));
}
