/*
 * Drives a panel through its states and supplies the effects that panels share. OnEnter and OnExit
 * start an animation and lock the panel; Update then polls the animator, unlocks the panel and
 * runs the finish callbacks when the animation ends. Closing ends in Destroy or DontDestroy, a
 * state that tells the panel's owner what to do with it. Delayed work runs on a separate coroutine
 * host, so it has to check that its panel and target still exist. The smaller panel parts have no
 * states and are simply switched on and off.
 */
#include "framework/UIBase.h"

#include <cmath>

#include "battle/GameModeManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

namespace {

Vector3 MainCameraPosition() {
    Camera* camera = Camera::Main();
    return camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, slow at both ends: t = 0.25 gives 16 * 0.25^5, about 0.016.
float EaseInOutQuint(float t) {
    return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
}

// The press pulse: to 0.9 and back (in-out quintic, 0.1 s each way), then to 1 in 0.1 s, then the
// panel's one-shot callback.
Routine ButtonPress(Ref<GameObject> target, LifeGuard<UIBase> panel) {
    struct Leg {
        float from, to;
    };
    Vector3 start = target ? target->GetTransform()->LocalScale() : Vector3::One();
    // The third leg matters when the object did not start at scale 1: from 0.8 the legs run 0.8 to
    // 0.9, 0.9 to 0.8, then 0.8 to 1. An object starting at 1 just rests at 1 for the last 0.1 s.
    const Leg legs[] = {{start.x, 0.9f}, {0.9f, start.x}, {start.x, 1.0f}};
    for (const Leg& leg : legs) {
        const double begin = Time::ElapsedPrecise();
        for (;;) {
            co_await NextFrame();
            // The object can be destroyed between frames; the pulse then ends without running the
            // panel's callback.
            if (!target) co_return;
            const float t = Mathf::Clamp01(static_cast<float>((Time::ElapsedPrecise() - begin) / 0.1));
            const float s = Mathf::LerpUnclamped(leg.from, leg.to, EaseInOutQuint(t));
            target->GetTransform()->SetLocalScale(Vector3{s, s, s});
            // Tested after the scale is set, so a long frame, with t clamped to 1, still lands
            // exactly on the leg's end value.
            if (t >= 1.0f) break;
        }
    }
    if (UIBase* p = panel.Get()) {
        // Moved out and cleared before the call, so the callback runs once and may set a new one
        // for the next press without losing it.
        UIBase::animationCallBack cb = std::move(p->animation_callBack);
        p->animation_callBack = nullptr;
        if (cb) cb();
    }
}

void PlayClick() {
    GameModeManager::m_Instance()->PlayAudio("onclick", MainCameraPosition(), false, false, 0.3f);
}

}  // namespace

UIBase::UIBase() = default;

UIBase::~UIBase() = default;

Animator* UIBase::GetAnimator() const {
    GameObject* root = resource.Get();
    return root != nullptr ? root->GetComponent<Animator>() : nullptr;
}

// Starts the opening and locks the panel until OnEnterAnimation sees the animation end. An
// override that skips this base call must set the state itself, or Update will not advance the
// opening.
void UIBase::OnEnter(const ParamArray& /*paras*/) {
    state = UIState::Enter;
    animator = Ref<Animator>(GetAnimator());
    if (Animator* a = animator.Get()) {
        a->SetEnabled(true);
        if (isNeedHide) {
            // Rebind puts the animated properties back to their defaults, so a panel that was kept
            // and hidden does not reopen in the pose its exit left. Panels that stay visible skip
            // this and the speed change.
            a->Rebind();
            a->speed = animationSpeed;
            if (a->HasState(0, "Enter")) a->Play("Enter", 0, 0.0f);
        } else {
            a->Play("Enter", 0, 0.0f);
        }
    }
    Lock();
}

// Starts the exit animation, if one is wanted, and locks the panel. It leaves the state alone:
// Update handles the closing once the state is Exit.
void UIBase::OnExit(const ParamArray& /*paras*/) {
    if (!isNeedJumpExitAnimation) {
        if (Animator* a = GetAnimator()) {
            a->SetEnabled(true);
            a->Rebind();
            a->speed = animationSpeed;
            a->Play("Exit", 0, 0.0f);
        }
    }
    Lock();
}

void UIBase::Destroy() {
    if (GameObject* root = resource.Get()) {
        // The root goes at once, not at the end of the frame; a second call finds the reference
        // empty and does nothing.
        Object::DestroyImmediate(root);
        resource.Reset();
    }
}

void UIBase::Update(float SecTime) {
    switch (state) {
        case UIState::Enter:
            OnEnterAnimation(SecTime);
            break;
        case UIState::Run:
            Run(SecTime);
            break;
        case UIState::Exit:
            // The end of the animation is noticed in one Update and acted on in the next, so
            // ExitFinishCb runs before the state leaves Exit. When the animation is jumped, the
            // state changes at once and OnExitAnition, with its callback, is not reached.
            if (isNeedJumpExitAnimation || isExitAniFinish) {
                state = isNeedDestroy ? UIState::Destroy : UIState::DontDestroy;
            } else {
                OnExitAnition(SecTime);
            }
            break;
        default:
            break;
    }
    AutoUnlockUpdate(SecTime);
}

// A normalized time of 1 is one full pass of the state. Without an animator the answer is yes, so
// such a panel opens or closes on its next Update instead of waiting forever.
bool UIBase::AnimationFinished() const {
    Animator* a = GetAnimator();
    return a == nullptr || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}

void UIBase::OnEnterAnimation(float /*SecTime*/) {
    if (!AnimationFinished()) return;
    // The lock is lifted and the state set to Run before the callbacks, so they see an open panel
    // and may lock it again.
    isLock = false;
    state = UIState::Run;
    CurLockCount = 0;
    if (EnterFinishCb) EnterFinishCb();
    if (callBack) callBack();
}

void UIBase::Run(float /*SecTime*/) {
    // The base version runs for a single frame and then idles; a panel that needs work in each
    // frame overrides this and keeps the state at Run.
    state = UIState::None;
}

void UIBase::OnExitAnition(float /*SecTime*/) {
    if (!AnimationFinished()) return;
    isLock = false;
    isExitAniFinish = true;
    CurLockCount = 0;
    if (ExitFinishCb) ExitFinishCb();
}

void UIBase::Lock() {
    isLock = true;
    CurLockCount = 0;
}

void UIBase::UnLock() {
    isLock = false;
    CurLockCount = 0;
}

void UIBase::AutoUnlock(float time) {
    LockTime = time;
    AutoUnlockFlag = true;
}

// Counts down in whatever state the panel is, as a way out of a lock that no animation end will
// lift.
void UIBase::AutoUnlockUpdate(float SecTime) {
    if (!AutoUnlockFlag) return;
    LockTime -= SecTime;
    if (LockTime <= 0.0f) {
        CurLockCount = 0;
        isLock = false;
        // Cleared before the callback, so the callback can start a new countdown with AutoUnlock.
        AutoUnlockFlag = false;
        if (autoUnlockCallBack) autoUnlockCallBack();
    }
}

void UIBase::Close(bool isJumpAnimation, bool isDestroy, std::function<void()> callback, float speed,
                   const ParamArray& paras) {
    // The manager knows panels by their full registry name, so the prefix missing from `name` is
    // put back.
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_" + name, isJumpAnimation, isDestroy, std::move(callback),
                                             speed, paras);
}

void UIBase::PlayBtnSound() {
    PlayClick();
}

void UIBase::ButtonOnclickAnimation(GameObject* game) {
    if (game == nullptr) return;
    // Both references are guarded separately: the button may vanish while the panel lives, and the
    // other way round.
    CoroutineHelper::Instance()->Begin(ButtonPress(Ref<GameObject>(game), LifeGuard<UIBase>(*this)));
}

// Gives the factor that fits a design into a narrower screen. A 1080 by 1920 design has ratio
// 0.5625; a 1080 by 2160 screen has 0.5, so the factor is about 0.89. Wider screens get 1, as do
// sizes that are zero or negative.
float UIBase::VerticalScreenGetScaleRate(float standWidth, float standHeight) {
    const float h = static_cast<float>(Screen::Height());
    if (h <= 0.0f || standHeight <= 0.0f || standWidth <= 0.0f) return 1.0f;
    const float screen = static_cast<float>(Screen::Width()) / h;
    const float design = standWidth / standHeight;
    return screen < design ? screen / design : 1.0f;
}

void UIBase::SetScale(float scaleRate) {
    if (GameObject* root = resource.Get())
        root->GetTransform()->SetLocalScale(Vector3{scaleRate, scaleRate, scaleRate});
}

UI_UIBase::UI_UIBase(GameObject* root) : ui_compoment(root) {}

void RunLater(float seconds, std::function<void()> call) {
    CoroutineHelper::Instance()->DelayRunByTime(seconds, std::move(call));
}

// Shown here means a local scale of 1, to within 0.00001, whether or not the object is active.
// Visiable tests the active flag instead, so the two can disagree.
bool UI_UIBase::PanelIsShow() const {
    GameObject* root = ui_compoment.Get();
    if (root == nullptr) return false;
    return (root->GetTransform()->LocalScale() - Vector3::One()).SqrMagnitude() < 1e-10f;
}

void UI_UIBase::Show() {
    if (GameObject* root = ui_compoment.Get()) root->SetActive(true);
    // Called after the object is switched on, and also when the object is gone, so overrides must
    // not count on it.
    OnShow();
}

void UI_UIBase::Hide() {
    if (GameObject* root = ui_compoment.Get()) root->SetActive(false);
    OnHide();
}

bool UI_UIBase::Visiable() const {
    GameObject* root = ui_compoment.Get();
    return root != nullptr && root->ActiveSelf();
}

void UI_UIBase::PlayBtnSound() {
    PlayClick();
}
