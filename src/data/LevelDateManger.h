#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/NewCompositeManager.h"
#include "data/LevelDate.h"
#include "engine/core/Signal.h"
#include "engine/json/JsonRecord.h"
#include "framework/Single.h"

// The saved list of mercenary missions.
struct UseLevel {
    std::vector<LevelDate> useLevelList;
};

LANEKEEP_RECORD(UseLevel, useLevelList);

// Owns the four mercenary missions and keeps them as JSON under "levelDatekey". The task panel builds
// it (Init) and drives starts and claims; the battle controller ticks it every frame. The panels show
// what happens through the signals below: the home panel flies and credits the coins and shows the
// ticket, the task panel rebinds its rows and shows the raised army.
class LevelDateManger : public Single<LevelDateManger> {
public:
    static inline const std::string levelDatekey = "levelDatekey";

    // LoadLevel, then the catch-up of every mission.
    void Init();
    // Seeds the list from the boss table's levelDateList on a first run, then reads the saved list
    // (new mission objects every time). A saved text that is not a list of missions logs and keeps the
    // list as it was.
    void LoadLevel();
    void SaveLevel();
    void IOS_UpdateTime();
    void Run(float SecTime);
    // The mission with that id in the current list, or null.
    LevelDate* FindLevel(int32_t levelId);

    UseLevel useLevel;

    // Coins won by a claim (the home panel's coin flight credits them).
    engine::Signal<int32_t> CoinReward;
    // A ticket of the endless mode was granted ("ticketTcount" already raised).
    engine::Signal<> TicketReward;
    // An army level was raised by a claim: the board type and the levels added.
    engine::Signal<NewCompositeType, int32_t> ArmyReward;
    // The list or a mission's state changed; the task panel rebinds its rows.
    engine::Signal<> RowsChanged;
    // A running mission's seconds left changed: its id and the seconds.
    engine::Signal<int32_t, int32_t> MerTimeChanged;
};
