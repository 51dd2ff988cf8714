/*
 * Builds and drives the task screen: a grid of daily task rows and a list of mission rows, plus
 * the award pop-up and a short-lived level-up picture. Init creates the rows once and subscribes
 * to LevelDateManger, whose signals rebind mission rows, update their times and hand out rewards.
 * Entering the panel refreshes and sorts the task rows. A claim is a small state machine held in
 * claimStep_: Claim1 starts it, Run advances it with each call, and Claim2 and Claim3 switch its
 * phases. The order of taskList, each row's mUIIndex and the sibling order in the grid must stay
 * in step.
 */
#include "meta/KUI_TaskPanel.h"

#include <algorithm>

#include "battle/interface/TutorialManager.h"
#include "data/LevelDateManger.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "framework/KUICtrl.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/TaskManager.h"

using namespace engine;

namespace {

constexpr const char* kTaskItemKey = "single/prefab/taskitem";
constexpr const char* kMerItemKey = "single/prefab/meritem";

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

std::shared_ptr<Sprite> AtlasSprite(const std::string& name) {
    return ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name);
}

// The row template of a bundle, loading the bundle when needed; null (logged once) when it is missing.
const GameObject* RowTemplate(const char* key, const char* name) {
    // A first lookup may fail simply because the bundle is not loaded yet, so it is loaded and
    // asked once more before the template counts as missing.
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    auto prefab = loader->GetResource<PrefabAsset>(key, name);
    if (!prefab) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        prefab = loader->GetResource<PrefabAsset>(key, name);
    }
    if (!prefab || prefab->Template() == nullptr) {
        Log::Warning(std::string("KUI_TaskPanel: no row template '") + name + "' in " + key);
        return nullptr;
    }
    return prefab->Template();
}

// Logs once each path a row template lacks; its rows then go on without those widgets.
template <class Paths>
void CheckTemplate(const GameObject* sample, const char* name, const Paths& paths) {
    for (const char* path : paths) {
        if (sample->GetTransform()->Find(path) == nullptr)
            Log::Warning(std::string("KUI_TaskPanel: row template '") + name + "' lacks '" + path + "'");
    }
}

void SetOriginVisible(const Ref<GameObject>& origin, bool shown) {
    if (origin) origin->SetActive(shown);
}

}  // namespace

KUI_TaskPanel* KUI_TaskPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_TaskPanel>(kPanelName);
}

void KUI_TaskPanel::Open() {
    ABUIManagerDepend::m_Instance()->OpenUI(kPanelName, false, nullptr, 1.0f, true, {});
}

KUI_TaskPanel::~KUI_TaskPanel() {
    // The flag sits in the TaskManager singleton, which does not go away with the panel, so it has
    // to be cleared here.
    TaskManager::m_Instance()->IsMerItem = false;
}

void KUI_TaskPanel::Init() {
    initUI();
}

void KUI_TaskPanel::initUI() {
    const PanelWidgets widgets(kPanelName, Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    mListContent = Ref<GridLayoutGroup>(widgets.Get<GridLayoutGroup>("TaskList/Content"));
    subScrollRect = Ref<ScrollRect>(widgets.Get<ScrollRect>("TaskList"));
    MercenaryContentList = Ref<GameObject>(widgets.Child("MercenaryList"));
    mMerContent = Ref<GameObject>(widgets.Child("MercenaryList/Viewport/Content"));
    RenWu = Ref<Image>(widgets.Get<Image>("DayTaskBtn"));
    AwardPanel = Ref<GameObject>(widgets.Child("AwardPanel"));
    // The arrays count from 0 and the layout names from 1: k = 0 is Image1 and k = 3 is Image4,
    // the one that also has a title.
    for (size_t k = 0; k < awardImages.size(); ++k) {
        const std::string image =
            "AwardPanel/Content/ImageContent/Image" + ToText(static_cast<int32_t>(k + 1));
        awardImages[k] = Ref<Image>(widgets.Get<Image>(image));
        awardTexts[k] = Ref<Text>(widgets.Get<Text>(image + "/Text"));
    }
    Image4Title = Ref<Text>(widgets.Get<Text>("AwardPanel/Content/ImageContent/Image4/Title"));
    Img_Origin = Ref<GameObject>(widgets.Child("Img_origin"));
    Img_OriginText = Ref<Text>(widgets.Get<Text>("Img_origin/Text"));
    Img_heart = Ref<Image>(widgets.Get<Image>("Img_origin/Img_heart"));
    SetOriginVisible(Img_Origin, false);
    if (AwardPanel) AwardPanel->SetActive(false);

    // Wraps a button handler so that a click during the panel lock is logged and dropped. Claim1
    // takes that lock and Claim3 releases it, so these buttons do nothing while a row is being
    // animated.
    const auto locked = [this](void (KUI_TaskPanel::*handler)()) {
        return [this, handler] {
            if (CheckIsLock()) {
                Log::Info("isLock......");
                return;
            }
            (this->*handler)();
        };
    };
    widgets.OnClick("AwardPanel/Content/Button", locked(&KUI_TaskPanel::OnAwardBtnClick), connections_);
    widgets.OnClick("DayTaskBtn", locked(&KUI_TaskPanel::OnTaskBtnClick), connections_);
    widgets.OnClick("MerTaskBtn", locked(&KUI_TaskPanel::OnMerBtnClick), connections_);
    widgets.OnClick("Btn_Close", locked(&KUI_TaskPanel::OnClickExitBtn), connections_);

    InitTypeItem();

    LevelDateManger* missions = LevelDateManger::m_Instance();
    // The subscriptions come before missions->Init() so that signals raised during it already
    // reach the panel. Those using the panel capture it directly and rely on connections_ being a
    // member.
    connections_.emplace_back(missions->RowsChanged.Add([this] { merItemEnter(); }));
    connections_.emplace_back(missions->MerTimeChanged.Add([this](int32_t id, int32_t left) {
        if (MerItem* row = RowOf(id)) row->ShowMerTime(left);
    }));
    // Mission coins count up into the top bar, from the middle of the screen.
    connections_.emplace_back(missions->CoinReward.Add([](int32_t coins) {
        // Without the home screen there is no top bar to fly to, so the amount is added to the
        // player's coins directly.
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
            home->PlayCoinFly(ToText(coins), Vector3::Zero(), nullptr, false);
        else
            PlayerDate::ChangeCoinCount(ToText(coins), true, false, false);
    }));
    connections_.emplace_back(missions->ArmyReward.Add([this](NewCompositeType type, int32_t levels) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->UIlEVEUpdate();
        // Maps the type to the id pair used by UpateImg_Origin: 0 gives (3, 1), 1 gives (3, 2), 2
        // gives (4, 1) and 3 gives (4, 2). By the titles in ShowAwardContent these are Miner,
        // Warrior, Archer and Mage.
        const auto index = static_cast<int32_t>(type);
        UpateImg_Origin(index < 2 ? 3 : 4, index % 2 + 1, levels);
    }));
    // The rows must exist before the manager starts, since its signals look for them. The explicit
    // merItemEnter afterwards fills them even if Init raised no RowsChanged.
    FillMissions();
    missions->Init();
    merItemEnter();
    if (MercenaryContentList) MercenaryContentList->SetActive(false);
}

// Without a template or grid the list stays empty; the loops over taskList then have nothing to do
// and Claim1 refuses every index.
void KUI_TaskPanel::InitTypeItem() {
    const GameObject* sample = RowTemplate(kTaskItemKey, "taskitem");
    if (sample == nullptr || !mListContent) return;
    CheckTemplate(sample, "taskitem", TaskItem::kWidgetPaths);
    Transform* grid = mListContent->GetTransform();
    for (int32_t i = 0; i < kTaskRows; ++i) {
        GameObject* row = Instantiate(sample, grid);
        row->SetName("taskitem" + ToText(i));
        row->SetActive(true);
        taskList.push_back(std::make_unique<TaskItem>(row));
        taskList.back()->mUIIndex = i;
    }
    UpdateInitItem();
    KUICtrl::FixedGridRange(mListContent.Get(), true, 1, kTaskRows);
}

// Creates a fixed number of rows with no mission attached; merItemEnter binds them and can do so
// again without creating new ones.
void KUI_TaskPanel::FillMissions() {
    const GameObject* sample = RowTemplate(kMerItemKey, "meritem");
    if (sample == nullptr || !mMerContent) return;
    CheckTemplate(sample, "meritem", MerItem::kWidgetPaths);
    for (int32_t i = 0; i < kMissionRows; ++i) {
        GameObject* row = Instantiate(sample, mMerContent->GetTransform());
        row->SetName("meritem" + ToText(i));
        row->SetActive(true);
        merList.push_back(std::make_unique<MerItem>(row));
    }
}

// Pairs tasks with rows by current place in taskList. When there are fewer tasks than rows, the
// remaining rows are left as they are.
void KUI_TaskPanel::UpdateInitItem() {
    const auto& day = TaskManager::m_Instance()->mCurTaskInfos;
    for (size_t k = 0; k < taskList.size(); ++k) {
        if (k < day.size()) taskList[k]->Init(day[k]);
    }
}

// Both ways of entering end in virtualEnter, so the refresh is written only once.
void KUI_TaskPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    virtualEnter(paras);
}

void KUI_TaskPanel::virtualEnter(const ParamArray& /*paras*/) {
    if (!PlayerPrefs::HasKey("TsakBtnState")) PlayerPrefs::SetInt("TsakBtnState", 1);
    taskState = PlayerPrefs::GetInt("TsakBtnState", 1);
    if (subScrollRect) subScrollRect->SetVerticalNormalizedPosition(1.0f);
    // The rows update before the sort, which reads the BtnState of their infos.
    for (const auto& row : taskList)
        row->UpdateInfo();
    RefreshMissionState();
    UpdatBliandRenWu();
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
}

// Orders rows by BtnState from high to low and equal states by rising Id; a row without info
// counts as state -1. For example (state 1, Id 4), (state 2, Id 7), (state 1, Id 3) become Ids 7,
// 3, 4.
void KUI_TaskPanel::RefreshMissionState() {
    std::stable_sort(taskList.begin(), taskList.end(), [](const auto& a, const auto& b) {
        const int32_t sa = a->mInfo ? a->mInfo->BtnState : -1;
        const int32_t sb = b->mInfo ? b->mInfo->BtnState : -1;
        if (sa != sb) return sa > sb;
        const int32_t ia = a->mInfo ? a->mInfo->Id : 0;
        const int32_t ib = b->mInfo ? b->mInfo->Id : 0;
        return ia < ib;
    });
    // Walks from the back because each row is put in front of the earlier ones: with three rows, 2
    // goes first, then 1, then 0, which leaves the siblings as 0, 1, 2 like taskList.
    for (auto k = static_cast<int32_t>(taskList.size()) - 1; k >= 0; --k) {
        TaskItem& row = *taskList[static_cast<size_t>(k)];
        row.mUIIndex = k;
        if (GameObject* object = row.Row()) object->GetTransform()->SetAsFirstSibling();
    }
}

void KUI_TaskPanel::UpdatBliandRenWu() {
    if (!RenWu) return;
    // If the atlas has no such sprite, the button keeps the picture it has.
    if (auto sprite = AtlasSprite(IsChinese() ? "renwu_zhongsp" : "renwu_yingsp")) RenWu->SetSprite(sprite);
}

// Starts the claim animation of a row. The last row is refused, as it has nothing below it to move
// up: with five rows, indices 0 to 3 are accepted. An empty list makes the limit -1, so index 0 is
// refused as well.
void KUI_TaskPanel::Claim1(int32_t index) {
    if (Claiming() || index < 0 || index >= static_cast<int32_t>(taskList.size()) - 1) return;
    Lock();
    curClaimIndex = index;
    // The grid and the scrolling stay off until Claim3, because the animation places the rows by
    // hand and the layout must not put them back.
    if (mListContent) mListContent->SetEnabled(false);
    if (subScrollRect) subScrollRect->SetEnabled(false);
    mScaleObject = Ref<GameObject>(taskList[static_cast<size_t>(index)]->Row());
    mClaimScaleLerp.reset();
    claimStep_ = 1;
}

// Second phase, once the row has finished scaling: it moves to the last row's place at full size,
// while the rows below it prepare to move up and free that place. Claim1 guarantees at least one
// row after the claimed one.
void KUI_TaskPanel::Claim2() {
    GameObject* row = mScaleObject.Get();
    GameObject* last = taskList.back()->Row();
    if (row != nullptr) {
        if (last != nullptr) row->GetTransform()->SetPosition(last->GetTransform()->Position());
        row->GetTransform()->SetLocalScale(Vector3::One());
    }
    // Each row notes its starting position before the slide, as RrfreshPosForTop is given the
    // total offset so far and not a step.
    for (size_t k = static_cast<size_t>(curClaimIndex) + 1; k < taskList.size(); ++k)
        taskList[k]->WritePos();
    // One grid line is the cell height plus the vertical spacing; a cell 100 high with spacing 10
    // would give a rise of 110.
    const float rise = mListContent ? mListContent->CellSize().y + mListContent->Spacing().y : 0.0f;
    mClaimPosLerp.resetFloat(0.0f, rise);
    mClaimPosLerp.reset();
    claimStep_ = 2;
}

// Ends the claim by moving the row to the end of taskList: claiming index 2 of five rows turns 0,
// 1, 2, 3, 4 into 0, 1, 3, 4, 2. The sibling order gets the same change, so the grid, on again,
// lays the rows out where the slide left them.
void KUI_TaskPanel::Claim3() {
    claimStep_ = 0;
    UnLock();
    if (mListContent) mListContent->SetEnabled(true);
    if (subScrollRect) subScrollRect->SetEnabled(true);
    const auto at = taskList.begin() + curClaimIndex;
    // The row is moved out of its slot first; erasing the slot while it still owned the row would
    // destroy the TaskItem.
    std::unique_ptr<TaskItem> claimed = std::move(*at);
    taskList.erase(at);
    if (GameObject* row = claimed->Row()) row->GetTransform()->SetAsLastSibling();
    taskList.push_back(std::move(claimed));
    for (size_t k = 0; k < taskList.size(); ++k)
        taskList[k]->mUIIndex = static_cast<int32_t>(k);
}

// Advances at most one claim phase per call: when scaling ends, Claim2 runs at once but the slide
// begins with the next call. The final slide value is applied before Claim3 restores the layout.
void KUI_TaskPanel::Run(float SecTime) {
    // The developer key A plays the third row's claim animation.
    if (GameMain::ShortcutsAllowed() && !Claiming() && Input::GetKeyDown(KeyCode::A)) Claim1(2);
    if (claimStep_ == 1) {
        const float scale = mClaimScaleLerp.fRun(SecTime);
        if (GameObject* row = mScaleObject.Get())
            row->GetTransform()->SetLocalScale(Vector3{scale, scale, scale});
        if (mClaimScaleLerp.isFinished()) Claim2();
    } else if (claimStep_ == 2) {
        const float value = mClaimPosLerp.fRun(SecTime);
        for (size_t k = static_cast<size_t>(curClaimIndex) + 1; k < taskList.size(); ++k)
            taskList[k]->RrfreshPosForTop(value);
        if (mClaimPosLerp.isFinished()) Claim3();
    }
    // Counts independently of the claim and hides the picture once, on the call where the time
    // reaches zero.
    if (originTimeLeft > 0.0f) {
        originTimeLeft -= SecTime;
        if (originTimeLeft <= 0.0f) SetOriginVisible(Img_Origin, false);
    }
}

void KUI_TaskPanel::OnTaskBtnClick() {
    PlayBtnSound();
    taskState = PlayerPrefs::GetInt("TsakBtnState", 1);
}

void KUI_TaskPanel::OnMerBtnClick() {
    PlayBtnSound();
    taskState = PlayerPrefs::GetInt("TsakBtnState", 1);
}

void KUI_TaskPanel::OnClickExitBtn() {
    if (PlayerDate::isSwitchBtnTime) return;
    PlayBtnSound();
    ABUIManagerDepend::m_Instance()->CloseUI(kPanelName, false, false, nullptr, 1.0f, {});
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->IsShowBottom(true);
        bar->SwitchPanel(3);
    }
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->IsShowHomePanelBtn(true);
    // The fight show hidden by virtualEnter returns 0.4 s after the close. The callback captures
    // nothing and looks the home up again, so it does not depend on this panel or on the home
    // still being there.
    RunLater(0.4f, [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(true);
        TutorialManager::m_Instance()->ShowTutorial(true);
    });
}

// Row i gets mission i and surplus rows get null; missions beyond the number of rows are not
// shown. The pointers lead into useLevelList itself, so they hold only until that vector
// reallocates or drops the element.
void KUI_TaskPanel::merItemEnter() {
    std::vector<LevelDate>& missions = LevelDateManger::m_Instance()->useLevel.useLevelList;
    for (size_t i = 0; i < merList.size(); ++i)
        merList[i]->SetMessage(i < missions.size() ? &missions[i] : nullptr);
}

// Null when no row carries the id, which callers must expect, since a time signal may concern a
// mission without a row.
MerItem* KUI_TaskPanel::RowOf(int32_t levelId) const {
    for (const auto& row : merList) {
        if (row->LevelId == levelId) return row.get();
    }
    return nullptr;
}

// Any id other than 3 is taken as 4, and any playId other than 1 as 2, so ArmySprite gets one of
// four known pairs. A new reward while the picture is up replaces it and restarts the countdown.
void KUI_TaskPanel::UpateImg_Origin(int32_t id, int32_t playId, int32_t value) {
    if (!Img_Origin) return;
    const std::string sprite = MerItem::ArmySprite(id == 3 ? 3 : 4, playId == 1 ? 1 : 2);
    if (Img_heart) {
        if (auto picture = AtlasSprite(sprite)) Img_heart->SetSprite(picture);
    }
    if (Img_OriginText) Img_OriginText->SetText("Lv+" + ToText(value));
    SetOriginVisible(Img_Origin, true);
    originTimeLeft = kOriginShowSeconds;
}

// The index k must be 0 to 3 and is not checked. The text is ignored when hiding.
void KUI_TaskPanel::ShowAwardImage(size_t k, bool shown, const std::string& text) {
    if (awardImages[k]) awardImages[k]->GetGameObject()->SetActive(shown);
    if (shown && awardTexts[k]) awardTexts[k]->SetText(text);
}

// Chooses between three layouts, the first match winning: levelId 2 with count 3 shows Image2 and
// Image3, a non-zero playId shows the army picture in Image4, and anything else shows the amount
// in Image1. For example levelId 4, playId 2 and Value 3 give "Mage" with "Lv+3".
void KUI_TaskPanel::ShowAwardContent(int32_t levelId, int32_t count, int32_t Value, int32_t playId) {
    if (AwardPanel) AwardPanel->SetActive(true);
    const std::string value = ToText(Value);
    if (levelId == 2 && count == 3) {
        ShowAwardImage(0, false, "");
        ShowAwardImage(1, true, "+" + value);
        ShowAwardImage(2, true, "x1");
        ShowAwardImage(3, false, "");
        return;
    }
    if (playId != 0) {
        const std::string sprite = MerItem::ArmySprite(levelId, playId);
        if (sprite.empty()) return;
        const bool chinese = IsChinese();
        const char* title = nullptr;
        if (levelId == 4)
            title = playId == 2 ? (chinese ? "法师" : "Mage") : (chinese ? "弓手" : "Archer");
        else
            title = playId == 2 ? (chinese ? "战士" : "Warrior") : (chinese ? "矿工" : "Miner");
        if (awardImages[3]) {
            if (auto picture = AtlasSprite(sprite)) awardImages[3]->SetSprite(picture);
        }
        if (Image4Title) Image4Title->SetText(title);
        for (size_t k = 0; k < 3; ++k)
            ShowAwardImage(k, false, "");
        ShowAwardImage(3, true, "Lv+" + value);
        return;
    }
    ShowAwardImage(0, true, "+" + value);
    for (size_t k = 1; k < 4; ++k)
        ShowAwardImage(k, false, "");
}

void KUI_TaskPanel::OnAwardBtnClick() {
    if (AwardPanel) AwardPanel->SetActive(false);
    GameObject* asked = merItemID.Get();
    // Cleared before the claim, so another press of the button finds no row to claim. With no row
    // asked for, the button just closes the pop-up.
    merItemID = Ref<GameObject>();
    for (const auto& row : merList) {
        if (asked == nullptr || row->Row() != asked) continue;
        row->Lingqu();
        return;
    }
}
