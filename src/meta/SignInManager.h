#pragma once

#include "framework/BaseManager.h"

// The daily sign-in: its day rows and the count of days signed in.
class SignInManager : public BaseManager<SignInManager> {
public:
    // Driven by Global.Update every frame; initialises the sign-in once network time exists.
    void Update(float SecTime, float unscaledDeltaTime) override;
};
