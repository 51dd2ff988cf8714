#include "meta/KUI_TaskPanel.h"

#include "board/NewCompositeManager.h"
#include "board/UI_CompositePanel.h"
#include "data/LevelDateManger.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/KUICtrl.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/TaskManager.h"

using namespace engine;

namespace {

constexpr const char* kPanelName = "KUI_TaskPanel";
constexpr const char* kGridPath = "Root/Scroll/Grid";

// Mission coins go through the board's coin counter, as every coin change of the home screen does.
void CreditCoins(int32_t coins) {
    const std::string amount = ToText(coins);
    if (UI_CompositePanel* counter = UIManager::m_Instance()->UI_CompositePanel) {
        counter->ChangeCompositePanelCoins(amount, true, true);
    } else {
        PlayerDate::ChangeCoinCount(amount, true, false, false);
    }
}

}  // namespace

KUI_TaskPanel* KUI_TaskPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_TaskPanel>(kPanelName);
}

void KUI_TaskPanel::Open() {
    ABUIManagerDepend::m_Instance()->OpenUI(kPanelName, false, nullptr, 1.0f, true, {});
}

KUI_TaskPanel::~KUI_TaskPanel() {
    TaskManager::m_Instance()->IsMerItem = false;
}

void KUI_TaskPanel::Init() {
    const PanelWidgets widgets(kPanelName, Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    initUI();
}

void KUI_TaskPanel::initUI() {
    const PanelWidgets widgets(kPanelName, Resource());
    widgets.OnClick(
        "Root/Btn_close", [this] { OnClickClose(); }, connections_);
    if (GameObject* origin = widgets.Child("Root/Img_Origin")) origin->SetActive(false);

    LevelDateManger* missions = LevelDateManger::m_Instance();
    connections_.emplace_back(missions->RowsChanged.Add([this] { merItemEnter(); }));
    connections_.emplace_back(missions->MerTimeChanged.Add([this](int32_t id, int32_t left) {
        if (MerItem* row = RowOf(id)) row->ShowMerTime(left);
    }));
    connections_.emplace_back(missions->CoinReward.Add([](int32_t coins) { CreditCoins(coins); }));
    connections_.emplace_back(missions->ArmyReward.Add([this](NewCompositeType type, int32_t levels) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->UIlEVEUpdate();
        const auto index = static_cast<int32_t>(type);
        UpateImg_Origin(index < 2 ? 3 : 4, index % 2 + 1, levels);
    }));
    missions->Init();
    FillList();
    merItemEnter();
}

void KUI_TaskPanel::FillList() {
    const PanelWidgets widgets(kPanelName, Resource());
    GameObject* grid = widgets.Child(kGridPath);
    GameObject* sample = widgets.Child("Root/MerItem");
    if (grid == nullptr || sample == nullptr) return;
    sample->SetActive(false);
    const auto count = static_cast<int32_t>(LevelDateManger::m_Instance()->useLevel.useLevelList.size());
    for (int32_t i = 0; i < count; ++i) {
        GameObject* row = Instantiate(sample, grid->GetTransform());
        row->SetName("MerItem" + ToText(i));
        row->SetActive(true);
        merList.push_back(std::make_unique<MerItem>(row));
        for (const char* button : {"Btn_start", "Btn_claim"}) {
            Transform* found = row->GetTransform()->Find(button);
            Button* control = found != nullptr ? found->GetGameObject()->GetComponent<Button>() : nullptr;
            if (control != nullptr)
                connections_.emplace_back(control->onClick.Add([this] { PlayBtnSound(); }));
        }
    }
    // One row a line: the grid grows downwards until the scroll view reaches the last row.
    KUICtrl::FixedGridRange(grid->GetComponent<GridLayoutGroup>(), true, 1, count);
}

void KUI_TaskPanel::merItemEnter() {
    std::vector<LevelDate>& missions = LevelDateManger::m_Instance()->useLevel.useLevelList;
    for (size_t i = 0; i < merList.size(); ++i)
        merList[i]->SetMessage(i < missions.size() ? &missions[i] : nullptr);
}

MerItem* KUI_TaskPanel::RowOf(int32_t levelId) const {
    for (const auto& row : merList) {
        if (row->LevelId() == levelId) return row.get();
    }
    return nullptr;
}

void KUI_TaskPanel::UpateImg_Origin(int32_t id, int32_t playId, int32_t value) {
    int32_t type = -1;
    if (id == 3) type = playId == 1 ? 0 : playId == 2 ? 1 : -1;
    if (id == 4) type = playId == 1 ? 2 : playId == 2 ? 3 : -1;
    if (type < 0) return;
    const PanelWidgets widgets(kPanelName, Resource());
    GameObject* origin = widgets.Child("Root/Img_Origin");
    if (origin == nullptr) return;
    if (Image* army = widgets.Get<Image>("Root/Img_Origin/Img_army")) {
        const std::string sprite = "army" + ToText(type) + "_1sp";
        if (auto picture = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite))
            army->SetSprite(picture);
    }
    if (Text* level = widgets.Get<Text>("Root/Img_Origin/Txt_level")) level->SetText("Lv+" + ToText(value));
    origin->SetActive(true);
    originTimeLeft = kOriginShowSeconds;
}

void KUI_TaskPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    TaskManager::m_Instance()->IsMerItem = true;
    merItemEnter();
}

void KUI_TaskPanel::virtualEnter(const ParamArray& /*paras*/) {
    TaskManager::m_Instance()->IsMerItem = true;
    merItemEnter();
}

void KUI_TaskPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    TaskManager::m_Instance()->IsMerItem = false;
}

void KUI_TaskPanel::Run(float SecTime) {
    if (originTimeLeft <= 0.0f) return;
    originTimeLeft -= SecTime;
    if (originTimeLeft > 0.0f) return;
    if (GameObject* origin = PanelWidgets(kPanelName, Resource()).Child("Root/Img_Origin"))
        origin->SetActive(false);
}

void KUI_TaskPanel::OnClickClose() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    ABUIManagerDepend::m_Instance()->CloseUI(kPanelName, false, false, nullptr, 1.0f, {});
}

void KUI_TaskPanel::UpdateInitItem() {
    // The panel lists the missions for now; its task rows come with the task panel's own rows.
    engine::Log::Debug("KUI_TaskPanel: the day's task rows are rebound");
}
