#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/Monsigle.h"

// The battle camera's follower (scene-object singleton on "Main Camera"): maps the scroll view's content
// to the camera's depth, watches pointer drags, runs the attack advance of the tutorial levels and the
// fade of the grey screen.
class CameraMove : public Monsigle<CameraMove> {
    LANEKEEP_COMPONENT(CameraMove)

public:
    // A tall screen: height div width (integer division) is at least 2.
    static bool TallScreen(int32_t width, int32_t height) { return width > 0 && height / width >= 2; }
    // The camera depth for a content local y, and the content y for a depth.
    static float DepthOfContent(float contentY);
    static float ContentOfDepth(float depth);

    void Start() override;
    void Update() override;

    // Ends the attack advance and puts the content where the camera's depth maps to.
    void SetContentYValue();
    // The attack-stance and guard-stance buttons of the HUD on the tutorial levels.
    void AttackMoveCamera();
    void CloseAttackMoveCamera();
    // The content at the y that maps to `depth` (local x 56, z 0); nothing without a content.
    void SetContentForDepth(float depth);
    // The content's local y; 0 without a content.
    float ContentY() const;

    // Set from the screen when the camera starts.
    static inline bool IsX = false;
    // The enemy base's camera follow; nothing sets it here.
    bool IsMove = false;
    // The scroll content "Canvas/Slider/Scroll View/Viewport/Content".
    engine::Ref<engine::GameObject> contentGame;
    engine::Vector3 MouseDownPos;
    engine::Vector3 MouseUpPos;
    engine::Vector3 DownCameraPos;
    // Pixels a pointer must travel vertically, and depth the camera must move, for a drag to count.
    float BasePostY = 50.0f;
    float BasePostZ = 0.1f;
    // The attack advance is available (tutorial levels 2 to 10), armed, set off by a hit on the enemy
    // barricade, and running; `t` is its extra depth.
    bool IsStartCanMove = false;
    bool IsStartContentY = false;
    bool IsEnemyZLBoold = false;
    bool IsCanMove = false;
    float t = 0.0f;

private:
    // The scroll mapping of a physics step.
    void FollowScroll();
    void PointerWatch();
    // False while the armed advance waits for a fighting unit; the grey tick then waits too.
    bool AttackAdvance(float seconds);
    void AttackMovePos();
    void GreyTick(float seconds);
    // Tutorial level 2 to 10, where the advance lives.
    static bool AdvanceLevel();
    void SetCameraDepth(float depth);
    void PlaceContent(float y);

    // The pointer is down (a move is then a drag).
    bool pressed_ = false;
};
