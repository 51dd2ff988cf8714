/*
 * Turns calls on handles into calls on the tween behind them, and builds the tweens that animate
 * engine objects. The object factories go through Start, which wraps a getter and setter pair into
 * a value tween that is in the tween system by the time its handle comes back. Settings chained on
 * that handle therefore reach a tween that is already queued, and they count because the system
 * advances it only in a later step. Sequence calls move a tween from the system to the sequence,
 * so that one owner at a time advances it.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Get locks the tween for the length of the call and gives null once it is gone or in a later use.
// A stale handle thus changes nothing, yet the chain can go on. The other forwarding calls work
// the same way.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto t = Get()) t->SetEase(ease);
    return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto t = Get()) t->SetEase(curve);
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto t = Get()) t->SetDelay(seconds);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int32_t count, LoopType type) {
    if (auto t = Get()) t->SetLoops(count, type);
    return *this;
}
// TweenSystem::Step reads this flag on each pass to pick the frame time, so a change on a tween it
// runs counts from the next pass.
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (auto t = Get()) t->SetUnscaled(unscaled);
    return *this;
}
// Capture reads the flag when it works out the goal, so it must be set before the tween starts.
// With a current value of 10 and an end of 5, the tween runs from 10 to 15.
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto t = Get()) t->SetRelative(relative);
    return *this;
}
// With a current value of 10 and an end of 2, Capture sets 2 at once and the tween runs back to
// 10. Combined with SetRelative it starts from 12 instead. Until Capture runs, the object keeps
// showing 10.
TweenHandle& TweenHandle::From() {
    if (auto t = Get()) t->SetFrom(true);
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const Ref<Object>& target) {
    if (auto t = Get()) t->SetTarget(target);
    return *this;
}
TweenHandle& TweenHandle::OnStart(Tween::Callback fn) {
    if (auto t = Get()) t->SetOnStart(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(Tween::Callback fn) {
    if (auto t = Get()) t->SetOnUpdate(std::move(fn));
    return *this;
}
// On a stale handle `fn` is destroyed without being called, so nothing may depend on it running.
TweenHandle& TweenHandle::OnComplete(Tween::Callback fn) {
    if (auto t = Get()) t->SetOnComplete(std::move(fn));
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (auto t = Get()) t->Kill(complete);
}
void TweenHandle::Pause() {
    if (auto t = Get()) t->Pause();
}
void TweenHandle::Play() {
    if (auto t = Get()) t->Play();
}
// The target can die between two passes, before the tween has been advanced again, so TargetLost
// is asked as well as IsAlive. A paused tween still counts as active.
bool TweenHandle::IsActive() const {
    auto t = Get();
    return t && t->IsAlive() && !t->TargetLost();
}
bool TweenHandle::IsPlaying() const {
    auto t = Get();
    return t && t->IsPlaying() && !t->TargetLost();
}

// Both ends must still exist; if the sequence is gone, the tween stays in the system and runs on
// its own. Plain weak locking is enough for the sequence, because Sequence does not override
// ReturnToPool and so is never reused.
SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    auto s = sequence_.lock();
    auto t = tween.Get();
    if (s && t) {
        // Without this the system would go on advancing the tween beside the sequence. Release
        // drops the system's reference, and `t` keeps the tween alive until the sequence holds it.
        TweenSystem::Instance().Release(t);
        s->Append(t);
    }
    return *this;
}
// After appending links of 1 and 2 seconds, a joined tween starts at 1, together with the second
// link.
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    auto s = sequence_.lock();
    auto t = tween.Get();
    if (s && t) {
        TweenSystem::Instance().Release(t);
        s->Join(t);
    }
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) {
    auto s = sequence_.lock();
    auto t = tween.Get();
    if (s && t) {
        TweenSystem::Instance().Release(t);
        s->Insert(atSeconds, t);
    }
    return *this;
}
// Moves the place of the next Append: after a 1 second link and an interval of 0.5, it starts at
// 1.5.
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = sequence_.lock()) s->AppendInterval(seconds);
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(Tween::Callback fn) {
    if (auto s = sequence_.lock()) s->AppendCallback(std::move(fn));
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, Tween::Callback fn) {
    if (auto s = sequence_.lock()) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

namespace {

// Every object tween goes through here: the Ref makes the tween stop when the target dies, and the
// getter and setter only run after the tween has checked that Ref.
template <class T, class Target, class Get, class Set>
TweenHandle Start(Target* target, const T& end, float duration, Get get, Set set) {
    TweenHandle handle = Tween::To<T>([target, get] { return get(target); },
                                      [target, set](const T& v) { set(target, v); }, end, duration);
    // Set after To has queued the tween, which is early enough: the getter first runs when the
    // tween is advanced, and by then the Ref is in place.
    handle.SetTarget(Ref<Object>(target));
    return handle;
}

}  // namespace

TweenHandle Tweens::LocalPosition(Transform* transform, const Vector3& end, float duration) {
    return Start<Vector3>(
        transform, end, duration, [](Transform* t) { return t->LocalPosition(); },
        [](Transform* t, const Vector3& v) { t->SetLocalPosition(v); });
}
TweenHandle Tweens::LocalPositionX(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->LocalPosition().x; },
        [](Transform* t, const float& v) {
            // The position is read afresh on each update and only x replaced, so a tween on y, or
            // other code moving the object, can work at the same time. The other single-axis
            // tweens do likewise.
            Vector3 p = t->LocalPosition();
            p.x = v;
            t->SetLocalPosition(p);
        });
}
TweenHandle Tweens::LocalPositionY(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->LocalPosition().y; },
        [](Transform* t, const float& v) {
            Vector3 p = t->LocalPosition();
            p.y = v;
            t->SetLocalPosition(p);
        });
}
TweenHandle Tweens::Position(Transform* transform, const Vector3& end, float duration) {
    return Start<Vector3>(
        transform, end, duration, [](Transform* t) { return t->Position(); },
        [](Transform* t, const Vector3& v) { t->SetPosition(v); });
}
TweenHandle Tweens::PositionX(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->Position().x; },
        [](Transform* t, const float& v) {
            Vector3 p = t->Position();
            p.x = v;
            t->SetPosition(p);
        });
}
TweenHandle Tweens::PositionY(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->Position().y; },
        [](Transform* t, const float& v) {
            Vector3 p = t->Position();
            p.y = v;
            t->SetPosition(p);
        });
}
TweenHandle Tweens::LocalScale(Transform* transform, const Vector3& end, float duration) {
    return Start<Vector3>(
        transform, end, duration, [](Transform* t) { return t->LocalScale(); },
        [](Transform* t, const Vector3& v) { t->SetLocalScale(v); });
}
TweenHandle Tweens::LocalScale(Transform* transform, float end, float duration) {
    // Each axis starts from its own scale: from (1, 2, 1) to 3, eased progress 0.5 gives (2, 2.5,
    // 2).
    return LocalScale(transform, Vector3{end, end, end}, duration);
}
TweenHandle Tweens::LocalScaleX(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->LocalScale().x; },
        [](Transform* t, const float& v) {
            Vector3 s = t->LocalScale();
            s.x = v;
            t->SetLocalScale(s);
        });
}
TweenHandle Tweens::LocalScaleY(Transform* transform, float end, float duration) {
    return Start<float>(
        transform, end, duration, [](Transform* t) { return t->LocalScale().y; },
        [](Transform* t, const float& v) {
            Vector3 s = t->LocalScale();
            s.y = v;
            t->SetLocalScale(s);
        });
}
TweenHandle Tweens::LocalEulerAngles(Transform* transform, const Vector3& end, float duration) {
    // The angles are interpolated as plain numbers, without looking for the shorter way round:
    // from 350 to 10 passes through 180. To turn 20 degrees forward, give 370.
    return Start<Vector3>(
        transform, end, duration, [](Transform* t) { return t->LocalEulerAngles(); },
        [](Transform* t, const Vector3& v) { t->SetLocalEulerAngles(v); });
}
TweenHandle Tweens::EulerAngles(Transform* transform, const Vector3& end, float duration) {
    return Start<Vector3>(
        transform, end, duration, [](Transform* t) { return t->EulerAngles(); },
        [](Transform* t, const Vector3& v) { t->SetEulerAngles(v); });
}
TweenHandle Tweens::AnchoredPosition(RectTransform* rect, const Vector2& end, float duration) {
    return Start<Vector2>(
        rect, end, duration, [](RectTransform* r) { return r->AnchoredPosition(); },
        [](RectTransform* r, const Vector2& v) { r->SetAnchoredPosition(v); });
}
TweenHandle Tweens::SizeDelta(RectTransform* rect, const Vector2& end, float duration) {
    return Start<Vector2>(
        rect, end, duration, [](RectTransform* r) { return r->SizeDelta(); },
        [](RectTransform* r, const Vector2& v) { r->SetSizeDelta(v); });
}
TweenHandle Tweens::ColorTo(Graphic* graphic, const Color& end, float duration) {
    // Writes the whole colour, alpha included, so beside an Alpha tween on the same graphic the
    // one advanced last decides the alpha.
    return Start<Color>(
        graphic, end, duration, [](Graphic* g) { return g->GetColor(); },
        [](Graphic* g, const Color& v) { g->SetColor(v); });
}
TweenHandle Tweens::Alpha(Graphic* graphic, float end, float duration) {
    return Start<float>(
        graphic, end, duration, [](Graphic* g) { return g->GetColor().a; },
        [](Graphic* g, const float& v) {
            // Takes the colour as it is now, so a tint changed during the fade is kept.
            Color c = g->GetColor();
            c.a = v;
            g->SetColor(c);
        });
}
TweenHandle Tweens::Alpha(CanvasGroup* group, float end, float duration) {
    return Start<float>(
        group, end, duration, [](CanvasGroup* g) { return g->Alpha(); },
        [](CanvasGroup* g, const float& v) { g->SetAlpha(v); });
}
TweenHandle Tweens::FillAmount(Image* image, float end, float duration) {
    // TweenLerp does not clamp: from 0 to 1, an eased progress of 1.1 would pass 1.1 to the
    // setter.
    return Start<float>(
        image, end, duration, [](Image* i) { return i->FillAmount(); },
        [](Image* i, const float& v) { i->SetFillAmount(v); });
}

SequenceHandle Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // The handle holds only weak references, so the system's reference is what keeps the new
    // sequence alive after the return. It is queued while still empty, so its links have to be
    // added before it is first advanced.
    TweenSystem::Instance().Add(sequence);
    return SequenceHandle(sequence);
}

}  // namespace engine
