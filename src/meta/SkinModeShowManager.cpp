#include "meta/SkinModeShowManager.h"

#include "engine/core/Log.h"

void SkinModeShowManager::Show(bool isShow) {
    shown_ = isShow;
    engine::Log::Info(isShow ? "skin preview: shown" : "skin preview: hidden");
}
