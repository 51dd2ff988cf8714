#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

// The caller's view of a running tween: fluent settings while it has not started, control after.
// It never keeps a tween alive; once the tween ends every call does nothing, also after the tween has
// gone back to its pool and runs for someone else (the handle remembers the use it was made for).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween)
        : tween_(tween), generation_(tween ? tween->Generation() : 0) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int32_t count, LoopType type = LoopType::Restart);
    // True runs on unscaled time (ignores Time::TimeScale).
    TweenHandle& SetUpdate(bool unscaled);
    // The end value is read as a change from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Runs from the given value to the current one.
    TweenHandle& From();
    TweenHandle& SetTarget(const Ref<Object>& target);
    TweenHandle& OnStart(Tween::Callback fn);
    TweenHandle& OnUpdate(Tween::Callback fn);
    TweenHandle& OnComplete(Tween::Callback fn);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    // The tween while it is in the use this handle was made for; null after.
    std::shared_ptr<Tween> Get() const {
        std::shared_ptr<Tween> tween = tween_.lock();
        if (tween && tween->Generation() != generation_) tween.reset();
        return tween;
    }

private:
    std::weak_ptr<Tween> tween_;
    uint32_t generation_ = 0;
};

// A running sequence: links added before its first frame make up its timeline.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence)
        : TweenHandle(sequence), sequence_(sequence) {}

    // Each takes the tween out of the tween system; the sequence runs it from then on.
    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(Tween::Callback fn);
    SequenceHandle& InsertCallback(float atSeconds, Tween::Callback fn);

private:
    std::weak_ptr<Sequence> sequence_;
};

// Starts tweens on engine objects. Each holds its target as a Ref and stops when it is destroyed.
class Tweens {
public:
    static TweenHandle LocalPosition(Transform* transform, const Vector3& end, float duration);
    static TweenHandle LocalPositionX(Transform* transform, float end, float duration);
    static TweenHandle LocalPositionY(Transform* transform, float end, float duration);
    static TweenHandle Position(Transform* transform, const Vector3& end, float duration);
    static TweenHandle PositionX(Transform* transform, float end, float duration);
    static TweenHandle PositionY(Transform* transform, float end, float duration);
    static TweenHandle LocalScale(Transform* transform, const Vector3& end, float duration);
    static TweenHandle LocalScale(Transform* transform, float end, float duration);
    static TweenHandle LocalScaleX(Transform* transform, float end, float duration);
    static TweenHandle LocalScaleY(Transform* transform, float end, float duration);
    // Rotations run through Euler angles (degrees), so a turn past 180 keeps its direction.
    static TweenHandle LocalEulerAngles(Transform* transform, const Vector3& end, float duration);
    static TweenHandle EulerAngles(Transform* transform, const Vector3& end, float duration);

    static TweenHandle AnchoredPosition(RectTransform* rect, const Vector2& end, float duration);
    static TweenHandle SizeDelta(RectTransform* rect, const Vector2& end, float duration);

    static TweenHandle ColorTo(Graphic* graphic, const Color& end, float duration);
    static TweenHandle Alpha(Graphic* graphic, float end, float duration);
    static TweenHandle Alpha(CanvasGroup* group, float end, float duration);
    static TweenHandle FillAmount(Image* image, float end, float duration);

    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                          float duration) {
        return Tween::To<T>(std::move(getter), std::move(setter), end, duration);
    }

    static SequenceHandle NewSequence();
};

template <class T>
TweenHandle Tween::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                      float duration) {
    std::shared_ptr<ValueTween<T>> tween =
        TweenPool<T>::Take(std::move(getter), std::move(setter), end, duration);
    TweenSystem::Instance().Add(tween);
    return TweenHandle(tween);
}

}  // namespace engine
