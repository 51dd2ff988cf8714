#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

// A scrolling text item: moves its text object down by the battle's text speed per call and puts it
// back at the top once it has left the bottom.
class TextDate {
public:
    TextDate(engine::GameObject* game, int32_t num) : textGame(game), mNum(num) {}

    engine::Ref<engine::GameObject> textGame;
    int32_t mNum = 0;

    // The frame time is not used: the step is ModeLogicManager::textMoveSpeed per call.
    void run(float SecTime);
};
