#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {
class Camera;
}  // namespace engine

// Keeps a flat object facing a camera: once per frame its rotation becomes the camera's. The camera is
// the main camera when the object is created, or the one given to SetCamera.
class BillBoard : public engine::Script {
    LANEKEEP_COMPONENT(BillBoard)

public:
    void SetCamera(engine::Camera* camera);

    void Awake() override;
    void Update() override;

    engine::Ref<engine::Camera> targetCamera;
};
