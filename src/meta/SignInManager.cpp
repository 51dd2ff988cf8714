#include "meta/SignInManager.h"

void SignInManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {}

void SignInManager::ResetSignTimeInfo() {
    // The least form the task day change needs; the sign-in's own day logic moves it on.
    ++mSignInCount;
}
