/*
 * Moves the scroll content after layout each frame and keeps scrollbars and listeners in step with
 * it. While a drag is on, LateUpdate turns the content's movement since the last snapshot into a
 * velocity; after release it spends that velocity as a spring-back or a decaying glide. The
 * snapshot of position and boxes serves both the velocity estimate and the change test, so it is
 * renewed only at the end of the frame's work.
 */
#include "framework/MiddleScrollRect.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

using namespace engine;

namespace {

// Compares the squared distance, so differences below about 0.00001 units count as no change.
bool SameVector(const Vector2& a, const Vector2& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

bool SameBox(const Rect& a, const Rect& b) {
    return SameVector(a.Center(), b.Center()) && SameVector(a.Size(), b.Size());
}

}  // namespace

void MiddleScrollRect::Change(bool isDrag) {
    SetElasticity(isDrag ? 0.1f : 0.0f);
}

void MiddleScrollRect::Awake() {
    Instance = Ref<MiddleScrollRect>(this);
    deltaTime = Time::UnscaledDeltaTime();
}

void MiddleScrollRect::OnDisable() {
    // A drag that ends while the view is disabled is only finished by the next end-drag event.
    const bool wasDragging = dragging_;
    ScrollRect::OnDisable();
    // The flag is saved before the base call and put back after it, so whatever the base does to
    // it does not last.
    dragging_ = wasDragging;
    // Dropping the snapshot forces a scrollbar update and a value notice on the first LateUpdate
    // with content after re-enabling.
    hasPrevData_ = false;
}

void MiddleScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (content == nullptr) return;
    UpdateBounds();
    // The offset is the correction that brings the content back within its limits; the bounds must
    // be fresh before it is computed.
    Vector2 offset = CalculateOffset(Vector2::Zero());
    Vector2 velocity = Velocity();

    if (!dragging_ && (offset != Vector2::Zero() || velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        if (GetMovementType() == MovementType::Elastic && offset.y != 0.0f) {
            float speed = velocity.y;
            const float current = position.y;
            // The spring aims at the in-range position, current + offset.y, and updates speed in
            // place. Speeds under 1 are then cut to 0 so the motion comes to rest.
            position.y = Mathf::SmoothDamp(current, current + offset.y, speed, Elasticity(), Mathf::kInfinity,
                                           deltaTime);
            if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
            velocity.y = speed;
        } else if (Inertia()) {
            // Decay is exponential in the fixed step: with a rate of 0.25 and a step of 0.5, a
            // speed of 100 drops to 50 and moves the content by 25.
            velocity.y *= std::pow(DecelerationRate(), deltaTime);
            if (Mathf::Abs(velocity.y) < 1.0f) velocity.y = 0.0f;
            position.y += velocity.y * deltaTime;
        } else {
            velocity.y = 0.0f;
        }
        SetVelocity(velocity);
        if (GetMovementType() == MovementType::Clamped) {
            // The offset is recomputed for the move about to be made, so the clamp acts before the
            // position is applied and no overshoot is shown.
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }

    if (dragging_ && Inertia()) {
        mMoveSpeed =
            Application::Platform() == RuntimePlatform::IPhonePlayer ? kMoveSpeedIos : kMoveSpeedOther;
        const float step = Time::DeltaTime() * mMoveSpeed;
        if (step > 0.0f) {
            // Averaging with the old velocity evens out jerky input. Moving 9 units in 0.02 s with
            // a divisor of 0.45 gives 9 / 0.009 = 1000, and 500 after averaging with rest. It
            // needs m_PrevPosition from the previous snapshot, so it must run before
            // UpdatePrevData.
            const Vector2 newVelocity = (content->AnchoredPosition() - m_PrevPosition) / step;
            SetVelocity((Velocity() + newVelocity) / 2.0f);
        } else {
            // Frozen game time gives no measure of speed: the released view holds still.
            StopMovement();
        }
    }

    if (!hasPrevData_ || !SameBox(ViewBounds(), m_PrevViewBounds) ||
        !SameBox(ContentBounds(), m_PrevContentBounds) ||
        !SameVector(content->AnchoredPosition(), m_PrevPosition)) {
        UpdateScrollbars(offset);
        onValueChanged.Raise(NormalizedPosition());
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
}

// The handle shrinks while the content is pulled past its limit: view 300, content 1200 and offset
// 60 give (300 - 60) / 1200 = 0.2. Content without extent gets a full-size handle, which also
// avoids dividing by zero. Values are set without notice so that the bars do not report this
// update as user input.
void MiddleScrollRect::UpdateScrollbars(const Vector2& offset) {
    const Rect& view = ViewBounds();
    const Rect& contentBox = ContentBounds();
    if (Scrollbar* bar = HorizontalScrollbar()) {
        bar->SetSize(contentBox.width > 0.0f
                         ? Mathf::Clamp01((view.width - Mathf::Abs(offset.x)) / contentBox.width)
                         : 1.0f);
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = VerticalScrollbar()) {
        bar->SetSize(contentBox.height > 0.0f
                         ? Mathf::Clamp01((view.height - Mathf::Abs(offset.y)) / contentBox.height)
                         : 1.0f);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void MiddleScrollRect::UpdatePrevData() {
    RectTransform* content = Content();
    m_PrevPosition = content != nullptr ? content->AnchoredPosition() : Vector2::Zero();
    m_PrevViewBounds = ViewBounds();
    m_PrevContentBounds = ContentBounds();
    hasPrevData_ = true;
}
