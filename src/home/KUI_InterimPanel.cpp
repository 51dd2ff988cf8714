/*
 * Turns the home screen into a running battle within one call, with no waiting between the steps.
 * StartInterimAnim gets the scene id from LevelSceneSet, which loads the set if needed before the
 * scene is changed, and then has PrepareBattleGold fill the battle manager. The home closes last,
 * and its panel object starts the battle. The results pass through the shared managers, so the
 * order of the calls matters.
 */
#include "home/KUI_InterimPanel.h"

#include "battle/CameraAnimatior.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

void KUI_InterimPanel::StartInterimAnim() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->gameResult = ModeLogicManager::GameResult::Failed;
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    SceneModeManager::m_Instance()->ChangeGameScene(LevelSceneSet());
    PrepareBattleGold();
    // Taken before the home is closed, so StartGame doesn't depend on looking up a closed panel.
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_CompoundPanel", true, false, nullptr, 1.0f, {});
    UIManager::m_Instance()->IsShowMainInterfaceBtn(false);
    if (home == nullptr) {
        Log::Warning("KUI_InterimPanel: no home panel to start the battle from");
        return;
    }
    home->StartGame();
}

int32_t KUI_InterimPanel::LevelSceneSet() {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    const int32_t id = scenes->GetSceneId(PlayerDate::mPlayLevel);
    // The default of -1 stands for no stored set, so a first run loads and stores its id.
    if (PlayerPrefs::GetInt(SceneModeManager::kCurModeIdKey, -1) != id) {
        scenes->LoadOnceMode(id);
        PlayerPrefs::SetInt(SceneModeManager::kCurModeIdKey, id);
    }
    return id;
}

void KUI_InterimPanel::PrepareBattleGold() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->isBuff = false;
    battle->mPrepareAttack = false;
    battle->mPrepareHp = false;
    battle->mPrepareTower = false;
    battle->mPrepareAddGold = false;
    battle->mPrepareSpeed = false;
    const LevelMessage* levels = LevelMessage::m_Instance();
    battle->mBaseGoldCount = levels->GetCurArmyBaseGoldCount();
    battle->mBaseMonsterCount = levels->GetCurMonsterBaseGoldCount();
    // Must follow the base count, which it copies as the starting gold.
    battle->goldNum = battle->mBaseGoldCount;
}
