#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"
#include "framework/Utils.h"
#include "framework/clTimerBetweenValue.h"
#include "services/RewardedVideo.h"

namespace engine {
class Text;
}  // namespace engine

class MultiHpBar;

// The battle HUD, opened by the name "KUI_GamePanel". It shows the battle gold and the population, has
// the recruit bar's cards, the attack and guard orders and the way home, resets the battle's
// buffs as the HUD does, and keeps what the battle reports to it: the operations called (by name, in
// order), the floating numbers, the banners and the enemy stat tables.
class KUI_GamePanel : public UIBase {
public:
    // The recruit cards: "CreateList/BG/Content/createarmyitem" and the card index; card i recruits the
    // army kind PlayerDate::mItemList[i] (miner, sword, archer, mage).
    static constexpr const char* kCardPath = "CreateList/BG/Content/createarmyitem";
    static constexpr int32_t kArmyKinds = 4;
    // The widgets bound by path under the panel's root.
    static const std::vector<std::string>& WidgetPaths();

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

    // The home button: the battle ends as a return home, its field is cleaned up, and the home screen
    // comes back on the scene set of the player's level with the camera at its start point.
    void BackHome();

    // The order buttons: the controller applies the order first, then it is stored as the army's order.
    void ChangeArmyState(ArmyStateType t, bool isPlayAnim);
    // The reset when the HUD opens and on a restart: the guard order, the production buff's times zeroed
    // and the prepared speed buff cleared.
    void ReSetGame();
    // Every recruit card to the production buff's double speed, and back.
    void StartBuff();
    void ResetBuff();
    // A side has fallen: both sides' opening miners and the director's pending routines stop. A win
    // closes the battle; the first loss of a battle opens the revive offer "KUI_RelivePanel" over the
    // stopped fight, and a loss after it closes the battle lost.
    void EndGame(bool isSucceed, bool isEndLessOver);
    // Closes the battle once with its result (nothing while the home or the results panel shows): the
    // difficulty streaks, the level result recorded and saved (PlayerDate::ChangePlayLevel), the battle
    // stopped (ModeLogicManager::EndGame), the grey screen off, then the results panel "KUI_EndPanel"
    // opens and the HUD closes, kept for the next battle. Recruits still in training are dropped.
    void GameOver(bool isSucceed);
    // GameOver has closed the battle the HUD was last reset for.
    bool IsEnding() const { return endedSerial_ == battleSerial_; }
    void UpdateTxt_HeroCount();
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
    // --- Counters, boss bar, defence progress and time limit (KUI_GamePanelCounters.cpp) ---
    // The crystal counter: "99999" from 100000 on; with isPlayAnim it counts up from the shown number
    // over animTimer seconds, else it shows the number at once. While the battle runs, every recruit
    // card refreshes its affordability warning.
    void UpdateTxt_GoldCount(int32_t GoldCount, bool isPlayAnim);
    void PlayGoldAnimation(int32_t begin, int32_t end);
    void UpdateCoinAnim(float SecTime);
    // The boss bar: everyHp lines of maxHp / everyHp HP each, drained at that HP + 500 per second.
    void InitBossHp(int32_t everyHp, int32_t maxHp);
    void UpdateBossHpShow(float num);
    // The defence progress bar, shown on defence levels only, and its five stages.
    void ShowProGress();
    void ShowDefenceProgress(bool IsOpen);
    void LoadProgress(int32_t index);
    void HideDefendFlag(bool IsOpen);
    // The countdown of a time-limited level or boss.
    void InitTimeLimitModeShow(bool isEnableAnim);
    void UpdateTimeLimitModeTimeShow();
    void TimeLimitPause();
    void WaitTimePlayTimeLimitLoop();
    void TimiLimitFinishEffShow();
    void TimiBossLimitFinishEffShow();
    // The per-frame part of the counters: the countdown, then the count-up.
    void RunCounters(float SecTime);
    // At each reset: the count-up stopped, the defence marker back at its start, and a countdown paused
    // by a restart brought back.
    void ResetCounters();
    // The bar width of a defence stage 1 to 5 (its marker x is playfloatx).
    static std::optional<float> DefenceBarWidth(int32_t index);
    // The boss bar (null before the HUD is bound).
    MultiHpBar* BossBar() const;

    clTimerBetweenValue mLerp{0.4f, 0.0f, 0.0f, false};
    float animTimer = 0.4f;
    std::array<float, 5> playfloatx{-150.0f, -50.0f, 50.0f, 150.0f, 250.0f};
    bool mIsTimeLimit = false;
    bool mIsBossTimeLimit = false;
    std::vector<std::string> mTimeLimitTimeList;
    bool isTimeLimitPause = false;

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

    // --- Recruit bar (KUI_GamePanelRecruit.cpp) ---
    // Card `id` is pressed (the tutorial's guided recruits), and card `id`'s unit heads the queue.
    void CreateArmy(int32_t id);
    void UpdateMskAnim(int32_t id);
    // Every recruit card refreshes its warning.
    void UpdateItemTipsWarnAnim();
    // A pressed card's recruit advice goes away.
    void HideArmyCountByItem(GameCreateArmyItem* item);
    // The recruit cards in card order, built when the HUD is initialised.
    std::vector<std::unique_ptr<GameCreateArmyItem>> mArmyList;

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

    // --- Warnings and tips (KUI_GamePanelWarnings.cpp) ---
    // Raises the banner of `hint` (restarting it from its first frame) with its sound.
    void ShowHint(GameHint hint);
    // The endless-mode form: only the call for help and the sneak attack (without the level gate).
    void ShowEndlessHint(GameHint hint);
    // The raiders past the midline are gone: the tower-attack banner leaves (only when `ISopen` is
    // false) and the red frame leaves (always).
    void CloseRedKuang(bool ISopen);
    void CloseBackTips(bool ISopen);
    void CloseAllTips();
    void ClickPuseButton(bool IsStrik);
    void CloseBG(bool IsStrik, bool IsClose);
    void ShowRedTips();
    // A new enemy type enters (1 archers, 2 mages): its tip, with the counter advice.
    void ShowNewTipsMonster(int32_t id);
    static std::string GetRandHint(int32_t id);
    void InitRestrain();
    void UpdateRestrain(float SecTime);
    // Every few seconds from level 4: which recruit card to advise.
    void CheckArmyCount(float SecTime);
    bool GetCurTutorialTipsShow() const;
    void HideArmyCount();
    void HideArmyCountByItem(int32_t item);
    // The card at `item` shows its recruit advice, or stops.
    void ShowCardAdvice(int32_t item, bool show);
    bool CardAdviceShown(int32_t item) const;
    void ShowEffMaxHero();
    void ShowEffMaxGold();
    engine::Color mMaxHeroColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color mMaxGoldColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Vector2 mMasterScale{144.0f, 171.0f};
    engine::Vector2 mNormalScale{144.0f, 163.5f};
    float mMaxCheckArmyCountTime = 5.0f;
    float mCurCheckArmyCountTime = 0.0f;
    MonterArmyType mCurShowTipsType = MonterArmyType::eArmyMill_4;
    bool mIsShowMonterCreate = false;
    float mCurMonterCreateTime = 0.0f;
    float mMaxMonterCreateTime = 2.5f;
    float mAddTime = 0.0f;

    // --- Floating numbers and coin flight (KUI_GamePanelNumbers.cpp) ---
    struct FlyTxtPool;
    // One pooled floating text and the flight it is on.
    struct FlyTxtItem {
        engine::Ref<engine::Text> text;
        Utils::Flight flight;
        // Counts the flights: a finish callback of an earlier one finds a later count and does nothing.
        uint32_t flightId = 0;
        KUI_GamePanel* hud = nullptr;
        FlyTxtPool* pool = nullptr;
    };
    // Texts are made from the template on demand, at most mMaxHpCount, and never destroyed.
    struct FlyTxtPool {
        std::array<FlyTxtItem, 15> items;
        // In flight, oldest first, and free.
        std::vector<FlyTxtItem*> mRunningList;
        std::vector<FlyTxtItem*> mBackList;
        int32_t mCurHpCount = 0;
        int32_t mMaxHpCount = 15;
    };
    // A rising number: crystals in their glyphs, damage in its glyphs after a minus, healing as "+n".
    // A number given as a float reaches here truncated toward zero (12.9 shows 12).
    void StartFlyTxt(const engine::Vector3& position, int32_t num, FlyTxtType type);
    // A rising coloured word (a critical hit, a rebound).
    void StartFlyTxt1(const engine::Vector3& position, const std::string& text, FlyTxtType type,
                      const engine::Color& color);
    // Returns every text in flight, of both pools, to its free list and hides it.
    void HideShowFlyTxt();
    // Flies reward coins from startPos to the coin counter while it counts up; "0" leaves the results
    // panel at once unless isSkip.
    void PlayCoinFly(const std::string& coinCount, const engine::Vector3& startPos, bool isSkip);
    // The coin counter tapped: analytics only.
    void OnClickCoin();
    // The font each kind of number draws with.
    static constexpr const char* kCrystalFont = "font_crystal";
    static constexpr const char* kDamageFont = "font_damage";

    FlyTxtPool mNumbers;
    FlyTxtPool mWords;
    bool mIsPlayEff = false;
    // The last reported floating numbers, oldest first, at most kKeptFlyTxts.
    static constexpr size_t kKeptFlyTxts = 64;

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
    // The cards of the recruit bar, one per entry of PlayerDate::mItemList.
    void InitArmyList();

    std::vector<engine::ScopedConnection> buttons_;
    // Counts the resets and the closed battles.
    int32_t battleSerial_ = 0;
    // The count of the battle that GameOver closed.
    int32_t endedSerial_ = -1;
    FlyTxtItem* TakeFlyTxt(FlyTxtPool& pool, engine::GameObject* prefab, float scale);
    void LandFlyTxt(FlyTxtPool& pool, FlyTxtItem* item, uint32_t flightId);
    // The finish callback of the item's next flight.
    static std::function<void()> LandingOf(FlyTxtItem* item);
    static void ReturnFlyTxts(FlyTxtPool& pool);
    void BlinkIcon(const char* path, const engine::Color& color);
    void RestartBanner(const char* path);
    void PlayHintSound(const char* clip, bool fadeIn);
    void RemindSneakAttack();
    engine::Ref<engine::GameObject> flyTxtPrefab_;
    engine::Ref<engine::GameObject> flyTxtPrefab1_;
    engine::Ref<engine::GameObject> flyTxtRoot_;
    engine::TweenHandle coinTweener_;
    std::array<bool, 4> cardAdvice_{};
    // The end animation and the red frame of a countdown with `left` seconds left.
    void LimitFinishEffShow(float left);
    // A time limit of 0 or less has been logged since the countdown was set up.
    bool limitWarned_ = false;
    // Records a debug text call while the debug flag is set; nothing otherwise.
    void DebugInfo(const char* text, float level, float maxHp, float attack);
};
