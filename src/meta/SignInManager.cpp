#include "meta/SignInManager.h"

void SignInManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}
