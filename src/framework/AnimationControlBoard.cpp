/*
 * Animates the cards of the board and the folding of its panel. Card moves take their duration
 * from the distance, and a merge slides the card in, runs the caller's callBack, hides the moved
 * card and pulses the target before NewCompositeManager is asked whether another merge follows.
 * The fold raises isShrinking on the fold control, runs a coroutine of staggered tweens and lowers
 * the flag at its end. Tweens and routines outlast the call that starts them, so they hold objects
 * in Refs and test these again after a wait.
 */
#include <algorithm>

#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/UI_ShrinkPanel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/AnimationControl.h"
#include "framework/RapidBlurEffect.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

void SetLocalScale(Transform* trans, float scale) {
    trans->SetLocalScale({scale, scale, scale});
}

// The fold flag of the board's fold control, which ignores its button while a fold runs.
void SetShrinking(bool value) {
    // With no fold control registered in UIManager this does nothing.
    if (::UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel) shrink->isShrinking = value;
}

// The end of a merge pulse: the merged card may merge again or reach its army level.
void AfterMergePulse(const Ref<NewCompositeItem>& target) {
    // The check for a further automatic merge comes first and does not need the card, so it runs
    // even if the target has been destroyed.
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    if (model.isCanAutoComposite) model.JudgeAutoCompositeAgain();
    if (target) model.JudgeItemWithShowItem(target.Get(), -1);
}

Routine InvokeAfter(float seconds, AnimationControl::Action callBack) {
    // callBack is a by-value parameter, so the coroutine frame keeps its own copy; a reference
    // could dangle once the wait has suspended the routine.
    co_await WaitForSeconds(seconds);
    if (callBack) callBack();
}

}  // namespace

float AnimationControl::GetTimerByDis(const Vector3& pos1, const Vector3& pos2) {
    // A distance of 5 gives 0.15 s. From 10 units on the cap of 0.2 s holds, so long moves run
    // faster instead of longer, and a distance of 0 still takes 0.1 s.
    return std::min(0.1f + 0.01f * Vector3::Distance(pos1, pos2), 0.2f);
}

void AnimationControl::SinglePlaceAnim(Transform* trans, Action callBack) {
    SetLocalScale(trans, 0.0f);
    const Ref<AnimationControl> self(this);
    Tweens::LocalScale(trans, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([self, callBack] {
        // Without a callBack no routine is started, and if this object is gone callBack is
        // dropped. Otherwise it runs about 0.22 s after the call, normally on Utils, so that the
        // end of this object does not stop the delay.
        if (!callBack || !self) return;
        self->StartOnUtils(InvokeAfter(0.02f, callBack));
    });
}

void AnimationControl::PlaceItemAnim(Transform* trans, Action callBack) {
    SetLocalScale(trans, 0.8f);
    TweenHandle tween = Tweens::LocalScale(trans, 1.0f, 0.2f);
    // The scene's settle curve; out-back until a scene gives one.
    const Utils* utils = Utils::Instance();
    if (utils != nullptr && utils->compositePlacaeCurve.Length() > 0) {
        tween.SetEase(utils->compositePlacaeCurve);
    } else {
        tween.SetEase(Ease::OutBack);
    }
    tween.OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void AnimationControl::RestoreAnim(Transform* trans, Action callBack) {
    // Both ends are in local space, since the card returns to its parent's origin; MoveToTarget
    // measures and moves in world space instead.
    const float duration = GetTimerByDis(trans->LocalPosition(), Vector3::Zero());
    Tweens::LocalPosition(trans, Vector3::Zero(), duration).OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void AnimationControl::MoveToTarget(Transform* trans, const Vector3& targetPos, Action callBack) {
    const float duration = GetTimerByDis(trans->Position(), targetPos);
    Tweens::Position(trans, targetPos, duration).OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void AnimationControl::CompositeAnim(Transform* originTrans, NewCompositeItem* targetItem, bool isAuto,
                                     Action callBack) {
    Transform* targetTrans = targetItem->GetTransform();
    // For cards 10 or more units apart t is 0.2 s, which makes 0.16 s for a drag. The target's
    // position is read once, so a target that moves meanwhile is not followed.
    const float t = GetTimerByDis(originTrans->Position(), targetTrans->Position());
    // A merge by the player's drag is quicker than an automatic one.
    const float duration = isAuto ? t : t * 0.8f;
    const Ref<Transform> origin(originTrans);
    const Ref<NewCompositeItem> target(targetItem);
    Tweens::Position(originTrans, targetTrans->Position(), duration)
        .SetEase(Ease::OutSine)
        .OnComplete([origin, target, callBack] {
            // callBack runs while the moved card is still active. isUsing is cleared here only if
            // a callBack was given, and target is tested after the call because the callback may
            // have destroyed it.
            if (callBack) {
                callBack();
                if (target) target->isUsing = false;
            }
            if (origin) origin->GetGameObject()->SetActive(false);
            if (!target) return;
            // The pulse takes 0.14 + 0.1 + 0.2 = 0.44 s, and the board's rules are consulted only
            // after it. A target lost during the first two legs ends the chain without that check.
            Tweens::LocalScale(target->GetTransform(), 0.85f, 0.14f).OnComplete([target] {
                if (!target) return;
                Tweens::LocalScale(target->GetTransform(), 1.1f, 0.1f).OnComplete([target] {
                    if (!target) return;
                    Tweens::LocalScale(target->GetTransform(), 1.0f, 0.2f).OnComplete([target] {
                        AfterMergePulse(target);
                    });
                });
            });
        });
}

Routine AnimationControl::WaitToComposite(Ref<Transform> originTrans, Ref<NewCompositeItem> targetItem,
                                          Vector3 pos, Action callBack) {
    // Either card may be destroyed during this frame, so the Refs are tested after the wait; if
    // one is gone, callBack does not run.
    co_await NextFrame();
    if (!originTrans || !targetItem) co_return;
    Tweens::Position(originTrans.Get(), pos, 0.19f).SetEase(Ease::InQuart);
    // Both cards meet at pos after the same 0.19 s. The completion hangs on this tween alone, so
    // the merge is finished once and not twice.
    Tweens::Position(targetItem->GetTransform(), pos, 0.19f)
        .SetEase(Ease::InQuart)
        .OnComplete([originTrans, targetItem, callBack] {
            if (callBack) {
                callBack();
                if (targetItem) targetItem->isUsing = false;
            }
            if (originTrans) originTrans->GetGameObject()->SetActive(false);
            if (!targetItem) return;
            Tweens::LocalScale(targetItem->GetTransform(), 1.2f, 0.14f).OnComplete([targetItem] {
                if (!targetItem) return;
                // This last step captures no card: it only asks the model for a further merge,
                // without the JudgeItemWithShowItem call that ends CompositeAnim.
                Tweens::LocalScale(targetItem->GetTransform(), 1.0f, 0.14f).OnComplete([] {
                    NewCompositeManager& model = *NewCompositeManager::m_Instance();
                    if (model.isCanAutoComposite) model.JudgeAutoCompositeAgain();
                });
            });
        });
}

void AnimationControl::P_ChangeColor(Image* img, const Color& color) {
    Tweens::ColorTo(img, color, 0.1f);
}

void AnimationControl::P_NormalScale(Transform* trans, bool isLargen, float timer, Action callback) {
    Tweens::LocalScale(trans, isLargen ? 1.0f : 0.0f, timer).OnComplete([callback] {
        if (callback) callback();
    });
}

void AnimationControl::P_ScaleFixed(Transform* trans, float fixedValue, float timer) {
    Tweens::LocalScale(trans, fixedValue, timer);
}

void AnimationControl::DirectIntoShrinkState(Transform* express, Transform* recycle, Transform* autoBtn,
                                             Transform* doubleBtn, Transform* Root_scale,
                                             const Vector3& targetPos) {
    // Takes the folded pose at once, without tweens and without touching isShrinking. recycle
    // moves 10 units left of where it stands now, so two calls in a row would move it 20.
    SetLocalScale(express, 0.0f);
    recycle->SetPosition(recycle->Position() + Vector3{-10.0f, 0.0f, 0.0f});
    SetLocalScale(autoBtn, 0.0f);
    SetLocalScale(doubleBtn, 0.0f);
    recycle->GetGameObject()->SetActive(false);
    SetLocalScale(Root_scale, 0.0f);
    Root_scale->SetPosition(targetPos);
}

void AnimationControl::P_ScaleToPosAnim(bool isHide, Transform* express, Transform* recycle,
                                        Transform* autoBtn, Transform* doubleBtn, Transform* Root_scale,
                                        const Vector3& targetPos, const Vector3& Btn_CompoundOriginPos,
                                        float recyclePosX, Action callBack) {
    // The flag goes up before the routine starts, so a second press is ignored from the start of
    // the fold.
    SetShrinking(true);
    // The routine reads outBackCurve and outBackCurve2 after its waits, so it must not outlive
    // this object and is not passed to StartOnUtils.
    StartCoroutine(WaitShowHideScaleAnim(isHide, express, recycle, autoBtn, doubleBtn, Root_scale, targetPos,
                                         Btn_CompoundOriginPos, recyclePosX, std::move(callBack)));
}

Routine AnimationControl::WaitShowHideScaleAnim(bool isHide, Ref<Transform> express, Ref<Transform> recycle,
                                                Ref<Transform> autoBtn, Ref<Transform> doubleBtn,
                                                Ref<Transform> Root_scale, Vector3 targetPos,
                                                Vector3 Btn_CompoundOriginPos, float recyclePosX,
                                                Action callBack) {
    const auto clearShrinking = [] { SetShrinking(false); };
    // Capturing the parameter by reference works across the waits because it lives in the
    // coroutine frame. The state is read afresh at each call.
    const auto expressActive = [&express] { return express && express->GetGameObject()->ActiveSelf(); };
    if (isHide) {
        if (expressActive()) {
            Tweens::LocalScale(express.Get(), 1.0f, 0.1f);
            co_await WaitForSeconds(0.05f);
        }
        // The goal is computed from recyclePosX and not from the present position, so repeated
        // folds do not drift: with 4 it goes to -6 and the unfold brings it back to 4.
        if (recycle) Tweens::PositionX(recycle.Get(), recyclePosX - 10.0f, 0.18f);
        co_await WaitForSeconds(0.05f);
        if (autoBtn) Tweens::LocalScale(autoBtn.Get(), 0.0f, 0.18f).SetEase(Ease::OutBack);
        co_await WaitForSeconds(0.05f);
        if (doubleBtn) Tweens::LocalScale(doubleBtn.Get(), 0.0f, 0.18f).SetEase(Ease::OutBack);
        co_await WaitForSeconds(0.05f);
        if (recycle && recycle->GetGameObject()->ActiveSelf()) recycle->GetGameObject()->SetActive(false);
        if (Root_scale) {
            Tweens::LocalScale(Root_scale.Get(), 0.0f, 0.2f).SetEase(outBackCurve2);
            // The flag drops when the move to targetPos has finished, not when this routine ends.
            Tweens::Position(Root_scale.Get(), targetPos, 0.2f).OnComplete(clearShrinking);
        }
        // This wait is 0.02 s shorter than the fold tweens, so callBack can still find isShrinking
        // set.
        co_await WaitForSeconds(0.18f);
        if (callBack) callBack();
        co_return;
    }
    if (RapidBlurEffect* blur = RapidBlurEffect::Instance()) {
        blur->SetEnabled(true);
        blur->RenderChange();
    }
    if (Root_scale) {
        Tweens::LocalScale(Root_scale.Get(), 1.0f, 0.2f).SetEase(outBackCurve);
        Tweens::Position(Root_scale.Get(), Btn_CompoundOriginPos, 0.2f);
    }
    // The panel is given its full 0.2 s to open before the buttons return, in the reverse order of
    // the fold: doubleBtn, autoBtn, recycle, then express.
    co_await WaitForSeconds(0.2f);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowRootLV(false);
    if (doubleBtn) Tweens::LocalScale(doubleBtn.Get(), 1.0f, 0.18f).SetEase(Ease::OutBack);
    co_await WaitForSeconds(0.05f);
    if (autoBtn) Tweens::LocalScale(autoBtn.Get(), 1.0f, 0.18f).SetEase(Ease::OutBack);
    co_await WaitForSeconds(0.05f);
    if (recycle) {
        if (!recycle->GetGameObject()->ActiveSelf()) recycle->GetGameObject()->SetActive(true);
        Tweens::PositionX(recycle.Get(), recyclePosX, 0.1f);
    }
    // With no active express button the unfold ends here, one step earlier. The flag is lowered
    // before callBack, so that a fold started from the callback keeps its own flag.
    if (!expressActive()) {
        clearShrinking();
        if (callBack) callBack();
        co_return;
    }
    co_await WaitForSeconds(0.05f);
    if (express) Tweens::LocalScale(express.Get(), 1.0f, 0.1f);
    clearShrinking();
    if (callBack) callBack();
}
