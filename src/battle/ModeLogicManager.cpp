#include "battle/ModeLogicManager.h"

#include <string_view>

#include "data/LevelDateManger.h"
#include "data/LevelMessage.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

// The boost countdowns start full (180 s) and the boost counters at 0 on a first launch.
struct CountdownKey {
    std::string_view key;
    int32_t initial;
};

constexpr CountdownKey kCountdownKeys[] = {
    {"SetDoubleTime", 180}, {"SetNewDoubleTime", 180}, {"SetRenWuNum", 0},   {"SetBianQiang1", 0},
    {"SetBianQiang2", 0},   {"SetBianQiang3", 0},      {"SetBianQiang4", 0},
};

}  // namespace

bool ModeLogicManager::Init(const ParamArray& pParas) {
    for (const CountdownKey& entry : kCountdownKeys) {
        if (!PlayerPrefs::HasKey(entry.key)) PlayerPrefs::SetInt(entry.key, entry.initial);
    }
    LevelMessage* levels = LevelMessage::m_Instance();
    levels->mLevelAttackConfig = levels->GetLevelAttackConfig();
    levels->IntiLevelInfo(levels->mLevelAttackConfig);
    Log::Debug("ModeLogicManager: battle modes not loaded");
    BaseManager<ModeLogicManager>::Init(pParas);
    return true;
}

void ModeLogicManager::Update(float SecTime, float /*unscaledDeltaTime*/) {
    LevelDateManger::m_Instance()->Run(SecTime);
}

void ModeLogicManager::PauseGame() {
    Log::Debug("ModeLogicManager: no battle mode to pause");
}
