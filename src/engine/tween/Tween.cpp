/*
 * Drives tweens through delay, loops and completion, and builds sequences that run child tweens
 * and callbacks on a timeline. Advance is the engine: it waits out the delay, captures once, then
 * turns elapsed time into eased progress for the virtual Apply, or calls ApplyExact at a loop's
 * end. Sequence plugs into the same hooks, so its progress becomes a time that RunTo plays the
 * children up to. Rewind replays a tween, while Recycle and ResetForReuse prepare it for another
 * use.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Frame times arrive as floats; a loop that falls short of its duration by less than this is done, so
// float rounding of the frame times never costs an extra frame.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Tween::Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}

void Tween::SetEase(Ease ease) {
    ease_ = ease;
    hasCurve_ = false;
}

void Tween::SetEase(const AnimationCurve& curve) {
    curve_ = curve;
    hasCurve_ = true;
}

// Any negative count is stored as -1, meaning endless, and zero becomes a single loop.
void Tween::SetLoops(int32_t count, LoopType type) {
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
}

void Tween::SetTarget(const Ref<Object>& target) {
    target_ = target;
    hasTarget_ = true;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

// A curve supplies its own values at 0 and 1, whereas EaseValue pins them.
float Tween::Eased(float t) const {
    if (hasCurve_) {
        if (t <= 0.0f) return curve_.Evaluate(0.0f);
        return curve_.Evaluate(t >= 1.0f ? 1.0f : t);
    }
    return EaseValue(ease_, t);
}

void Tween::ApplyLoopEnd() {
    // A yoyo's odd loops run backwards, so they end on the start value.
    const bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    ApplyExact(!backwards);
}

// Returns the time left over once the last loop completes, and 0 in every other case. Negative
// steps count as zero.
double Tween::Advance(double seconds) {
    if (!IsAlive()) return 0.0;
    if (TargetLost()) {
        killed_ = true;
        return 0.0;
    }
    if (!playing_) return 0.0;
    // Callbacks below may drop the last outside reference. This one keeps the tween alive until
    // the return, and also makes Recycle refuse it meanwhile, since the use count is then above 1.
    const std::shared_ptr<Tween> keepAlive = shared_from_this();

    double remaining = seconds > 0.0 ? seconds : 0.0;
    if (!started_) {
        // Loads the delay on the first step after creation or Rewind. With a delay of 0.5, a step
        // of 0.3 leaves 0.2, and a second step of 0.3 starts the tween with 0.1 to spend.
        if (delayLeft_ == 0.0 && elapsed_ == 0.0 && completedLoops_ == 0) delayLeft_ = delay_;
        if (remaining < delayLeft_ - kTimeEpsilon) {
            delayLeft_ -= remaining;
            return 0.0;
        }
        remaining = std::max(0.0, remaining - delayLeft_);
        delayLeft_ = 0.0;
        started_ = true;
        if (!captured_) {
            Capture();
            captured_ = true;
        }
        if (onStart_) onStart_();
        if (!IsAlive() || TargetLost()) return 0.0;
    }

    // Endless loops skip whole loops at once so a huge step costs no more than a small one.
    if (loops_ < 0 && duration_ > 0.0f && loopType_ != LoopType::Incremental) {
        // Keeps the last two whole loops plus the remainder. With duration 1, elapsed 0.5 and a
        // step of 10, whole is 10, skip is 8 and remaining drops to 2. Incremental loops are
        // excluded because each must call Increment.
        const double whole = std::floor((elapsed_ + remaining) / duration_);
        if (whole > 2.0) {
            const double skip = whole - 2.0;
            remaining -= skip * duration_;
            // Only the parity of the loop count matters to an endless loop (yoyo direction).
            const auto parity = static_cast<int32_t>(std::fmod(skip, 2.0));
            completedLoops_ = (completedLoops_ % 2 + parity) % 2;
        }
    }

    while (true) {
        elapsed_ += remaining;
        if (elapsed_ < duration_ - kTimeEpsilon) {
            const float t = static_cast<float>(elapsed_ / duration_);
            const bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
            Apply(Eased(backwards ? 1.0f - t : t));
            if (onUpdate_) onUpdate_();
            return 0.0;
        }
        const double leftover = std::max(0.0, elapsed_ - duration_);
        // Must precede the increment, because the yoyo direction is read from the index of the
        // loop now ending.
        ApplyLoopEnd();
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            completed_ = true;
            if (onUpdate_) onUpdate_();
            if (onComplete_ && !TargetLost()) onComplete_();
            return leftover;
        }
        if (loops_ < 0 && duration_ <= 0.0f) {
            // An endless loop of nothing: hold the end value rather than spin.
            if (onUpdate_) onUpdate_();
            return 0.0;
        }
        // The leftover flows into the next loop, so a long step loses no time at the boundary.
        elapsed_ = 0.0;
        if (loopType_ == LoopType::Incremental) Increment();
        OnLoopRestart();
        remaining = leftover;
    }
}

// Without complete, or when the target is lost, the tween just stops where it is and onComplete_
// stays silent.
void Tween::Kill(bool complete) {
    if (!IsAlive()) return;
    if (complete && !TargetLost()) {
        if (!captured_) {
            Capture();
            captured_ = true;
        }
        // Jump to the value the last loop ends on.
        if (loops_ > 0) completedLoops_ = loops_ - 1;
        // A yoyo of 2 loops has completedLoops_ at 1 here, so it lands on its start value. An
        // endless tween ends its current loop instead.
        ApplyLoopEnd();
        completed_ = true;
        if (onComplete_) onComplete_();
        return;
    }
    killed_ = true;
}

// Restores the defaults but leaves generation_ alone, since Recycle advances it to cut off old
// handles.
void Tween::ResetForReuse(float duration) {
    duration_ = duration > 0.0f ? duration : 0.0f;
    relative_ = false;
    from_ = false;
    ease_ = kDefaultEase;
    hasCurve_ = false;
    delay_ = 0.0f;
    loops_ = 1;
    loopType_ = LoopType::Restart;
    unscaled_ = false;
    ReleaseCaptures();
    delayLeft_ = 0.0;
    elapsed_ = 0.0;
    completedLoops_ = 0;
    started_ = false;
    captured_ = false;
    playing_ = true;
    killed_ = false;
    completed_ = false;
}

void Tween::ReleaseCaptures() {
    target_.Reset();
    hasTarget_ = false;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

void Tween::Recycle(std::shared_ptr<Tween>&& tween) {
    std::shared_ptr<Tween> held = std::move(tween);
    // Another owner (a caller that kept the tween itself) may still read it: it is not reused then.
    if (!held || held.use_count() != 1) return;
    // Handles of this use stop reaching the tween from here on, and what it captured is let go now.
    ++held->generation_;
    held->killed_ = true;
    held->ReleaseCaptures();
    // The raw pointer is taken first, so the call does not go through held while it is being moved
    // from.
    Tween* ended = held.get();
    ended->ReturnToPool(std::move(held));
}

// captured_ stays set, so a replay reuses the first capture. Clearing killed_ and completed_ lets
// a finished child run again.
void Tween::Rewind() {
    delayLeft_ = 0.0;
    elapsed_ = 0.0;
    completedLoops_ = 0;
    started_ = false;
    completed_ = false;
    killed_ = false;
}

// The tween's length is read now, so later changes to its delay or loops do not move the timeline.
// An endless child leaves duration_ unchanged.
void Sequence::Add(double start, std::shared_ptr<Tween> tween, Callback callback) {
    Item item;
    item.start = start;
    item.callback = std::move(callback);
    double end = start;
    if (tween) end = start + tween->FullDuration();
    item.tween = std::move(tween);
    items_.push_back(std::move(item));
    if (end > duration_ && std::isfinite(end)) duration_ = static_cast<float>(end);
}

void Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    // Remembered before end_ moves, so Join can start beside this tween. Appending 2 s and 1 s,
    // then joining 3 s, gives starts 0, 2, 2 and an end of 5.
    lastStart_ = end_;
    Add(end_, tween, {});
    end_ += tween->FullDuration();
}

void Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    Add(lastStart_, tween, {});
    end_ = std::max(end_, lastStart_ + tween->FullDuration());
}

void Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    Add(atSeconds, tween, {});
    end_ = std::max(end_, atSeconds + tween->FullDuration());
}

void Sequence::AppendInterval(float seconds) {
    end_ += seconds > 0.0f ? seconds : 0.0f;
    if (end_ > duration_) duration_ = static_cast<float>(end_);
}

void Sequence::AppendCallback(Callback fn) {
    Add(end_, nullptr, std::move(fn));
}

// Can lengthen duration_ but leaves end_ alone, so the next Append does not wait for this
// callback.
void Sequence::InsertCallback(float atSeconds, Callback fn) {
    Add(atSeconds, nullptr, std::move(fn));
}

// Visits items in the order they were added, not by start time.
void Sequence::RunTo(double time) {
    const double from = time_;
    time_ = time;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.start > time) continue;
        if (item.tween) {
            // A child gets only the time since its own start: going from 0.8 to 1.1 with a start
            // of 1 advances it by 0.1.
            const double begin = std::max(from, item.start);
            if (item.tween->IsAlive()) item.tween->Advance(time - begin);
        } else if (!item.fired) {
            // Set before the call, so a callback fires once per pass.
            item.fired = true;
            if (item.callback) item.callback();
            if (!IsAlive()) return;
        }
    }
}

// The progress is already eased, so the sequence's own ease bends the time of its children.
void Sequence::Apply(float progress) {
    RunTo(static_cast<double>(progress) * duration_);
}

void Sequence::ApplyExact(bool end) {
    if (end) RunTo(duration_);
}

void Sequence::OnLoopRestart() {
    time_ = 0.0;
    for (Item& item : items_) {
        item.fired = false;
        if (item.tween) item.tween->Rewind();
    }
}

// Resets the children too, so a sequence nested in a looping one replays in full.
void Sequence::Rewind() {
    Tween::Rewind();
    OnLoopRestart();
}

}  // namespace engine
