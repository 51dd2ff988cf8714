#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"

// The battle HUD, opened by the name "KUI_GamePanel". So far it shows the battle gold, gives the army
// orders and resets the buffs as the HUD does, and keeps what the battle reports to it: the operations
// called (by name, in order), the floating numbers, the banners and the enemy stat tables.
class KUI_GamePanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Top", "Top/Img_gold", "Top/Txt_GoldCount"};

    // One floating number the battle asked for.
    struct FlyTxt {
        engine::Vector3 position;
        int32_t num = 0;
        FlyTxtType type = FlyTxtType::eAddGold;
    };

    // The HUD, open or kept hidden; null while it was never made.
    static KUI_GamePanel* Current();

    void Init() override;

    // The order buttons: the controller applies the order first, then it is stored as the army's order.
    void ChangeArmyState(ArmyStateType t, bool isPlayAnim);
    // The reset when the HUD opens and on a restart: the guard order, the production buff's times zeroed
    // and the prepared speed buff cleared.
    void ReSetGame();
    // Every recruit card to the production buff's double speed, and back.
    void StartBuff() { Record("StartBuff"); }
    void ResetBuff() { Record("ResetBuff"); }
    void EndGame(bool isSucceed, bool isEndLessOver);
    void GameOver(bool isSucceed);
    void ShowHint(GameHint hint);
    void CloseRedKuang(bool isShow) { Record(isShow ? "CloseRedKuang(true)" : "CloseRedKuang(false)"); }
    void CloseBackTips(bool isShow) { Record(isShow ? "CloseBackTips(true)" : "CloseBackTips(false)"); }
    void LoadProgress(int32_t index) { Record("LoadProgress(" + std::to_string(index) + ")"); }
    void ShowProGress() { Record("ShowProGress"); }
    void ShowNewTipsMonster(int32_t id) { Record("ShowNewTipsMonster(" + std::to_string(id) + ")"); }
    void RoleIconExitAmin() { Record("RoleIconExitAmin"); }
    void StartShowAttack() { Record("StartShowAttack"); }
    void StartShowGuard() { Record("StartShowGuard"); }
    void StopGameTutorialDragCamera() { Record("StopGameTutorialDragCamera"); }
    void UpdateItemTipsWarnAnim() { Record("UpdateItemTipsWarnAnim"); }
    void UpdateTxt_HeroCount() { Record("UpdateTxt_HeroCount"); }
    void StartFlyTxt(const engine::Vector3& position, int32_t num, FlyTxtType type);
    // The debug information texts of a new sword, archer or mage (and of a super one): its level, maximum
    // HP and attack. They show only in the debug mode.
    void UpdateArmy1(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmy1", level, maxHp, attack);
    }
    void UpdateArmy2(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmy2", level, maxHp, attack);
    }
    void UpdateArmy3(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmy3", level, maxHp, attack);
    }
    void UpdateArmySuper1(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmySuper1", level, maxHp, attack);
    }
    void UpdateArmySuper2(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmySuper2", level, maxHp, attack);
    }
    void UpdateArmySuper3(float level, float maxHp, float attack) {
        DebugInfo("UpdateArmySuper3", level, maxHp, attack);
    }
    // Shows the battle gold; isPlayAnim would count up to it.
    void UpdateTxt_GoldCount(int32_t GoldCount, bool isPlayAnim);

    // Seconds of the running battle, and the super-soldier rewards taken in it.
    float mGameTime = 0.0f;
    int32_t SuperSoliderTimes = 0;
    // The chosen skin per army type for the current battle.
    std::array<int32_t, 4> mCurArmyLevel{};
    bool mCurSpeedUp = false;
    float mAddSpeed = 1.0f;
    // Levels up to this one are the in-battle soft-tutorial levels.
    static constexpr int32_t mGameTutorialLevel = 10;

    // The enemy stat tables: slot 0 the swords (and miners), 1 the shooters, 2 the mages.
    std::array<int32_t, 3> mMonsterAttack{};
    std::array<int32_t, 3> mMonsterHp{};
    std::array<float, 3> mMonsterAttackSpeed{};
    std::array<float, 3> mMonsterMoveSpeed{};

    // The guard hint object; the wave levels show no new guard hint while it is showing.
    engine::Ref<engine::GameObject> mTutorial_Guard;

    // The operations called so far, by name, in order.
    std::vector<std::string> calls;
    std::vector<FlyTxt> flyTxts;
    std::vector<GameHint> hints;
    // The gold last shown.
    int32_t shownGold = 0;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    // Records a debug text call while the debug flag is set; nothing otherwise.
    void DebugInfo(const char* text, float level, float maxHp, float attack);
};
