#include "framework/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;

void LocalizationManager::InIt() {
    switch (Application::SystemLanguage()) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            useLanguage = UseLanguage::Chinese;
            break;
        default:
            useLanguage = UseLanguage::English;
            break;
    }
    Log::Debug("LocalizationManager: text table not loaded");
}
