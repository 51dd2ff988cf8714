#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/LifeGuard.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "framework/BaseManager.h"

namespace engine {
class Animator;
}

// A full-screen panel: a plain object made by the panel manager that owns one instance of its template
// and drives it through an opening (animated or not), a per-frame run and a closing, then is destroyed
// or kept for the next opening. Button handlers test CheckIsLock first: the panel is locked while its
// enter or exit animation plays.
class UIBase {
public:
    enum class UIState : int32_t { None = 0, Enter = 1, Run = 2, Exit = 3, Destroy = 4, DontDestroy = 5 };
    using animationCallBack = std::function<void()>;

    UIBase();
    virtual ~UIBase();
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    // Called once right after the panel's object is made; panels find their widgets and bind buttons here.
    virtual void Init() {}
    virtual void OnEnter(const ParamArray& paras);
    virtual void OnExit(const ParamArray& paras);
    // Called in place of OnEnter for an opening without animation.
    virtual void virtualEnter(const ParamArray& /*paras*/) {}
    virtual void Destroy();
    virtual void Update(float SecTime);
    virtual void OnEnterAnimation(float SecTime);
    virtual void Run(float SecTime);
    virtual void OnExitAnition(float SecTime);
    virtual void OnApplicationPause(bool /*isPause*/) {}
    virtual void OnApplicationFocus(bool /*isFocus*/) {}

    void Lock();
    void UnLock();
    bool CheckIsLock() const { return isLock; }
    void AutoUnlock(float time);
    void CancelAutoUnlock() { AutoUnlockFlag = false; }
    void AutoUnlockUpdate(float SecTime);
    void Close(bool isJumpAnimation, bool isDestroy, std::function<void()> callback, float animationSpeed,
               const ParamArray& paras);
    void PlayBtnSound();
    void ButtonOnclickAnimation(engine::GameObject* game);
    static float VerticalScreenGetScaleRate(float standWidth, float standHeight);
    void SetScale(float scaleRate);
    void OpenInvalidSound() {}
    void gameAnalyticsEvent(const ParamArray& /*paras*/) {}
    void gameAnalyticsButton(const std::string& /*ButtonName*/) {}

    // The panel's root object (an instance of its template under "Canvas/UI"); may be gone.
    engine::GameObject* Resource() const { return resource.Get(); }
    engine::Animator* GetAnimator() const;

    engine::Ref<engine::GameObject> resource;
    engine::Ref<engine::Animator> animator;
    bool isNeedJumpEnterAniamtion = false;
    bool isNeedJumpExitAnimation = false;
    bool isNeedDestroy = false;
    bool isExitAniFinish = false;
    // A kept panel is hidden on close; a panel that must stay visible clears it in Init.
    bool isNeedHide = true;
    UIState state = UIState::None;
    std::function<void()> callBack;
    bool isLock = false;
    float animationSpeed = 0.0f;
    // The registry name after its first underscore ("CompoundPanel" for "KUI_CompoundPanel").
    std::string name;
    std::string gameanalyticsName;
    std::function<void()> EnterFinishCb;
    std::function<void()> ExitFinishCb;
    int32_t AllLockCount = 3;
    int32_t CurLockCount = 0;
    float LockTime = 0.0f;
    bool AutoUnlockFlag = false;
    std::function<void()> autoUnlockCallBack;
    animationCallBack animation_callBack;
    // The manager has finished the current close of a kept panel (its callback ran).
    bool closeHandled = false;

    static inline bool IsShake = true;
    static inline bool IsSwop = false;

    // Ends with the panel; guards its delayed calls (see Later).
    const engine::Lifetime& Life() const { return life_; }

private:
    // Whether layer 0 of the object's animator has reached the end of its current state (or there is
    // no animator to wait for).
    bool AnimationFinished() const;

    engine::Lifetime life_;
};

// A part of a panel shown and hidden inside it, without a life cycle of its own.
class UI_UIBase {
public:
    explicit UI_UIBase(engine::GameObject* ui_compoment);
    virtual ~UI_UIBase() = default;

    virtual bool PanelIsShow() const;
    virtual void OnShow() {}
    virtual void OnHide() {}
    void Show();
    void Hide();
    bool Visiable() const;
    void PlayBtnSound();

    engine::Ref<engine::GameObject> ui_compoment;

    // Ends with the view; guards its delayed calls and routines (see Later, engine::LifeGuard).
    const engine::Lifetime& Life() const { return life_; }

private:
    engine::Lifetime life_;
};

// Runs `call` after `seconds` of scaled time on the delayed-call host.
void RunLater(float seconds, std::function<void()> call);

// The views' one way to act later: `step(view)` runs after `seconds` of scaled time only if the view
// (a panel, a part of one, or a scene component) still lives by then.
template <class View, class Step>
void Later(View& view, float seconds, Step step) {
    RunLater(seconds, engine::WhileAlive(view, std::move(step)));
}
