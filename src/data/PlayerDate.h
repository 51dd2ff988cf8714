#pragma once

#include <cstdint>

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
};
