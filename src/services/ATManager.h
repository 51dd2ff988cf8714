#pragma once

#include "framework/BaseManager.h"

// The advertisement manager: plays rewarded videos and interstitials through the mediation SDK.
class ATManager : public BaseManager<ATManager> {
public:
    // True while an advertisement is being shown.
    bool PlayingAds = false;
    // A rewarded video has been played in this run (no interstitial follows a results screen then).
    bool HasPlayedRewardedVideoAd = false;
};
