#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/ExtenSaveData.h"
#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"

// The player's whole state, held in static fields, and the save records under it.
class PlayerDate {
public:
    // The test flag: switches on test buttons, information texts and the device clock in place of
    // network time. False in this build.
    static inline bool mIsShowInfo = false;
    // Also writes the analytics texts to the log.
    static inline bool mIsShowLogDebug = false;
    // The player has muted the game.
    static inline bool mIsMute = false;
    static inline int32_t mPlayLevel = 1;
    // The highest army level.
    static inline int32_t mMaxLvl = 150;

    // The two home chests: chests in stock, seconds left of the running countdown, and whether the
    // countdown has finished and the chest waits to be opened.
    static inline int32_t mBoxProp0Count = 0;
    static inline int32_t mBoxProp1Count = 0;
    static inline float mBoxProp0CurTime = 0.0f;
    static inline float mBoxProp1CurTime = 0.0f;
    static inline bool mBoxProp0WaitOpen = false;
    static inline bool mBoxProp1WaitOpen = false;

    // ---- Fixed values and build switches
    // The international build's variants of the settings page.
    static inline bool mIsHaiWai = true;
    static inline std::string mVersion = "1.7.2";
    static constexpr int32_t mLoopLevel = 21;
    // The daily sweep count written to "SaoDangKey" on a new day.
    static constexpr int32_t saoDangNum = 3;
    // Skin slots per army type, and the highest skin level of a battle unit.
    static inline int32_t mMaxModeId = 9;
    static inline int32_t mMaxBgId = 3;
    static inline int32_t mMaxLevel = 3;
    static inline int32_t mCardAverageLevel = 10;
    // Gem price of a blind box in the shop.
    static inline int32_t mBlindBox_DiamondCount = 2;
    // While fewer advertisement-multiplied rewards were taken, offers multiply by 3, afterwards by 2.
    static inline int32_t AD_RewardsNumber = 5;
    // Online-reward claims.
    static inline int32_t LimitNumber = 5;
    // Population cap of the player's units in a battle.
    static inline int32_t mCurGameHeroCount = 50;
    static inline int32_t mMaxGameHeroCount = 50;
    // Army types: the length of every per-type list of this class.
    static inline int32_t mMaxGameArmyCount = 4;
    static inline int32_t mMaxPlayGameCount = 5;
    // Endless runs allowed per day.
    static inline int32_t mMaxPlayEndLessCount = 2;
    static inline int32_t mMaxAwardPlayEndLessCount = 5;
    // Seconds read by the defence routine of the player's arrow towers.
    static inline float mShowEndPanelTime = 1.0f;
    // Board card type to unit-table row.
    static inline std::array<int32_t, 4> mItemList{3, 0, 1, 2};
    // Highest-level thresholds at which army types come into play.
    static inline std::array<int32_t, 4> mGameCreteLockList{0, 1, 2, 3};

    // Unlock levels, compared with mPlayLevel. Sign-in is also the level from which the upgrade panel
    // follows coin changes.
    static inline int32_t mUnLockSignInLevel = 4;
    static inline int32_t mUnLockTaskLevel = 6;
    static inline int32_t mUnLockSuper = 7;
    static inline int32_t mUnLockSkinLevel = 9;
    static inline int32_t mUnLockBlindBoxLevel = 11;
    static inline int32_t mUnLockShop = 6;

    // ---- Currencies: digit texts, never numbers
    static inline std::string mCoinCount = "0";
    static inline std::string mDiamondCount = "0";
    // Coins that board cards earned while the home panel was away (the bank).
    static inline std::string mOutCompositeCoinCount = "0";
    static inline std::vector<std::string> mChangeCoinList;
    static inline std::vector<std::string> mChangeDiamondList;

    // ---- Change notices, raised once the changed balance is saved. The views that show a balance
    // connect themselves and hold the connection, so the save never names a view and a view that is gone
    // is never called. A coin change raises its three notices in turn, the day's tally taken between the
    // first two, so the displays refresh in this order whatever order they were built in: the home
    // board's counter, the top bar, then the prices the balance pays for.
    static inline engine::Signal<const std::string&> BoardCoinsChanged;
    static inline engine::Signal<const std::string&> CoinsChanged;
    static inline engine::Signal<> CoinPricesChanged;
    static inline engine::Signal<const std::string&> DiamondsChanged;

    // ---- Progress
    // Row count of the level table, set by the level tables.
    static inline int32_t mMaxLevelInfo = 0;
    // Highest mPlayLevel reached.
    static inline int32_t mEventValueMaxLevel = 0;
    // Level of the last lost battle; 0 after a win, -1 when the home panel has handled it.
    static inline int32_t mFailedLevel = -1;
    static inline int32_t mSaveFailedLevel = 0;
    // Arrow-tower level.
    static inline int32_t playjianTaLevel = 1;
    // Contribution points.
    static inline int32_t mSupport = 0;
    static inline int32_t mPlayGameCount = 0;
    // Battle seconds summed over this run.
    static inline int32_t mPlayGameTotalTime = 0;
    // The stored and the current day of the mode-reward roll-over.
    static inline engine::DateTime _lastDateTime;
    static inline engine::DateTime _thisDateTime;
    static inline bool Is_start = false;
    // Copy of the preference "firstDay".
    static inline int32_t DayNum = 0;

    // ---- Endless mode
    static inline int32_t mEndLessPlayLevel = 1;
    static inline int32_t mPlayEndLessCount = 0;
    static inline engine::DateTime mPlayEndLessTime;
    static inline bool mIsEndLessGameOver = false;

    // ---- Settings (stored inverted: 1 means sound or vibration on)
    static inline bool mIsShake = false;

    // ---- Running battle and interface flags; only isFirstRelive is stored
    static inline bool isRelive = false;
    static inline bool isFirstRelive = false;
    static inline bool isLoadSucceedVideo = true;
    static inline bool ADfail = false;
    static inline bool isRewardAdReady = false;
    static inline bool isInsertAdReady = false;
    // Per preparation slot the chosen buff id + 1, 0 for none.
    static inline std::array<int32_t, 3> mTakeBuffs{};
    static inline bool isPushEnterGame = false;
    // Short input lock of the home screen.
    static inline bool isSwitchBtnTime = false;
    static inline bool isItemInfoBg = false;

    // ---- Recruit bar and emoji chat (each list with its list text)
    static inline std::array<int32_t, 4> mGameCreateItemNewTipsList{};
    static inline std::string mGameCreateItemNewTips;
    static inline std::array<int32_t, 36> mChatUseList{};
    static inline std::string mChatUseListStr;
    static inline int32_t mAddGameHeroCount = 0;
    static inline std::array<int32_t, 4> mCreateArmyCountDate{1, 2, 0, 0};
    static inline std::string mCreateArmyCount;

    // ---- Adaptive difficulty
    static inline int32_t mMonsterLevel = 0;
    // The monster level follows mPlayLevel until mMonsterLevel is set or loaded.
    static inline bool mMonsterLevelByGameLevel = true;
    static inline int32_t mCheckFailedGameCount = 0;
    static inline bool mCheckMonsterLevelByFailedGame = false;
    // Won campaign battles since the last recalculation.
    static inline int32_t mCheckMonsterLevelByLevel = 0;

    // ---- Economy tables, filled from "datainfo" by the board
    static inline std::vector<std::string> CompositeCoins;
    static inline std::vector<std::string> SpawnCoinMiner;
    static inline std::vector<std::string> SpawnCoinCivilian;
    static inline std::vector<std::string> SpawnCoinGuner;
    static inline std::vector<std::string> SpawnCoinSorcerer;
    static inline std::vector<std::string> MinerTypeNames;
    static inline std::vector<std::string> CivilianTypeNames;
    static inline std::vector<std::string> GunerTypeNames;
    static inline std::vector<std::string> SorcererTypeNames;
    static inline std::vector<std::string> OverAgainCoinCounts;

    // ---- Home chests (chest 0 normal, chest 1 advanced)
    static inline float mBoxProp0MaxTime = 3600.0f;
    static inline float mBoxProp1MaxTime = 14400.0f;
    // The level at which each chest in stock was earned, oldest first.
    static inline std::vector<int32_t> mBoxProp0Level;
    static inline std::vector<int32_t> mBoxProp1Level;
    // The waiting chest pays coins (true) or gems (false).
    static inline bool mBoxProp0CoinState = false;
    static inline bool mBoxProp1CoinState = false;
    static inline int32_t mCurEndBoxTutorialCount = 0;
    static inline int32_t mMaxEndBoxTutorialCount = 9;

    // ---- Skins: the list texts of SkinManager's choices and slot states
    static inline std::string mCurChooseSkinCount;
    static inline std::string mLastChooseSkinCount;
    static inline std::string mSkinItem0StateCount;
    static inline std::string mSkinItem1StateCount;
    static inline std::string mSkinItem2StateCount;
    static inline std::string mSkinItem3StateCount;

    // ---- Daily tasks: per task id the button state and the count, "state|count"
    static inline std::array<std::string, 30> mTaskState = [] {
        std::array<std::string, 30> entries;
        entries.fill("1|0");
        return entries;
    }();
    static inline std::string mTaskStateDate;

    // ---- Sign-in
    static inline std::array<int32_t, 7> mSignInHaveList{};
    static inline std::string mSignInHave;

    // ---- Shop videos
    static inline std::array<int32_t, 4> mShopBuffItemVideoCountList{};
    static inline std::string mShopBuffItemVideoCount;
    static inline std::string mShopFreeItemVideoState;
    static inline int32_t mShopFreeItem0Type = -1;
    static inline bool mShopFreeItem0State = false;
    static inline int32_t mShopFreeItem2Count = -1;
    static inline bool mShopFreeItem2State = false;

    // ---- The extension record
    static inline ExtenSaveData extenSaveData;

    // ---- Statistics milestones: counters with the day and month they belong to
    static inline int32_t mEventValueEndGameCount = 1000;
    static inline int32_t mEventValueEndGameDay = 0;
    static inline int32_t mEventValueEndGameMonth = 0;
    static inline bool mEventValueVideoSucceed = false;
    static inline int32_t mEventValueVideoSucceedDay = 0;
    static inline int32_t mEventValueVideoSucceedMonth = 0;
    static inline bool mEventValueKVLStart = false;
    static inline int32_t mEventValueKVLStartDay = 0;
    static inline int32_t mEventValueKVLStartMonth = 0;
    static inline bool isEventValueFirstStartGame = false;
    static inline bool isEventValueFirstTouch = false;
    static inline bool isEventValueFirstClickStartGame = false;
    static inline int32_t mEventValueFirstDayPlayTenGameDay = 0;
    static inline int32_t mEventValueFirstDayPlayTenGameMonth = 0;
    static inline int32_t mEventValueFirstDayPlayTenGame = 0;
    static inline int32_t mEventValueFirstDayOpenTwoGame = 0;
    static inline int32_t mEventValue2thdayPlayVideo = 0;
    static inline int32_t mEventValue2thdayPlayVideoDay = -1;
    static inline int32_t mEventValue2thdayPlayVideoMonth = -1;
    static inline int32_t mEventValueOpenGame = 0;
    static inline bool mEventValueOpenEveryDay = false;
    static inline int32_t mUIShowFailedCount = 0;
    static inline int32_t mUIShowReliveCount = 0;
    static inline int32_t mUIShowSuperStartCount = 0;
    static inline std::string mEveryDayEventCoinAcquisition = "0";
    static inline std::string mEveryDayEventCoinConsume = "0";
    static inline std::string mLastEveryDayEventCoinAcquisition = "0";
    static inline std::string mLastEveryDayEventCoinConsume = "0";
    static inline std::vector<std::string> mEveryDayEventCoinList;
    static inline int32_t mEveryDayEventCoinTimeDay = 0;
    static inline int32_t mEveryDayEventCoinTimeMonth = 0;
    static inline int32_t mEndLessContienueGameCount = 0;
    static inline int32_t mEndLessEndGameCount = 0;
    static inline int32_t mEndLessEndGameDay = 0;
    static inline int32_t mEndLessEndGameMonth = 0;
    static inline bool mEndLessVideoSucceed = false;
    static inline int32_t mEndLessVideoSucceedDay = 0;
    static inline int32_t mEndLessVideoSucceedMonth = 0;
    static inline int32_t mEndLessFirstDayPlay30Game = 0;
    static inline int32_t mEndLessFirstDayPlay30GameDay = 0;
    static inline int32_t mEndLessFirstDayPlay30GameMonth = 0;
    static inline int32_t mEndLessOnceGameTime = 0;
    static inline int32_t mEndLessMaxOnceGameTime = 5;

    // The date and time of the first start.
    static engine::DateTime FirstGameDateTime() { return firstGameDateTime_; }
    static void FirstGameDateTime(const engine::DateTime& value) { firstGameDateTime_ = value; }
    // The army power of the board.
    static int32_t mBattleValue();

    // Never used: the class is never instantiated.
    int32_t mEndGameBaseTime = 10000;

    // Loads the player's records; run when the service hub is created.
    static void Init();
    // Day roll-over of the mode rewards.
    static void ModeAwardStart();
    static void SetCurModeAwardType();
    // The skin-trial keys.
    static void TryOnInfo();
    // The once-a-day start statistics.
    static void EventValueKVLStart();
    // The day's coin tallies, reported every 30 s of play.
    static void SendEveryDayEventCoin();
    static void SaveTaskOnlineTime();
    // Chest records: the seconds left with the time of saving, the waiting flag and the coin state.
    static void SaveBoxProp0TimeDate();
    static void SaveBoxProp1TimeDate();
    static void SavemBoxProp0WaitOpenDate();
    static void SavemBoxProp1WaitOpenDate();
    static void SaveBoxProp0CoinStateDate();
    static void SaveBoxProp1CoinStateDate();

    // ---- Start-up load of the save records
    static void LoadData();
    static void LoadExtenSaveData();
    // The chest countdowns loaded before network time arrived catch up with the game clock once it is
    // known; the service hub calls this after each network-time reply.
    static void OnNetworkTime();

    // ---- Currencies
    static void ChangeCoinCount(const std::string& count, bool isAdd, bool isGamePanel, bool IsPlay);
    static void SaveCoinData();
    static void ChangeDiamondCount(const std::string& count, bool isAdd);
    static void SaveDiamondData();
    static void ResetmOutCompositeCoinCount();
    static void AddmOutCompositeCoinCount(const std::string& coinCount);
    static std::string GetmOutCompositeCoinCount();

    // ---- Progress
    static void ChangePlayLevel(bool isSucceed);
    static void SavePlayLevelData();
    static int32_t GetCurLevel();
    static int32_t GetCurArmyCount();
    static int32_t GetCurArmyCountForShop();
    static void ChangeBattleValue(int32_t count);
    static void SaveSupportData();
    static void ChangePlayGameCount(bool isEnterEnd);
    static void SavePlayGameData();
    static void ChangePlayGameTotalTime(int32_t time);
    static void SavePlayGameTimeData();
    static void SavePlayJianTaLevel();
    static void SaveTutorialStep(int32_t step);

    // ---- Endless mode
    static void UpdateEndLessTime();
    static void ChangePlayEndLessCount();
    static void SavePlayEndLessCount();
    static void SavemEndLessPlayLevelData();

    // ---- Settings (the settings page flips the field first)
    static void SaveSetMuteState();
    static void SaveSetShakeState();

    // ---- Recruit bar, chat, battle counters
    static void ChangeGameItemNewTipsState(int32_t id);
    static void SaveGameCreateItemNewTipsDate();
    static void ChangeChatUseList(int32_t id, int32_t count);
    static void SaveChatUseListDate();
    static void ChangeFirstReliveBtn();
    static void SaveFirstReliveDate();
    static void ChangeAddGameHeroCount();
    static void SaveAddGameHeroCountDate();
    static void ChangemCreateArmyCountDate(std::span<const int32_t> mCurCreateCount);
    static void SaveCreateArmyCountDate();

    // ---- Adaptive difficulty
    static void ChangeMonsterLevelDate(int32_t level);
    static void SaveMonsterLevelDate();
    static void SaveCheckFailedGameCountDate();
    static void SaveCheckMonsterLevelByFailedGameDate(bool isCheck);
    static void SaveCheckMonsterLevelByLevelDate(int32_t level);

    // ---- Chests
    static void ChangeBoxProp0Count(int32_t count);
    static void ChangeBoxProp1Count(int32_t count);
    static void SaveBoxProp0CountDate();
    static void SaveBoxProp1CountDate();
    static void SavemBoxProp0LevelDate();
    static void SavemBoxProp1LevelDate();
    static void ChangeEndBoxTutorialCount();
    static void SaveEndBoxTutorialCount();

    // ---- Skins
    static void ChangeCurChooseSkinInfo(std::span<const int32_t> mCurChooseSkin);
    static void ChangeLastChooseSkinInfo(std::span<const int32_t> mLastChooseSkin);
    static void SaveCurChooseSkinInfoDate();
    static void SaveLastChooseSkinInfoDate();
    static void ChangeSkinItem0StateInfo(std::span<const int32_t> mSkinItem0State);
    static void ChangeSkinItem1StateInfo(std::span<const int32_t> mSkinItem1State);
    static void ChangeSkinItem2StateInfo(std::span<const int32_t> mSkinItem2State);
    static void ChangeSkinItem3StateInfo(std::span<const int32_t> mSkinItem3State);
    static void SaveSkinItem0StateInfoDate();
    static void SaveSkinItem1StateInfoDate();
    static void SaveSkinItem2StateInfoDate();
    static void SaveSkinItem3StateInfoDate();
    static void SaveTrialYellowSkinTimeInfo();
    static void SaveTrialYellowSkinInfo(const std::vector<std::string>& mTrialYellowSkin);

    // ---- Daily tasks and sign-in
    static void SaveTaskInfo(int32_t id, int32_t btnState, int32_t mcurTaskCount);
    static void SaveTaskTimeInfo();
    static void SaveCurTaskListIndex();
    static void SaveSignInFirstTime();
    static void SaveSignInHave(int32_t id);

    // ---- Shop videos
    static void ChangeShopBuffItemVideoCount(int32_t id);
    static void SaveShopBuffItemVideoCountDate();
    static void ChangeShopFreeItemVideoState(bool isInit);
    static void SaveShopFreeItemVideoStateDate();

    // ---- Extension record
    static void SaveExtenSaveData();
    static void SaveBlindTime(double TotalSeconds);

    // ---- Statistics milestones
    static void EventValue_EndGame(int32_t gameTime);
    static void SaveEventValueEndGameCount();
    static std::string GetEventValueEndGameTime(int32_t time);
    static void EventValue_VideoSucceed();
    static void SaveEventValueVideoSucceed();
    static void SaveEventValueKVLStart();
    static void EventValue_MaxLevel();
    static void SaveEventValueMaxLevel();
    static void EventValue_TotalMaxLevel();
    static void SaveEventValueFirstStartGame();
    static void SaveEventValueFirstTouch();
    static void SaveEventValueFirstClickStartGame();
    static void EventValueFirstDayPlayTenGame();
    static void SaveEventValueFirstDayPlayTenGame();
    static void EventValueFirstDayOpenTwoGame();
    static void SaveEventValueFirstDayOpenTwoGame();
    static void EventValue2thdayPlayVideo();
    static void SaveEventValue2thdayPlayVideo();
    static void EventValueOpenEveryDay();
    static void SaveEventValueOpenEveryDay();
    static void SaveEventValueOpenGame();
    static void ChangeUIShowFailedCount();
    static void ChangeUIShowReliveCount();
    static void ChangeUIShowSuperStartCount();
    static void SaveUIShowFailedCountDate();
    static void SaveUIShowReliveCountDate();
    static void SaveUIShowSuperStartCountDate();
    static void ChangeEveryDayEventCoin(const std::string& count, bool isAdd);
    static void ChangeEveryDayEventCoinTime();
    static void SaveEveryDayEventCoin();
    static void SaveEveryDayEventCoinTime();
    static void EndLessContinueGame();
    static void EndLess_EndGame();
    static void SaveEndLessEndGameCount();
    static void EndLess_OnceVideoSucceed();
    static void SaveEndLessVideoSucceed();
    static void EndLessFirstDayPlayLevel30Game();
    static void SaveEndLessFirstDayPlay30GameTime();
    static void SaveEndLessFirstDayPlay30Game();
    static void UpdateEndLessOnceGameTime(bool Init);
    static void SaveEndLessOnceGameTime();

    // The text pattern of every stored date-time: local date and time to the second.
    static constexpr const char* kDateTimePattern = "yyyy/MM/dd HH:mm:ss";
    // The list text of entries: each in decimal followed by "|".
    static std::string ListText(std::span<const int32_t> entries);

private:
    static inline engine::DateTime firstGameDateTime_;
    // Chest countdowns whose stored date-time waits for the game clock to be known: the seconds stored
    // and the game-clock date-time of that save.
    struct PendingCatchUp {
        float seconds;
        engine::DateTime savedAt;
    };
    static inline std::optional<PendingCatchUp> pendingBoxProp0CatchUp_;
    static inline std::optional<PendingCatchUp> pendingBoxProp1CatchUp_;
    static inline double savedBlindTime_ = 0.0;
    static void CatchUpBoxTime(float& curTime, const PendingCatchUp& stored);
    static void SaveBoxTimeDate(int32_t index);

    // The steps of LoadData, one per record group, in the order it runs them.
    static void LoadCurrencies();
    static void LoadProgress();
    static void LoadBattleCounters();
    static void LoadTasks();
    static void LoadSignIn();
    static void LoadSettings();
    static void LoadShopVideos();
    static void LoadDifficulty();
    static void LoadChests();
    static void LoadSkins();
    static void LoadMilestones();
    static void LoadEndlessMilestones();
    static void LoadCoinTally();
};
