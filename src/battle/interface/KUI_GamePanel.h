#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"

// The battle HUD, opened by the name "KUI_GamePanel". It shows the battle gold and the population, has
// a recruit button per army kind, the attack and guard orders and the way home, resets the battle's
// buffs as the HUD does, and keeps what the battle reports to it: the operations called (by name, in
// order), the floating numbers, the banners and the enemy stat tables.
class KUI_GamePanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Top",
                                             "Top/Img_gold",
                                             "Top/Txt_GoldCount",
                                             "Txt_HeroCount",
                                             "Btn_Home",
                                             "Btn_Home/Text",
                                             "Btn_Attack",
                                             "Btn_Attack/Text",
                                             "Btn_Guard",
                                             "Btn_Guard/Text",
                                             "Root_Army/Btn_Army0",
                                             "Root_Army/Btn_Army0/Text",
                                             "Root_Army/Btn_Army0/Txt_Price",
                                             "Root_Army/Btn_Army1",
                                             "Root_Army/Btn_Army1/Text",
                                             "Root_Army/Btn_Army1/Txt_Price",
                                             "Root_Army/Btn_Army2",
                                             "Root_Army/Btn_Army2/Text",
                                             "Root_Army/Btn_Army2/Txt_Price",
                                             "Root_Army/Btn_Army3",
                                             "Root_Army/Btn_Army3/Text",
                                             "Root_Army/Btn_Army3/Txt_Price"};
    // The recruit buttons, one per army kind (0 sword, 1 archer, 2 mage, 3 miner).
    static constexpr int32_t kArmyKinds = 4;

    // What a recruit press did.
    enum class Recruit : int32_t { Queued, NotFighting, OverCap, ShortOfGold, NoRow };

    // One floating number the battle asked for.
    struct FlyTxt {
        engine::Vector3 position;
        int32_t num = 0;
        FlyTxtType type = FlyTxtType::eAddGold;
    };

    // The HUD, open or kept hidden; null while it was never made.
    static KUI_GamePanel* Current();

    void Init() override;
    // Opening the HUD resets it for the battle (ReSetGame).
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // A recruit button: while the fight is on, a unit of that kind is bought for its row's Price when the
    // population of the fielded and queued units leaves room for it under PlayerDate::mCurGameHeroCount
    // and the battle gold covers it; the unit is made after the row's MaskTime. A unit queued in a battle
    // that has been reset or left since is dropped.
    Recruit OnClickCreateArmy(int32_t armyType);
    // The population of the units bought and still in training.
    int32_t QueuedHaveCount() const { return queuedHaveCount_; }
    // The home button: the battle ends as a return home, its field is cleaned up, and the home screen
    // comes back on the scene set of the player's level with the camera at its start point.
    void BackHome();

    // The order buttons: the controller applies the order first, then it is stored as the army's order.
    void ChangeArmyState(ArmyStateType t, bool isPlayAnim);
    // The reset when the HUD opens and on a restart: the guard order, the production buff's times zeroed
    // and the prepared speed buff cleared.
    void ReSetGame();
    // Every recruit card to the production buff's double speed, and back.
    void StartBuff() { Record("StartBuff"); }
    void ResetBuff() { Record("ResetBuff"); }
    // A side has fallen: both sides' opening miners and the director's pending routines stop, and the
    // battle is closed with its result (there is no revive offer yet, so a loss closes it too).
    void EndGame(bool isSucceed, bool isEndLessOver);
    // Closes the battle once with its result (nothing while the home or the results panel shows): the
    // difficulty streaks, the level result recorded and saved (PlayerDate::ChangePlayLevel), the battle
    // stopped (ModeLogicManager::EndGame), the grey screen off, then the results panel "KUI_EndPanel"
    // opens and the HUD closes, kept for the next battle. Recruits still in training are dropped.
    void GameOver(bool isSucceed);
    // GameOver has closed the battle the HUD was last reset for.
    bool IsEnding() const { return endedSerial_ == battleSerial_; }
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
    void UpdateTxt_HeroCount();
    void StartFlyTxt(const engine::Vector3& position, int32_t num, FlyTxtType type);
    // A floating text (a critical hit, a rebound) in its colour.
    void StartFlyTxt1(const engine::Vector3& /*position*/, const std::string& text, FlyTxtType /*type*/,
                      const engine::Color& /*color*/) {
        Record("StartFlyTxt1(" + text + ")");
    }
    // The boss bar loses hurt.
    void UpdateBossHpShow(float hurt) {
        Record("UpdateBossHpShow(" + std::to_string(static_cast<int32_t>(hurt)) + ")");
    }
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
    void SetText(const std::string& path, const std::string& text);
    // The price labels of the recruit buttons, from the unit table.
    void ShowPrices();

    std::vector<engine::ScopedConnection> buttons_;
    int32_t queuedHaveCount_ = 0;
    // Counts the resets: a unit in training belongs to the battle of the count it was bought in.
    int32_t battleSerial_ = 0;
    // The count of the battle that GameOver closed.
    int32_t endedSerial_ = -1;
    // Records a debug text call while the debug flag is set; nothing otherwise.
    void DebugInfo(const char* text, float level, float maxHp, float attack);
};
