#include "meta/SkinManager.h"

#include "engine/core/Log.h"

void SkinManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}

void SkinManager::CheckCurChooseSkin() {
    engine::Log::Debug("SkinManager: skin choice not checked");
}
