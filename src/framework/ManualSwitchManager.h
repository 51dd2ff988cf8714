#pragma once

#include <string>
#include <vector>

#include "framework/Single.h"

// Texts of the loading scene that are not in the language tables.
class ManualSwitchManager : public Single<ManualSwitchManager> {
public:
    // The English loading tips, in the order of the Chinese ones.
    std::vector<std::string> loadEnglishTips = {
        "Only with a reasonable combination of heroes can we win",
        "The skin attributes are superimposed, the more skins, the stronger the combat power"};
};
