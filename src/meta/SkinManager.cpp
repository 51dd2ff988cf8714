#include "meta/SkinManager.h"

void SkinManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}
