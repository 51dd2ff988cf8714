#pragma once

#include "engine/core/Log.h"

// The home tutorial's pointer switch (TutorialManager.ShowTutorial), until the tutorial offers it.
struct TutorialManagerStandIn {
    static void ShowTutorial(bool isShow) {
        engine::Log::Debug(isShow ? "tutorial: pointer shown" : "tutorial: pointer hidden");
    }
};
