#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ScrollRect.h"

// The game's smoothed scroll view. The main scene holds one as the invisible drag surface over the
// battlefield: the battle camera reads the content's vertical position and locks the drag by disabling
// the view. It differs from the toolkit's view in that motion after release runs on a fixed step taken
// when the view was created, acts on the vertical axis only, and the drag velocity is estimated against
// the scaled frame time slowed by mMoveSpeed.
class MiddleScrollRect : public engine::ScrollRect {
    LANEKEEP_COMPONENT(MiddleScrollRect)

public:
    // The most recently created view; the home panel and the battle HUD reach the battle's view here.
    static inline engine::Ref<MiddleScrollRect> Instance;

    // Fixed step (seconds) of all motion after release: the unscaled length of the creation frame.
    float deltaTime = 0.0f;
    // Divisor of the drag-velocity estimate, chosen by platform on every dragging frame.
    float mMoveSpeed = 0.45f;

    static constexpr float kMoveSpeedIos = 0.6f;
    static constexpr float kMoveSpeedOther = 0.45f;

    // Springy pull-back (0.1 s) while the battle runs; an instant snap-back (0) otherwise.
    void Change(bool isDrag);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateScrollbars(const engine::Vector2& offset);
    void UpdatePrevData();

    engine::Vector2 m_PrevPosition;
    engine::Rect m_PrevContentBounds;
    engine::Rect m_PrevViewBounds;
    bool hasPrevData_ = false;
};
