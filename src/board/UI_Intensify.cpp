#include "board/UI_Intensify.h"

#include "engine/core/Log.h"

void UI_Intensify::UpdateCompositeShopInfo() {
    engine::Log::Debug("UI_Intensify: upgrade tiles not refreshed");
}

void UI_Intensify::UpdateGuardTower() {
    engine::Log::Debug("UI_Intensify: tower row not refreshed");
}
