#pragma once

#include "framework/Single.h"

// The grey-screen effect shown over the battle.
class GreySetManager : public Single<GreySetManager> {
public:
    // Creates the grey-screen object and reads its shader values; called once when the root object first
    // runs.
    void IntiGreyInfo();

    // Set to fade the battle view to grey.
    bool IsGreyScreen = false;
};
