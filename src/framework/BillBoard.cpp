/*
 * Copies the camera's Euler angles to the object on each update; while the camera reference is
 * empty, the rotation stays as it was.
 */
#include "framework/BillBoard.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

using namespace engine;

void BillBoard::SetCamera(Camera* camera) {
    targetCamera = Ref<Camera>(camera);
}

void BillBoard::Awake() {
    targetCamera = Ref<Camera>(Camera::Main());
}

void BillBoard::Update() {
    if (Camera* camera = targetCamera.Get())
        GetTransform()->SetEulerAngles(camera->GetTransform()->EulerAngles());
}
