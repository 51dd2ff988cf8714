#pragma once

#include "framework/BaseManager.h"

// The 3D preview of the chosen skin, on the home scene's stage while the skin screen is open. Screens
// that cover the skin screen hide the preview and show it again when they close. The skin models and
// their stage come with the skin screen; until then the preview is the wish to show it and a log line.
class SkinModeShowManager : public BaseManager<SkinModeShowManager> {
public:
    // Shows the preview stage (the current model replays its idle state) or hides it with the model
    // last shown.
    void Show(bool isShow);
    // Whether the preview is meant to show now.
    bool IsShown() const { return shown_; }

private:
    bool shown_ = false;
};
