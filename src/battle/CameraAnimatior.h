#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "framework/Monsigle.h"

// The battle camera's moves (scene-object singleton). So far: the raid and strike moves' arming flags,
// which every battle start sets again, the main camera object that the base destruction views tween,
// and the drag lock.
class CameraAnimatior : public Monsigle<CameraAnimatior> {
    LANEKEEP_COMPONENT(CameraAnimatior)

public:
    // Locks the camera against dragging.
    void CameraCanNotMove() { IsMainCamreaMove = false; }
    // Unlocks the camera for dragging.
    void CameraCouldMove() { IsMainCamreaMove = true; }

    bool IsQiXiMove = false;
    bool IsTuXiMove = false;
    // The scene object tagged "MainCamera".
    engine::Ref<engine::GameObject> MainCameraObj;
    // The player may drag the camera.
    bool IsMainCamreaMove = false;
};
