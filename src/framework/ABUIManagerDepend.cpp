/*
 * Opens, closes and drives the UI panels. A registry name leads through nameToAssetBundleNameList
 * to a bundle, from there to a template, and through Factories to the panel object that is tied to
 * the new instance. Opening and closing set the panel's state and call its hooks; a close is
 * finished later by Update, which either destroys the panel and releases its bundle or keeps it
 * for the next opening. VirtualUI names panels that are shown but not run. Panel classes must be
 * registered before Init, which already makes one panel.
 */
#include "framework/ABUIManagerDepend.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ABManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// Accepts a null animator, so panels without one need no check at the call. A positive `advance`
// steps the animator at once; Update passes its frame time because it deactivates the object right
// afterwards.
void PoseEntered(Animator* a, float advance) {
    if (a == nullptr) return;
    a->Rebind();
    a->Play("Enter", 0, 1.0f);
    if (advance > 0.0f) a->Update(advance);
}

}  // namespace

ABUIManagerDepend::ABUIManagerDepend() = default;

std::map<std::string, ABUIManagerDepend::PanelFactory>& ABUIManagerDepend::Factories() {
    // Created on first use, so RegisterPanel works even when called during static initialization
    // of another source file.
    static std::map<std::string, PanelFactory> factories;
    return factories;
}

// Pairs a registry name with a bundle name. For a panel that is not multi, the bundle name is also
// the name of the template asset.
const std::vector<std::pair<std::string, std::string>>& ABUIManagerDepend::PanelTable() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"KUI_GamePanel", "kui_gamepanel"},
        {"KUI_EndPanel", "kui_endpanel"},
        {"KUI_PausePanel", "kui_pausepanel"},
        {"KUI_Coins", "kui_coins"},
        {"KUI_CompoundPanel", "kui_compoundpanel"},
        {"KUI_RelivePanel", "kui_relivepanel"},
        {"KUI_HintPanel", "kui_hintpanel"},
        {"KUI_InterimPanel", "kui_interimpanel"},
        {"KUI_MainInterfaceBtn", "kui_maininterfacebtn"},
        {"KUI_ChatPanel", "kui_chatpanel"},
        {"KUI_TutorialPanel", "kui_tutorialpanel"},
        {"KUI_VipPanel", "kui_vippanel"},
        {"KUI_BlindBox", "kui_blindbox"},
        {"KUI_TaskPanel", "kui_taskpanel"},
        {"KUI_SignInPanel", "kui_signinpanel"},
        {"KUI_QuitPanel", "kui_quitpanel"},
        {"KUI_SkinPanel", "kui_skinpanel"},
        {"KUI_QuickModePanel", "kui_quickmodepanel"},
        {"KUI_PreparePanel", "kui_preparepanel"},
        {"KUI_LevelMapPanel", "kui_levelmappanel"},
        {"KUI_ShopPanel", "kui_shoppanel"},
        {"KUI_NoEnoughCoins", "kui_noenoughcoins"},
        {"KUI_OnlineRewardsPanel", "kui_onlinerewardspanel"},
    };
    return table;
}

bool ABUIManagerDepend::Init(const ParamArray& pParas) {
    ResourceList.clear();
    InstanceList.clear();
    nameToAssetBundleNameList.clear();
    VirtualUI.clear();
    UIStack = {};
    // The table has to be filled before PreLoad, because MakePanel looks the bundle up there. A
    // failed preload is logged and does not stop Init, which returns true regardless.
    for (const auto& [name, bundle] : PanelTable())
        AddNameToABName(name, bundle);
    PreLoad("KUI_MainInterfaceBtn", true);
    AddIgnoreEnter("KUI_EndPanel");
    BaseManager<ABUIManagerDepend>::Init(pParas);
    return true;
}

// The first mapping of a name wins; a later call with the same name is ignored.
void ABUIManagerDepend::AddNameToABName(const std::string& name, const std::string& assetBundleName) {
    for (const auto& entry : nameToAssetBundleNameList) {
        if (entry.first == name) return;
    }
    nameToAssetBundleNameList.emplace_back(name, assetBundleName);
}

// Returns a shared pointer so that the panel outlives a hook that removes it from InstanceList
// while the caller still uses it.
std::shared_ptr<UIBase> ABUIManagerDepend::Find(const std::string& name) const {
    for (const auto& [n, panel] : InstanceList) {
        if (n == name) return panel;
    }
    return nullptr;
}

bool ABUIManagerDepend::IsVirtual(const std::string& name) const {
    return std::find(VirtualUI.begin(), VirtualUI.end(), name) != VirtualUI.end();
}

void ABUIManagerDepend::RemoveInstance(const std::string& name) {
    std::erase_if(InstanceList, [&](const auto& entry) { return entry.first == name; });
}

// Makes the panel object and its scene instance but neither lists it nor calls its Init; Open and
// PreLoad do both. For KUI_Coins the multi form loads "multi/kui_coins" and takes the asset
// "KUI_Coins", while the single form loads "single/ui/kui_coins" and takes the asset "kui_coins".
std::shared_ptr<UIBase> ABUIManagerDepend::MakePanel(const std::string& name, bool isMulti, float speed) {
    std::string key;
    std::string assetName = name;
    if (auto it = ResourceList.find(name); it != ResourceList.end()) {
        // The bundle was requested before, so its key is reused without a new load or another
        // reference.
        key = it->second;
        if (!isMulti) {
            for (const auto& [n, b] : nameToAssetBundleNameList) {
                if (n == name) assetName = b;
            }
        }
    } else {
        std::string bundle;
        for (const auto& [n, b] : nameToAssetBundleNameList) {
            if (n == name) bundle = b;
        }
        if (bundle.empty()) {
            Log::Warning("panel '" + name + "' is not in the panel table");
            return nullptr;
        }
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        if (isMulti) {
            key = loader->LoadAssetBundle(bundle, true, false);
        } else {
            key = loader->LoadAssetBundle("ui/" + bundle, false, false);
            assetName = bundle;
        }
        // Remembered so that Update can release this same key when the panel is destroyed.
        ResourceList[name] = key;
    }
    auto prefab = ABManagerDepend::m_Instance()->GetResource<PrefabAsset>(key, assetName);
    // A bundle that failed to load also ends up here, since LoadAssetBundle returns the key even
    // on failure.
    if (!prefab || prefab->Template() == nullptr) {
        Log::Warning("panel '" + name + "': template '" + assetName + "' not found in " + key);
        return nullptr;
    }
    auto factory = Factories().find(name);
    if (factory == Factories().end()) {
        Log::Warning("panel '" + name + "' has no panel class");
        return nullptr;
    }
    std::shared_ptr<UIBase> panel = factory->second();
    GameObject* uiRoot = GameObject::Find("Canvas/UI");
    GameObject* instance =
        Instantiate(prefab->Template(), uiRoot != nullptr ? uiRoot->GetTransform() : nullptr, false);
    if (instance == nullptr) return nullptr;
    instance->SetName(name);
    instance->SetActive(true);
    // With both offsets at zero the rectangle's corners sit on its anchors, so a panel anchored
    // from (0, 0) to (1, 1) fills its parent.
    if (auto* rect = dynamic_cast<RectTransform*>(instance->GetTransform())) {
        rect->SetOffsetMin(Vector2{0, 0});
        rect->SetOffsetMax(Vector2{0, 0});
    }
    panel->resource = Ref<GameObject>(instance);
    // Lookups compare the registry name stored in InstanceList, not this derived one.
    panel->name = Extension::getSubStringBeginWithChar(name, '_');
    panel->animator = Ref<Animator>(prefab->Template()->GetComponent<Animator>());
    panel->animationSpeed = speed;
    if (name == "KUI_Loading") instance->GetTransform()->SetAsLastSibling();
    return panel;
}

// A jump enter completes inside this call: the panel is running and both callbacks have fired
// before the opener gets its pointer back. An animated enter only starts here, and `cb` waits in
// the panel.
void ABUIManagerDepend::Enter(UIBase& panel, bool isJumpEnter, std::function<void()> cb,
                              const ParamArray& paras, bool forcePose) {
    if (isJumpEnter) {
        panel.virtualEnter(paras);
        panel.state = UIBase::UIState::Run;
        panel.UnLock();
        if (panel.EnterFinishCb) panel.EnterFinishCb();
        if (cb) cb();
        if (forcePose) {
            if (Animator* a = panel.GetAnimator()) {
                PoseEntered(a, 0.0f);
                const Ref<Animator> ref(a);
                // The switch to "Update" comes one frame after the entered pose. The handle is
                // tested first because the animator may be gone by then.
                CoroutineHelper::Instance()->DelayRunByFrame(1, [ref] {
                    if (!ref) return;
                    ref->Rebind();
                    ref->Play("Update", 0, 0.0f);
                });
            }
        }
    } else {
        panel.OnEnter(paras);
        panel.state = UIBase::UIState::Enter;
        // CloseUI stores its callback in this same slot, so closing the panel replaces one that is
        // still waiting.
        panel.callBack = std::move(cb);
    }
}

UIBase* ABUIManagerDepend::Open(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                float animationSpeed, bool isMulti, const ParamArray& paras,
                                bool noActiveLimit) {
    std::shared_ptr<UIBase> panel = Find(name);
    // For KUI_EndPanel, which Init puts in the ignore set, OpenUI gives false here and
    // OpenUINoActiveLimit gives true.
    const bool forcePose = noActiveLimit || mIgnorEnterSet.count(name) == 0;
    if (panel) {
        GameObject* root = panel->Resource();
        // A visible panel that hides on close is returned untouched, and `cb` is dropped without
        // being called. A virtually opened one passes this test, so it can still be entered for
        // real.
        if (!noActiveLimit && panel->isNeedHide && root != nullptr && root->ActiveSelf() &&
            !IsVirtual(name)) {
            return panel.get();
        }
        // A panel kept after a close may be inactive, and Update skips inactive objects, so this
        // comes before the enter.
        if (root != nullptr) root->SetActive(true);
        panel->animationSpeed = animationSpeed;
        panel->isNeedJumpEnterAniamtion = isJumpEnter;
        Enter(*panel, isJumpEnter, std::move(cb), paras, forcePose);
        if (name == "KUI_Loading" && panel->Resource() != nullptr)
            panel->Resource()->GetTransform()->SetAsLastSibling();
    } else {
        panel = MakePanel(name, isMulti, animationSpeed);
        if (!panel) return nullptr;
        // Listed before its Init and enter hooks run, so GetUI can already find the panel from
        // inside them. Init runs once per made panel and is not repeated on reopening.
        InstanceList.emplace_back(name, panel);
        panel->Init();
        panel->isNeedJumpEnterAniamtion = isJumpEnter;
        Enter(*panel, isJumpEnter, std::move(cb), paras, forcePose);
    }
    // A real opening ends the virtual one; while the name stayed in this list, Update would keep
    // skipping the panel.
    std::erase(VirtualUI, name);
    return panel.get();
}

UIBase* ABUIManagerDepend::OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                  float animationSpeed, bool isMulti, const ParamArray& paras) {
    return Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, false);
}

UIBase* ABUIManagerDepend::OpenUINoActiveLimit(const std::string& name, bool isJumpEnter,
                                               std::function<void()> cb, float animationSpeed, bool isMulti,
                                               const ParamArray& paras) {
    return Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, true);
}

// Makes the panel ahead of time and hides it, without entering it. The speed of zero is a
// placeholder that Open overwrites.
void ABUIManagerDepend::PreLoad(const std::string& name, bool isMulti) {
    if (ResourceList.count(name) != 0) return;
    std::shared_ptr<UIBase> panel = MakePanel(name, isMulti, 0.0f);
    if (!panel) return;
    panel->Init();
    if (GameObject* root = panel->Resource()) {
        if (name == "KUI_Loading") root->GetTransform()->SetAsLastSibling();
        root->SetActive(false);
    }
    InstanceList.emplace_back(name, panel);
}

// Starts a close and returns; `callback` is called from Update once the panel's state has reached
// Destroy or DontDestroy. A second close during the exit is ignored together with its callback.
void ABUIManagerDepend::CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy,
                                std::function<void()> callback, float animationSpeed,
                                const ParamArray& paras) {
    std::shared_ptr<UIBase> panel = Find(name);
    if (!panel || panel->state == UIBase::UIState::Exit) return;
    panel->isExitAniFinish = false;
    // Rearms the kept-panel branch in Update, which runs once per close.
    panel->closeHandled = false;
    panel->callBack = std::move(callback);
    panel->isNeedDestroy = isDestroy;
    panel->isNeedJumpExitAnimation = isJumpAnimation;
    // Set before OnExit, so a hook that moves the state further is not overwritten. Enter does the
    // reverse and sets the state after its hook.
    panel->state = UIBase::UIState::Exit;
    panel->animationSpeed = animationSpeed;
    panel->OnExit(paras);
    panel->Lock();
}

UIBase* ABUIManagerDepend::GetUI(const std::string& name) const {
    return Find(name).get();
}

bool ABUIManagerDepend::CheckIsActive(const std::string& name) const {
    std::shared_ptr<UIBase> panel = Find(name);
    if (!panel) return false;
    // A panel that does not hide keeps its object active after a close, so for that kind the state
    // decides instead.
    if (panel->isNeedHide) {
        GameObject* root = panel->Resource();
        return root != nullptr && root->ActiveSelf();
    }
    return panel->state == UIBase::UIState::Enter || panel->state == UIBase::UIState::Run;
}

void ABUIManagerDepend::PushUp(const std::string& name) {
    if (auto panel = Find(name); panel && panel->Resource() != nullptr)
        panel->Resource()->GetTransform()->SetAsLastSibling();
}

void ABUIManagerDepend::PushDown(const std::string& name) {
    if (auto panel = Find(name); panel && panel->Resource() != nullptr)
        panel->Resource()->GetTransform()->SetAsFirstSibling();
}

void ABUIManagerDepend::SetScale(const std::string& name, float scaleRate) {
    if (auto panel = Find(name)) panel->SetScale(scaleRate);
}

void ABUIManagerDepend::LockUI(const std::string& name) {
    if (auto panel = Find(name)) panel->Lock();
}

void ABUIManagerDepend::UnLockUI(const std::string& name) {
    if (auto panel = Find(name)) panel->UnLock();
}

// Shows a panel that was already made, without running it: state None and the VirtualUI entry each
// make Update skip it, and it stays locked. It does not make a missing panel.
void ABUIManagerDepend::virtualOpenUI(const std::string& name, const ParamArray& paras) {
    std::shared_ptr<UIBase> panel = Find(name);
    if (!panel) return;
    if (GameObject* root = panel->Resource()) root->SetActive(true);
    panel->state = UIBase::UIState::None;
    panel->virtualEnter(paras);
    panel->Lock();
    PoseEntered(panel->GetAnimator(), 0.0f);
    if (!IsVirtual(name)) VirtualUI.push_back(name);
}

void ABUIManagerDepend::virtualCloseUI(const std::string& name) {
    std::shared_ptr<UIBase> panel = Find(name);
    if (!panel) return;
    if (GameObject* root = panel->Resource()) root->SetActive(false);
    panel->UnLock();
    std::erase(VirtualUI, name);
}

void ABUIManagerDepend::OnApplicationPause(bool isPause) {
    // Walks a copy, because a handler may open or close panels and change InstanceList. The copied
    // pointers also keep each panel alive during its call.
    for (const auto& [name, panel] : std::vector(InstanceList)) {
        GameObject* root = panel->Resource();
        if (root != nullptr && root->ActiveSelf() && !IsVirtual(name)) panel->OnApplicationPause(isPause);
    }
}

void ABUIManagerDepend::OnApplicationFocus(bool isFocus) {
    for (const auto& [name, panel] : std::vector(InstanceList)) {
        GameObject* root = panel->Resource();
        if (root != nullptr && root->ActiveSelf() && !IsVirtual(name)) panel->OnApplicationFocus(isFocus);
    }
}

void ABUIManagerDepend::Update(float SecTime, float /*unscaledDeltaTime*/) {
    bool destroyedAny = false;
    // First pass: finish the closes that completed. Copies: callbacks may open or close panels.
    const auto first = InstanceList;
    for (const auto& [name, panel] : first) {
        GameObject* root = panel->Resource();
        if (root == nullptr || !root->ActiveSelf()) continue;
        if (panel->state == UIBase::UIState::Destroy) {
            if (panel->ExitFinishCb && panel->isNeedJumpExitAnimation) panel->ExitFinishCb();
            // Called through a copy, since the callback may open or close this panel and so
            // replace the stored function while it runs.
            if (std::function<void()> cb = panel->callBack) cb();
            // The instance goes before the bundle its template came from.
            panel->Destroy();
            RemoveInstance(name);
            // Gives back the reference MakePanel took. Without the erase, the next opening would
            // reuse the key and not load the bundle again.
            if (auto key = ResourceList.find(name); key != ResourceList.end()) {
                ABManagerDepend::m_Instance()->RealeaseByKeyPath(key->second, true);
                ResourceList.erase(key);
            }
            destroyedAny = true;
        } else if (panel->state == UIBase::UIState::DontDestroy && !panel->closeHandled) {
            // Once per close, also for a panel that stays visible (its object stays active).
            panel->closeHandled = true;
            // Hiding comes before the callbacks, so one that reopens the panel finds it inactive
            // and Open activates it again. In the opposite order Open would return early and the
            // panel would then be hidden.
            if (panel->isNeedHide) {
                PoseEntered(panel->GetAnimator(), SecTime);
                root->SetActive(false);
            }
            panel->isExitAniFinish = false;
            if (panel->ExitFinishCb && panel->isNeedJumpExitAnimation) panel->ExitFinishCb();
            if (std::function<void()> cb = panel->callBack) cb();
        }
    }
    // Assets nothing references any more are freed with their last holder (shared ownership), so the
    // unload the destroyed panels call for has already happened.
    (void)destroyedAny;
    // Second pass: run the open panels.
    const auto second = InstanceList;
    for (const auto& [name, panel] : second) {
        GameObject* root = panel->Resource();
        // Checked at each panel's turn, so a change made by an earlier panel's Update in this pass
        // counts. Panels in the Exit state are still updated.
        if (root == nullptr || !root->ActiveSelf() || panel->state == UIBase::UIState::None ||
            IsVirtual(name)) {
            continue;
        }
        panel->Update(SecTime);
    }
}
