#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"
#include "services/RewardedVideo.h"

// The battle HUD, opened by the name "KUI_GamePanel". It shows the battle gold and the population, has
// a recruit button per army kind, the attack and guard orders and the way home, resets the battle's
// buffs as the HUD does, and keeps what the battle reports to it: the operations called (by name, in
// order), the floating numbers, the banners and the enemy stat tables.
class KUI_GamePanel : public UIBase {
public:
    // The recruit cards stand in the recruit bar's places: "CreateList/BG/Content/createarmyitem" and the
    // card index; card i recruits the army kind PlayerDate::mItemList[i].
    static constexpr const char* kCardPath = "CreateList/BG/Content/createarmyitem";
    // The recruit cards, one per army kind (0 sword, 1 archer, 2 mage, 3 miner).
    static constexpr int32_t kArmyKinds = 4;
    // The widgets bound by path under the panel's root.
    static const std::vector<std::string>& WidgetPaths();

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
    void UpdateItemTipsWarnAnim() { Record("UpdateItemTipsWarnAnim"); }
    void UpdateTxt_HeroCount();
    void StartFlyTxt(const engine::Vector3& position, int32_t num, FlyTxtType type);
    // A floating text (a critical hit, a rebound) in its colour.
    void StartFlyTxt1(const engine::Vector3& /*position*/, const std::string& text, FlyTxtType /*type*/,
                      const engine::Color& /*color*/) {
        Record("StartFlyTxt1(" + text + ")");
    }
    // Reward coins of the results screen flying to the HUD's coin counter, which counts them up (the
    // caller credits them). "0" without isSkip leaves the results screen at once.
    void PlayCoinFly(const std::string& coinCount, const engine::Vector3& startPos, bool isSkip);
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
    float mAddSpeed = 1.1f;
    // Levels up to this one are the in-battle soft-tutorial levels.
    static constexpr int32_t mGameTutorialLevel = 10;

    // The enemy stat tables: slot 0 the swords (and miners), 1 the shooters, 2 the mages.
    std::array<int32_t, 3> mMonsterAttack{};
    std::array<int32_t, 3> mMonsterHp{};
    std::array<float, 3> mMonsterAttackSpeed{};
    std::array<float, 3> mMonsterMoveSpeed{};

    // --- Frame (KUI_GamePanelFrame.cpp) ---
    // The entry animation has ended: the fight's HUD runs and the level banner shows.
    void HidePanelAnim();
    void ReliveGame();
    void ChangeGameState(bool isGame) { isGameing = isGame; }
    // The controls slide out of the screen (a pause, the battle's end) and back in.
    void RoleIconExitAmin();
    void RoleIconEnterAmin();
    // The layout shift for screens narrower than 9:16: how far the top bar moves down and the recruit
    // bar up, in local units.
    struct LayoutShift {
        float topDown = 0.0f;
        float createUp = 0.0f;
    };
    static LayoutShift LayoutShiftFor(float scaleRate);

    bool IsRelive = false;
    bool isGameing = false;
    float mCurShowPauseTime = 0.0f;
    float mMaxShowPauseTime = 3.0f;
    bool isWaitShowPauseBtn = false;
    int64_t mEventStartTime = 0;
    int32_t mCurHeroCount = 0;
    bool isShowLevelInfo = false;
    static constexpr float ExitMoveX = -500.0f;
    static constexpr float mExitStateMoveX = 257.0f;
    static constexpr float mExitFailedBtnMoveX = 500.0f;
    static constexpr float EnterMoveX = 35.9f;
    static constexpr float mEnterStateMoveX = -67.5f;
    static constexpr float mEnterFailedBtnMoveX = 257.0f;

    // --- Commands and prompts (KUI_GamePanelCommands.cpp) ---
    // The offer on the super-soldier button: how many soldiers the next video grants, and their kind
    // (1 warrior, 2 archer, 3 mage).
    struct SuperSoliderInfo {
        int32_t soliderNumber = 0;
        int32_t soliderType = 0;
    };
    void OnClickChangeArmyState(ArmyStateType armyStateType, bool isPlayAnim);
    void InitArmyState();
    void PlayStateAnim(bool PlayGuard, bool PlayAttack);
    void TutorialBtnState();
    void OnClickSpeedUpBtn();
    void OnClickPauseBtn();
    void PauseBack();
    void OnEnterUpdateFailedBtn();
    void UpdateShowFailedBtn(float SecTime);
    void OnClickFailedBtn();
    void ShowStateImg(bool isShow);
    void OnClickADBtn();
    void ADSSucceed();
    void StartShowGuard();
    void HideShowGuard();
    void StartShowAttack();
    void HideShowAttack();
    void InitGameTutorial();
    void UpdateGameTutorial(float SecTime);
    void StartGameTutorialAttack();
    void HideGameTutorialAttack();
    void HideGameTutorialDragCamera();
    void StopGameTutorialDragCamera();
    void UpdatHuaDong();
    // The soldiers the next video grants after `videosTaken` videos of the home panel's budget.
    static int32_t SuperSoldierCount(int32_t videosTaken) { return videosTaken <= 2 ? 3 + videosTaken : 5; }
    // Whether the stance button of `t` shows its lit sprite.
    bool StanceLit(ArmyStateType t) const;
    bool IsShowing(const char* path) const;

    bool isShowFailedBtn = false;
    float mMaxTimeShowFailedBtn = 90.0f;
    SuperSoliderInfo superSoliderInfo;
    static const std::map<int32_t, std::string>& SuperSoliderNameDic();
    bool isEnableGameTutorial = false;
    float mMaxGameTutorialAttackTime = 20.0f;
    float mCurGameTutorialAttackTime = 0.0f;
    int32_t mMaxGameTutorialAttackArmyCount2 = 50;
    int32_t mMaxGameTutorialAttackArmyCount1 = 40;
    bool isEnterShowTutorialAttackArmyCount1 = false;
    float mHideGameTutorialAttackTime = 5.0f;
    bool isEnableGameTutorialDragCamera = false;
    float mMaxGameTutorialDragCameraTime = 5.0f;
    float mCurGameTutorialDragCameraTime = 0.0f;
    // The prompts: the guard and attack buttons' own, and the soft tutorial's two fading groups.
    engine::Ref<engine::GameObject> mTutorial_Guard;
    engine::Ref<engine::GameObject> mTutorial_Attack;
    engine::Ref<engine::GameObject> Tutorial_Attack;
    engine::Ref<engine::GameObject> Tutorial_DragCamera;
    // The super-soldier video waiting for its reward, accepted once while this battle runs.
    RewardTicket superVideo{"KUI_GamePanel super soldier"};

    // --- Debug aids (KUI_GamePanelDebug.cpp) ---
    // The three test keys, read while the fight runs and shortcuts are allowed (the debug flag or
    // --debug): Space wins, F loses, O starts the enemy base's defeat.
    void ReadTestKeys();
    void ShowLevelInfo();
    void OnClickSkip();
    void OnClickClear();
    void UpdatemMonster1Info(float level, float hp, float attack) {
        DebugInfo("UpdatemMonster1Info", level, hp, attack);
    }
    void UpdatemMonster2Info(float level, float hp, float attack) {
        DebugInfo("UpdatemMonster2Info", level, hp, attack);
    }
    void UpdatemMonster3Info(float level, float hp, float attack) {
        DebugInfo("UpdatemMonster3Info", level, hp, attack);
    }

    // The operations called so far, by name, in order.
    std::vector<std::string> calls;
    std::vector<FlyTxt> flyTxts;
    std::vector<GameHint> hints;
    // The gold last shown.
    int32_t shownGold = 0;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    engine::GameObject* Widget(const std::string& path) const;
    // Each opening: the chosen skins, the reset, the debug texts emptied and the counters shown.
    void StartBattle();
    void SetSprite(const std::string& path, const std::string& sprite);
    void FadeGroup(engine::GameObject* group, float alpha, float seconds, std::function<void()> done);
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
