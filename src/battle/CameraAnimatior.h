#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "framework/Monsigle.h"

enum class ModeType : int32_t;

// The battle camera's director (scene-object singleton): the start, victory and guide points, locking and
// unlocking the drag, the swing of an enemy raid and the launch of a strike, the start of a battle, and
// the weekly countdown of the endless mode that the home screen shows.
class CameraAnimatior : public Monsigle<CameraAnimatior> {
    LANEKEEP_COMPONENT(CameraAnimatior)

public:
    void Start() override;
    // The raid swing and the strike, each once per arming.
    void Update() override;

    // Field of view, the camera at the start depth, and the three points; called once by CameraMove when
    // it starts.
    void IntiPoint();
    // The camera back at the start depth and the content with it, locked; the drag state of the scroll
    // view is left as it is.
    void IntiCameraPoint();
    // Dragging on with the content at the start point; the camera stays until the first drag.
    void CameraCouldMove();
    // Locks the camera against dragging.
    void CameraCanNotMove();
    // After a paid relive: dragging on, the camera and the content back at the start.
    void CameraReliveCouldMove();
    // The tutorial's guided move to the guide point, locked until it ends.
    void GuideCameraMove();
    // Starts the battle of that mode type.
    void StartMainCamreaAnima(ModeType mode);
    void StartNomalGame();

    // The weekly endless countdown from `time`, and its stop.
    void GetStringEndledd(const engine::DateTime& time);
    void StopEndlessCount();
    // A countdown runs, and its seconds left (as CountTwoNum counts them).
    bool IsEndlessCounting() const { return endlessCounting_; }
    int32_t EndlessLeft() const { return endlessLeft_; }
    // Seconds from `time` to the close of the endless week (Thursday 23:00); negative in the hour after it.
    int32_t CountTwoNum(const engine::DateTime& time) const;
    // Days from `time`'s midnight to the next Friday midnight; 0 at Friday 00:00 itself.
    int32_t GetDifferDay(const engine::DateTime& time) const;
    // The weekday of `time`, 1 Sunday to 7 Saturday, counted in whole days from 1970-01-01 (a Thursday).
    static int32_t GetWeek(const engine::DateTime& time);

    // Seconds of the raid swing and of the guide move from depth `from` to depth `to`.
    static float RaidMoveTime(float from, float to);
    static float GuideMoveTime(float from, float to);

    // The application's root object "GameMain".
    engine::Ref<engine::GameObject> GameMain;
    // The scene object tagged "MainCamera".
    engine::Ref<engine::GameObject> MainCameraObj;
    // The scroll view "Canvas/Slider/Scroll View" whose content drives the camera.
    engine::Ref<engine::GameObject> CamerScrollView;
    // The player may drag the camera.
    bool IsMainCamreaMove = false;
    // The player has dragged since the last lock.
    bool IsSliding = false;
    engine::Vector3 startPoint;
    engine::Vector3 OurVictoryPoint;
    engine::Vector3 guidePoint;
    float GuidemoveTime = 0.0f;
    ModeType gameType{};
    // Armed at every battle start; the raid swing and the strike each run once per arming.
    bool IsQiXiMove = false;
    bool IsTuXiMove = false;
    // Seconds between the close of the endless week and its refresh.
    int32_t endTime = 3600;
    // Weekday number of the last day of the endless week (5, Thursday).
    int32_t EndleddRefresh = 5;

private:
    void FindObjects();
    engine::Transform* CameraTransform();
    // The camera at the start depth with the field of view of the screen.
    void PlaceAtStart();
    // Enables or disables the scroll view's drag handling.
    void SetScrollEnabled(bool enabled);
    void RaidCheck();

    engine::Routine CountDown(int32_t TotalTime);

    engine::Coroutine countDown_;
    bool endlessCounting_ = false;
    int32_t endlessLeft_ = 0;
    bool warnedNoCamera_ = false;
    bool warnedNoScroll_ = false;
};
