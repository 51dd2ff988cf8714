/*
 * Ties the depth of the battle camera to the position of the scroll content. Normally the content
 * leads: the player drags it and FollowScroll converts its y to a depth. During an attack advance
 * the camera leads instead, and SetContentYValue then moves the content to match, so the next drag
 * starts without a jump. CameraAnimatior owns the flags that permit dragging, and this component
 * sets its IsSliding when a drag is seen. Update also runs the grey background change, which
 * shares nothing with the camera except its place in the frame.
 */
#include "battle/CameraMove.h"

#include <cmath>

#include "battle/CameraAnimatior.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "framework/MiddleScrollRect.h"

using namespace engine;

namespace {

constexpr const char* kContentPath = "Canvas/Slider/Scroll View/Viewport/Content";
// The content's local x and z, which the mapping keeps.
constexpr float kContentX = 56.0f;
// The advance stops this far short of the depth of scroll position 0.
constexpr float kAdvanceStop = 5.0f;

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

bool TutorialLevel() {
    return KUI_GamePanel::mGameTutorialLevel >= PlayerDate::mPlayLevel;
}

}  // namespace

// A straight line: with a percent of -0.05 and an initial depth of 10, a content y of 200 gives 10
// - 10 = 0.
float CameraMove::DepthOfContent(float contentY) {
    const ModeLogicManager* battle = Battle();
    return battle->camera_Percent() * contentY + battle->camera_IntiPosZ();
}

// The inverse of DepthOfContent; the same numbers take depth 0 back to 10 / 0.05 = 200. The
// percent must not be zero.
float CameraMove::ContentOfDepth(float depth) {
    const ModeLogicManager* battle = Battle();
    return (battle->camera_IntiPosZ() - depth) / -battle->camera_Percent();
}

void CameraMove::Start() {
    IsX = TallScreen(Screen::Width(), Screen::Height());
    contentGame = Ref<GameObject>(GameObject::Find(kContentPath));
    if (!contentGame)
        Log::Warning(std::string("CameraMove: no scroll content '") + kContentPath +
                     "'; the battle camera does not follow drags");
    if (CameraAnimatior* director = CameraAnimatior::Instance()) {
        // The director's points are set from here, before any later call asks for the content at
        // the start depth.
        director->IntiPoint();
    } else {
        Log::Warning("CameraMove: no CameraAnimatior in the scene; the camera keeps its scene position");
    }
}

void CameraMove::Update() {
    const float seconds = Time::DeltaTime();
    // The engine has no fixed-step hook yet; with the fixed frame step the follow is the same here.
    FollowScroll();
    // Comes after the follow, so a drag first noticed in this frame moves the camera in the next
    // one.
    PointerWatch();
    // A false result means an advance is waiting for attacking units; the grey change then stands
    // still for the frame as well.
    if (!AttackAdvance(seconds)) return;
    GreyTick(seconds);
}

float CameraMove::ContentY() const {
    return contentGame ? contentGame->GetTransform()->LocalPosition().y : 0.0f;
}

void CameraMove::SetContentForDepth(float depth) {
    PlaceContent(ContentOfDepth(depth));
}

void CameraMove::PlaceContent(float y) {
    if (!contentGame) return;
    // A fling still under way would carry the content off the place it is put at.
    if (MiddleScrollRect* scroll = MiddleScrollRect::Instance.Get()) scroll->StopMovement();
    contentGame->GetTransform()->SetLocalPosition({kContentX, y, 0.0f});
}

void CameraMove::SetCameraDepth(float depth) {
    Transform* camera = GetTransform();
    const Vector3 position = camera->Position();
    camera->SetPosition({position.x, position.y, depth});
}

// Needs an unlocked camera, a drag since the last lock and the battle's IsEnd set; otherwise the
// camera keeps its depth, whatever the content does.
void CameraMove::FollowScroll() {
    const CameraAnimatior* director = CameraAnimatior::Instance();
    if (director == nullptr || !contentGame) return;
    if (director->IsSliding && director->IsMainCamreaMove && Battle()->IsEnd)
        SetCameraDepth(DepthOfContent(ContentY()));
}

void CameraMove::PointerWatch() {
    CameraAnimatior* director = CameraAnimatior::Instance();
    for (const InputEvent& event : Input::FrameEvents()) {
        // Read before the event changes it, so a move counts as a drag only if the press came in
        // an earlier event.
        const bool wasPressed = pressed_;
        if (event.kind == InputEvent::Kind::PointerDown) pressed_ = true;
        if (event.kind == InputEvent::Kind::PointerUp) pressed_ = false;
        // The pressed state is updated above this check, so a release during a lock is not lost
        // and does not leave a drag hanging.
        if (!contentGame || director == nullptr || !director->IsMainCamreaMove) continue;
        const Vector3 pointer{event.position.x, event.position.y, 0.0f};
        const float cameraZ = GetTransform()->Position().z;
        const bool drag = event.kind == InputEvent::Kind::PointerMove && wasPressed;
        if (TutorialLevel()) {
            if (event.kind == InputEvent::Kind::PointerDown) {
                MouseDownPos = pointer;
                DownCameraPos = GetTransform()->Position();
            } else if (event.kind == InputEvent::Kind::PointerUp) {
                MouseUpPos = pointer;
                // The tutorial's drag hint ends only if the pointer travelled far enough and the
                // camera really moved; a swipe on a camera that stayed put does not count.
                if (std::fabs(MouseUpPos.y - MouseDownPos.y) >= BasePostY &&
                    std::fabs(cameraZ - DownCameraPos.z) > BasePostZ) {
                    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->StopGameTutorialDragCamera();
                }
            } else if (drag) {
                // Leaves the loop step before IsSliding is set, so on tutorial levels such a drag
                // does not start the follow.
                if (!Battle()->IsEnd) continue;
                // The player's drag takes over from the attack advance.
                if (std::fabs(cameraZ - DownCameraPos.z) > BasePostZ && AdvanceLevel() && IsStartCanMove)
                    SetContentYValue();
            }
        }
        // On an unlocked camera this is what hands the depth over to FollowScroll.
        if (drag) director->IsSliding = true;
    }
}

bool CameraMove::AdvanceLevel() {
    return TutorialLevel() && PlayerDate::mPlayLevel != 1;
}

bool CameraMove::AttackAdvance(float seconds) {
    // With no advance armed the answer is true, so the rest of the frame goes on.
    if (!IsStartContentY) return true;
    const ModeLogicBase* mode = Battle()->mCurMode.get();
    if (mode == nullptr || mode->PlayAttackNum() == 0) return false;
    if (IsCanMove) {
        // t is the total offset so far and grows by half a unit a call besides the frame time: at
        // 0.02 s a frame it is 0.52, then 1.04.
        t += seconds + 0.5f;
        AttackMovePos();
    } else if (IsEnemyZLBoold) {
        // The signal is used up once and turned into IsCanMove, which keeps the advance going in
        // later frames.
        IsCanMove = true;
        IsEnemyZLBoold = false;
        t += seconds + 0.5f;
        AttackMovePos();
    }
    return true;
}

void CameraMove::AttackMovePos() {
    // When IsEnd is false the advance is broken off, and the content is matched to the depth
    // reached.
    if (!Battle()->IsEnd) {
        SetContentYValue();
        return;
    }
    // The content stays put during the advance, so its depth is the base and t is added to it as a
    // whole, not frame by frame.
    const float depth = DepthOfContent(ContentY()) + t;
    SetCameraDepth(depth);
    if (depth >= Battle()->camera_IntiPosZ() - kAdvanceStop) SetContentYValue();
}

// Ends an advance and hands control back to the content. With a percent of -0.05, an initial depth
// of 10 and the camera at 5, the content goes to 5 / 0.05 = 100, which maps back to 5. t has to be
// zeroed because the content now includes the distance covered.
void CameraMove::SetContentYValue() {
    IsStartContentY = false;
    IsStartCanMove = false;
    IsCanMove = false;
    IsEnemyZLBoold = false;
    t = 0.0f;
    const ModeLogicManager* battle = Battle();
    PlaceContent(std::fabs(GetTransform()->Position().z - battle->camera_IntiPosZ()) /
                 -battle->camera_Percent());
}

void CameraMove::AttackMoveCamera() {
    // Arms the advance; the movement itself happens in Update. SetContentYValue clears
    // IsStartCanMove, so it must be set again before another advance can be armed.
    if (IsStartCanMove && AdvanceLevel()) IsStartContentY = true;
}

void CameraMove::CloseAttackMoveCamera() {
    if (IsStartCanMove && AdvanceLevel()) SetContentYValue();
}

// Both values rise with time at different rates. Starting from 0, luminosity reaches 1 after 2.5 s
// and darkening reaches 2 after about 6.7 s, and the change ends when both are there.
void CameraMove::GreyTick(float seconds) {
    GreySetManager* grey = GreySetManager::m_Instance();
    if (!grey->IsChangeBgColor) return;
    grey->amoutFloat += 0.4f * seconds;
    grey->BgFloat += 0.3f * seconds;
    grey->SetShaderValue(GreySetManager::kLuminosity, grey->amoutFloat);
    grey->SetShaderValue(GreySetManager::kDarken, grey->BgFloat);
    if (grey->amoutFloat < 1.0f) return;
    // The stored value keeps growing past 1, so the shader is set back to exactly 1 in each
    // remaining frame.
    grey->SetShaderValue(GreySetManager::kLuminosity, 1.0f);
    if (grey->BgFloat < 2.0f) return;
    grey->SetShaderValue(GreySetManager::kDarken, 2.0f);
    grey->IsChangeBgColor = false;
}
