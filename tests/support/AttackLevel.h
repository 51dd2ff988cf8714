#pragma once

#include "battle/SceneModeManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/scene/GameObject.h"

// In the started game: scene set 0 shown, the tutorial over, level 5 an attack level without waiting
// time, ready for a battle start.
inline void PrepareAttackLevel() {
    if (engine::GameObject::Find(SceneModeManager::kRootName) == nullptr)
        engine::GameObject::Create(SceneModeManager::kRootName);
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    scenes->LoadOnceMode(0);
    scenes->ChangeGameScene(0);
    TutorialManager::m_Instance()->isTutorial = false;
    PlayerDate::mPlayLevel = 5;
    for (const auto& row : LevelMessage::m_Instance()->mLevelCountList) {
        if (row->LevelID != PlayerDate::GetCurLevel()) continue;
        row->type = LevelAttackType::LevelAttack;
        row->attackWaiteTime = 0.0f;
    }
}
