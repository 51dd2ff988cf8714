#pragma once

#include <memory>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterTypeBoss4.h"
#include "data/ArmyManager.h"
#include "data/BossInfo.h"
#include "data/PlayerDate.h"
#include "engine/core/Vector3.h"
#include "framework/PoolManager.h"

// The fourth boss, which no level offers, made as the boss spawner makes a boss: on a pooled copy of the
// ape's model, with the ape's army type and its boss row at the player's level, at scale 1, entering at
// (0, 0, 80) with `post` as its post and the battle's two bases. Null when the content or the table lacks
// the ape.
inline std::shared_ptr<Monter> SpawnFourthBoss(const engine::Vector3& post) {
    ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    const std::shared_ptr<BossInfo> row = ArmyManager::m_Instance()->GetBossInfo(0);
    const engine::GameObject* model = GameModeManager::m_Instance()->GetBoss(0);
    if (mode == nullptr || !row || model == nullptr) return nullptr;
    engine::GameObject* obj = PoolManager::Instance()->Spawn(model);
    if (obj == nullptr) return nullptr;
    auto boss = std::make_shared<Monter>(mode->modeLogicPlayId, MonterArmyType::eArmyBoss_xingxing_6, obj,
                                         std::make_shared<MonterTypeBoss4>(), 1.0f, false);
    mode->monterBaseList.push_back(boss);
    boss->GetTrs()->SetPosition({0.0f, 0.0f, 80.0f});
    boss->mEndPos = post;
    boss->SetGuard(mode->playTower, mode->monsterTower);
    const int32_t level = PlayerDate::mPlayLevel;
    boss->SetMonsterAttribute(row->BossMoveSpeed, row->mCurAttackSpeed(level), row->mCurAttack(level),
                              static_cast<float>(row->BossAttackRange),
                              static_cast<float>(row->BossAttackRayDistion), row->mCurHp(level),
                              row->BossTargetCount, row->mCurEveryCount(level));
    return boss;
}
