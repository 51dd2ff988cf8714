/*
 * Hands its own game object to the engine's keep-alive call at Start.
 */
#include "framework/CanvasDontDestoryOnLoad.h"

#include "engine/scene/GameObject.h"

void CanvasDontDestoryOnLoad::Start() {
    engine::Object::DontDestroyOnLoad(GetGameObject());
}
