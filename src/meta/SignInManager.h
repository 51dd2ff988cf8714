#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/SignInInfo.h"
#include "engine/core/DateTime.h"
#include "framework/BaseManager.h"

// The daily sign-in: its day rows and the count of days signed in.
class SignInManager : public BaseManager<SignInManager> {
public:
    // Driven by Global.Update every frame; initialises the sign-in once network time exists.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // The task day changed: the sign-in day advances by one.
    void ResetSignTimeInfo();

    // The first and the last sign-in, set by the sign-in records.
    engine::DateTime mSignInFirstDateTime;
    engine::DateTime mSignInLastDateTime;
    // Days signed in so far; the current day index is this modulo the number of day rows.
    int32_t mSignInCount = 0;
    // The day rows.
    std::vector<std::shared_ptr<SignInInfo>> mFirstSigninInfo;

    // True when today's sign-in has been claimed (the home's sign-in red dot shows while it is false).
    bool CheckSignInFinish();
};
