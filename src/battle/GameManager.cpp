#include "battle/GameManager.h"

#include "data/PlayerDate.h"

namespace {

// The subtrahend grows from 1 to 2 at level 25, so levels 24 and 25 give the same tower.
float TowerStep(float level) {
    return level < 25.0f ? 1.0f : 2.0f;
}

}  // namespace

float GameManager::JianTaAttack(float level) const {
    if (level <= 1.0f) return 80.0f;
    return (level - TowerStep(level)) * 25.0f + 80.0f;
}

float GameManager::JianTaHP(float level) const {
    if (level <= 1.0f) return 2000.0f;
    return (level - TowerStep(level)) * 200.0f + 3000.0f;
}

void GameManager::SaveJianTaLevel(int32_t add) {
    PlayerDate::playjianTaLevel += add;
    PlayerDate::SavePlayJianTaLevel();
}

std::optional<GameManager::TierTable> GameManager::GetLevelTimeLegth(int32_t levelId) {
    switch (levelId) {
        case 1:
            levelTimeLegth_ = TierTable{10, 60, 300};
            break;
        case 2:
            levelTimeLegth_ = TierTable{300, 1800, 3600};
            break;
        case 3:
            levelTimeLegth_ = TierTable{3600, 14400, 25200};
            break;
        case 4:
            levelTimeLegth_ = TierTable{10800, 25200, 50400};
            break;
        default:
            break;
    }
    return levelTimeLegth_;
}

std::optional<GameManager::TierTable> GameManager::GetjiangliNumCount(int32_t levelId) {
    switch (levelId) {
        case 1:
            jiangliNumCount_ = TierTable{300, 500, 700};
            break;
        case 2:
            jiangliNumCount_ = TierTable{700, 3000, 5000};
            break;
        case 3:
        case 4:
            jiangliNumCount_ = TierTable{1, 1, 2};
            break;
        default:
            break;
    }
    return jiangliNumCount_;
}
