#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenHandle;

// How a tween repeats: from the start again, back and forth, or from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Tweens
// Needs:   fire-and-forget animations that land exactly on their end value, die with their target and
//          keep time after a long frame (a loop or sequence link gets the time the last one left over);
//          short ones started by the hundred a second (floating numbers) without heap traffic.
// Assumes: the start value is read when the delay has run out, not when the tween is made.
// How:     Advance(dt) eats the delay, then loop time; a finished loop applies its exact end value and
//          passes the leftover on to the next loop; the last returns it to its owner (system or sequence).
//          A value tween that ends while only the tween system holds it goes back to its type's pool
//          (TweenPool.h) and is handed out again; its generation counts the uses, and a handle made in
//          an earlier use no longer reaches it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;

    // A running tween of any value through a getter and a setter (defined in Tweens.h).
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                          float duration);

    void SetEase(Ease ease);
    void SetEase(const AnimationCurve& curve);
    void SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; }
    // `count` -1 repeats for ever; 0 and 1 both play once.
    void SetLoops(int32_t count, LoopType type);
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    void SetRelative(bool relative) { relative_ = relative; }
    void SetFrom(bool from) { from_ = from; }
    // A tween with a target stops, without any further call, once the target is destroyed.
    void SetTarget(const Ref<Object>& target);
    void SetOnStart(Callback fn) { onStart_ = std::move(fn); }
    void SetOnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
    void SetOnComplete(Callback fn) { onComplete_ = std::move(fn); }

    // Advances by `seconds`; returns the seconds it did not use once it has completed, else 0.
    double Advance(double seconds);
    // Ends the tween; with `complete` it first jumps to its final value and runs OnComplete.
    void Kill(bool complete);
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    // Back to before its delay, keeping the values it read at its first start (sequence loops).
    virtual void Rewind();

    bool IsAlive() const { return !killed_ && !completed_; }
    bool IsPlaying() const { return IsAlive() && playing_; }
    bool IsCompleted() const { return completed_; }
    bool IsUnscaled() const { return unscaled_; }
    bool TargetLost() const { return hasTarget_ && !target_; }
    float Duration() const { return duration_; }
    // Delay plus every loop; infinity for endless loops.
    double FullDuration() const;
    // The use this tween is in: it grows each time the tween goes back to its pool.
    uint32_t Generation() const { return generation_; }

    // Gives an ended tween back to its pool when nothing but `tween` holds it; else just lets go of it.
    static void Recycle(std::shared_ptr<Tween>&& tween);

protected:
    explicit Tween(float duration);

    // A fresh tween of `duration` again, as the constructor leaves it; the curve's key storage is kept.
    void ResetForReuse(float duration);
    // Lets go of what the last use captured (callbacks, target), so a pooled tween holds nothing alive.
    virtual void ReleaseCaptures();
    // Hands the ended tween `self` (this one) to the pool of its type; one without a pool lets it go.
    virtual void ReturnToPool(std::shared_ptr<Tween>&& self) { self.reset(); }

    // Reads the start value (first start only) and prepares the end value.
    virtual void Capture() {}
    // Sets the animated value at eased progress `progress` of the current loop.
    virtual void Apply(float progress) = 0;
    // Sets exactly the loop's start (false) or end (true) value.
    virtual void ApplyExact(bool end) = 0;
    // Moves start and end on by one loop's change (incremental loops).
    virtual void Increment() {}
    // A new loop begins (sequences rewind their links).
    virtual void OnLoopRestart() {}

    float duration_ = 0.0f;
    bool relative_ = false;
    bool from_ = false;

private:
    float Eased(float t) const;
    void ApplyLoopEnd();

    Ease ease_ = kDefaultEase;
    // The custom ease while hasCurve_; kept when unused so a reused tween copies keys without allocating.
    AnimationCurve curve_;
    bool hasCurve_ = false;
    float delay_ = 0.0f;
    int32_t loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    Ref<Object> target_;
    bool hasTarget_ = false;
    Callback onStart_;
    Callback onUpdate_;
    Callback onComplete_;

    double delayLeft_ = 0.0;
    double elapsed_ = 0.0;
    int32_t completedLoops_ = 0;
    bool started_ = false;
    bool captured_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool completed_ = false;
    uint32_t generation_ = 0;
};

// Linear interpolation of the value types tweens animate.
template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

template <class T>
class TweenPool;

// A tween of one value reached through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), target_(end) {}

    friend class TweenPool<T>;
    // Sets a pooled tween up for a new use, as the constructor would.
    void Reuse(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
               float duration) {
        ResetForReuse(duration);
        getter_ = std::move(getter);
        setter_ = std::move(setter);
        start_ = T{};
        end_ = end;
        target_ = end;
    }

protected:
    void ReturnToPool(std::shared_ptr<Tween>&& self) override;  // defined with TweenPool
    void ReleaseCaptures() override {
        Tween::ReleaseCaptures();
        getter_ = nullptr;
        setter_ = nullptr;
    }
    void Capture() override {
        const T current = getter_();
        const T goal = relative_ ? current + target_ : target_;
        if (from_) {
            start_ = goal;
            end_ = current;
            setter_(start_);
        } else {
            start_ = current;
            end_ = goal;
        }
    }
    void Apply(float progress) override { setter_(TweenLerp(start_, end_, progress)); }
    void ApplyExact(bool end) override { setter_(end ? end_ : start_); }
    void Increment() override {
        const T change = end_ - start_;
        start_ = end_;
        end_ = end_ + change;
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
    T target_;  // the end value as given (relative: the change)
};

// A timeline of tweens and callbacks: appended ones run one after another, joined ones beside the
// last appended one, inserted ones at a given time.
class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) { SetEase(Ease::Linear); }

    void Append(const std::shared_ptr<Tween>& tween);
    void Join(const std::shared_ptr<Tween>& tween);
    void Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(Callback fn);
    void InsertCallback(float atSeconds, Callback fn);
    void Rewind() override;

protected:
    void Apply(float progress) override;
    void ApplyExact(bool end) override;
    void OnLoopRestart() override;

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<Tween> tween;
        Callback callback;
        bool fired = false;
    };
    void Add(double start, std::shared_ptr<Tween> tween, Callback callback);
    void RunTo(double time);

    std::vector<Item> items_;
    double end_ = 0.0;        // where the next Append goes
    double lastStart_ = 0.0;  // where a Join goes
    double time_ = 0.0;       // sequence time reached in this loop
};

}  // namespace engine

// The pools the value tweens go back to (ValueTween::ReturnToPool).
#include "engine/tween/TweenPool.h"
