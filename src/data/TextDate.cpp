/*
 * Scrolls a text object in local coordinates; once below y -350 it restarts at 280 with x and z
 * set to 0.
 */
#include "data/TextDate.h"

#include "battle/ModeLogicManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

void TextDate::run(float /*SecTime*/) {
    if (!textGame) return;
    Transform* transform = textGame->GetTransform();
    Vector3 position = transform->LocalPosition();
    position.y -= ModeLogicManager::m_Instance()->textMoveSpeed;
    if (position.y < -350.0f) position = Vector3{0.0f, 280.0f, 0.0f};
    transform->SetLocalPosition(position);
}
