/*
 * Drives the game-mode carousel: items set their own stacking and glow, a drag receiver turns
 * pointer movement into carousel moves, and UI_GameMode binds the clicks and keeps the endless
 * lock up to date. The lock is the active state of an item's first child, written by RefreshLocks
 * and read by the items when they decide whether to glow. The view also installs two static hooks
 * on EnhanceScrollView and clears them when destroyed, so one view should exist at a time.
 */
#include "home/UI_GameMode.h"

#include "battle/GameModeManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/Toast.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

// Local z of the "eff" child while its item glows; Glow puts it back to 0 otherwise.
constexpr float kGlowZ = -2.5f;

// The home panel's endless limit; while the panel is still being built, the value it starts with.
int32_t EndlessLimit() {
    if (const KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) return home->EndlessLimitLevelMin;
    return GameModeManager::m_Instance()->EndlessLevel;
}

GameObject* ChildNamed(Transform* parent, const std::string& name) {
    Transform* found = parent->Find(name);
    return found != nullptr ? found->GetGameObject() : nullptr;
}

void SetZ(GameObject* go, float z) {
    Transform* trs = go->GetTransform();
    Vector3 position = trs->LocalPosition();
    position.z = z;
    trs->SetLocalPosition(position);
}

}  // namespace

// Children that do not exist leave an empty Ref, which the other methods test for. The lock is
// found by position and not by name, so it has to stay the first child in the layout.
void MyKUIEnhanceItem::FindParts() {
    Transform* trs = GetTransform();
    rawImage = Ref<Image>(GetGameObject()->GetComponent<Image>());
    uButton = Ref<Button>(GetGameObject()->GetComponent<Button>());
    effObj = Ref<GameObject>(ChildNamed(trs, "eff"));
    childZero = Ref<GameObject>(trs->ChildCount() > 0 ? trs->GetChild(0)->GetGameObject() : nullptr);
    xuanzhong = Ref<GameObject>(ChildNamed(trs, "eff_xuanzhong"));
}

void MyKUIEnhanceItem::OnStart() {
    // Comes first because the click binding below needs uButton.
    FindParts();
    if (Button* button = uButton.Get())
        click_ = ScopedConnection(button->onClick.Add([this] { OnClickKUIButton(); }));
}

void MyKUIEnhanceItem::OnClickKUIButton() {
    OnClickEnhanceItem();
}

// An item without children counts as unlocked here, whereas SetSelectState does not light such an
// item.
bool MyKUIEnhanceItem::IsLocked() const {
    const GameObject* lock = childZero.Get();
    return lock != nullptr && lock->ActiveSelf();
}

void MyKUIEnhanceItem::SetItemDepth(float depthCurveValue, int32_t /*depthFactor*/, int32_t itemCount) {
    // The product is cut toward zero: with 4 items, a depth of 0.5 gives index 2, and 0.7 gives
    // 2.8 and so also 2. Later siblings are drawn on top.
    GetTransform()->SetSiblingIndex(static_cast<int32_t>(depthCurveValue * static_cast<float>(itemCount)));
}

// The two parts work independently: "eff" stays active and is moved in z, while "eff_xuanzhong" is
// switched on and off. Either may be missing.
void MyKUIEnhanceItem::Glow(bool on) {
    if (GameObject* eff = effObj.Get()) SetZ(eff, on ? kGlowZ : 0.0f);
    if (GameObject* glow = xuanzhong.Get()) glow->SetActive(on);
}

void MyKUIEnhanceItem::SetSelectState(bool isCenter) {
    mCenterClick = isCenter;
    // Without "eff" the glow is left alone altogether, but mCenterClick has already been recorded.
    if (!effObj) return;
    if (isCenter) {
        // A locked mode keeps whatever glow it had: only an open mode lights up in the centre.
        if (childZero && !childZero->ActiveSelf()) Glow(true);
        return;
    }
    // Leaving the centre puts the glow out whether or not the mode is locked.
    Glow(false);
}

void MyKUIEnhanceItem::ShowItemEff() {
    // Searches again unless the item is known to be unlocked and has its "eff", which also covers
    // a call before OnStart, when the references are still empty. The glow then comes on without
    // regard to the lock, unlike in SetSelectState.
    if (!(childZero && !childZero->ActiveSelf() && effObj)) FindParts();
    Glow(true);
}

void MyKUIEnhanceItem::ShowOnceTimeEff() {
    // Applies to the endless item while it is still locked, and lights it despite the lock. The
    // stored preference is not read here, so a repeated call lights it again.
    if (GetGameObject()->Name() != "Btn_Endless" || !IsLocked()) return;
    Glow(true);
    PlayerPrefs::SetInt("FirstEndlessMode", 2);
}

void MyKUIEnhanceItem::RemapReferences(const RefRemap& remap) {
    // The base class handles its own references first. A new Ref field in this class needs its own
    // line here.
    EnhanceItem::RemapReferences(remap);
    remap.Apply(uButton);
    remap.Apply(rawImage);
    remap.Apply(effObj);
    remap.Apply(childZero);
    remap.Apply(xuanzhong);
}

EnhanceScrollView* UDragEnhanceView::ScrollView() const {
    if (EnhanceScrollView* own = enhanceScrollView.Get()) return own;
    // An item's answer is final even if it is null; the shared instance is used just for objects
    // that have no EnhanceItem.
    if (auto* item = GetGameObject()->GetComponent<EnhanceItem>()) return item->ScrollView();
    return EnhanceScrollView::GetInstance();
}

void UDragEnhanceView::OnBeginDrag(PointerEventData& /*eventData*/) {
    // dirPos has two meanings: the starting x during a drag, and the distance travelled once it
    // ends.
    dirPos = GetTransform()->LocalPosition().x;
}

void UDragEnhanceView::OnDrag(PointerEventData& eventData) {
    if (EnhanceScrollView* view = ScrollView()) view->OnDragEnhanceViewMove(eventData.delta);
}

void UDragEnhanceView::OnEndDrag(PointerEventData& /*eventData*/) {
    // Starting at x 100 and ending at 60 gives -40, so the sign carries the direction. This relies
    // on OnBeginDrag having stored the start.
    dirPos = GetTransform()->LocalPosition().x - dirPos;
    if (EnhanceScrollView* view = ScrollView()) view->OnDragEnhanceViewEnd(dirPos);
}

void UDragEnhanceView::RemapReferences(const RefRemap& remap) {
    remap.Apply(enhanceScrollView);
}

UI_GameMode::UI_GameMode(GameObject* root) : UI_UIBase(root) {
    const PanelWidgets widgets("KUI_CompoundPanel/Root_GameMode", root);
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    carousel_ = Ref<EnhanceScrollView>(widgets.Get<EnhanceScrollView>("GameModeView"));
    if (EnhanceScrollView* view = carousel_.Get()) {
        Transform* items = view->GetTransform();
        // Children lacking a MyKUIEnhanceItem or a Button get no click handler.
        for (int32_t i = 0; i < items->ChildCount(); ++i) {
            auto* item = items->GetChild(i)->GetGameObject()->GetComponent<MyKUIEnhanceItem>();
            auto* button = item != nullptr ? item->GetGameObject()->GetComponent<Button>() : nullptr;
            if (button == nullptr) continue;
            // The handler keeps a Ref and resolves it at the click; OnClickMode then tests the
            // result for null.
            const Ref<MyKUIEnhanceItem> ref(item);
            buttons_.emplace_back(button->onClick.Add([this, ref] { OnClickMode(ref.Get()); }));
        }
        widgets.OnClick(
            "Btn_Left",
            [this] {
                if (EnhanceScrollView* v = carousel_.Get()) v->OnBtnLeftClick();
            },
            buttons_);
        widgets.OnClick(
            "Btn_Right",
            [this] {
                if (EnhanceScrollView* v = carousel_.Get()) v->OnBtnRightClick();
            },
            buttons_);
    }
    // Neither hook captures this. The second finds the view through UIManager and answers
    // nomalType until the view has been published there, which is still the case during this
    // constructor.
    EnhanceScrollView::endlessLimitLevelMin = [] { return EndlessLimit(); };
    EnhanceScrollView::lastModeType = [] {
        const UI_GameMode* view = UIManager::m_Instance()->UI_GameMode;
        return view != nullptr ? view->lastModeType : ModeType::nomalType;
    };
    RefreshLocks();
}

UI_GameMode::~UI_GameMode() {
    // The hooks are static and would outlive the view. They are cleared unconditionally, so an old
    // view has to go before its successor is built.
    EnhanceScrollView::endlessLimitLevelMin = nullptr;
    EnhanceScrollView::lastModeType = nullptr;
}

void UI_GameMode::ShowGameMode(int32_t ISNomal) {
    if (ISNomal != 1) return;
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (ModeLogicManager::m_Instance()->CurModeType == ModeType::nomalType && home != nullptr)
        home->SetGameMode(1);
    if (home != nullptr) home->ModeSelection(true);
    // The hide waits 0.5 s while the tutorial call below runs at once. The root is read when the
    // timer fires, and the Animator is found even on an inactive object.
    Later(*this, 0.5f, [](UI_GameMode& view) {
        if (GameObject* root = view.ui_compoment.Get()) {
            if (auto* animator = root->GetComponentInChildren<Animator>(true))
                animator->GetGameObject()->SetActive(false);
            root->SetActive(false);
        }
    });
    // The bars' hook ShowHideBottomTop hides the menu root whatever its argument; called on every home
    // entry it would leave the menu (and the ranking in it) unreachable, so the level view keeps it.
    TutorialManager::m_Instance()->ShowTutorial(true);
}

void UI_GameMode::OnShow() {
    // The overlay is brought up to date before the carousel moves, since the items read their
    // locked state from it.
    RefreshLocks();
    if (EnhanceScrollView* view = carousel_.Get()) view->OpenEndless();
}

void UI_GameMode::RefreshLocks() {
    EnhanceScrollView* view = carousel_.Get();
    if (view == nullptr) return;
    Transform* endless = view->GetTransform()->Find("Btn_Endless");
    if (endless == nullptr || endless->ChildCount() == 0) return;
    // The limit itself is still locked: with a limit of 20, level 20 shows the overlay and level
    // 21 hides it. The glow is not touched here.
    endless->GetChild(0)->GetGameObject()->SetActive(PlayerDate::mPlayLevel <= EndlessLimit());
}

void UI_GameMode::OnClickMode(MyKUIEnhanceItem* item) {
    EnhanceScrollView* view = carousel_.Get();
    // Clicks during a glide, or while the carousel refuses changes, are dropped without sound or
    // message.
    if (item == nullptr || view == nullptr || view->xj_needTween || !view->canChangeItem) return;
    if (view->curCenterItem.Get() != item) return;
    PlayBtnSound();
    ShowToast(LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese ? "敬请期待!"
                                                                                     : "Coming Soon!");
}
