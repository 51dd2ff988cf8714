#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/SignInInfo.h"
#include "engine/core/DateTime.h"
#include "framework/BaseManager.h"

// The seven-day sign-in: counts the days since the player first opened the sign-in panel and decides
// the state of each of the seven tiles (0 open, 1 claimed, 2 missed and to be made up by video). The
// row starts again at the first tile after the seventh; the first week and every later week have
// rows of their own.
class SignInManager : public BaseManager<SignInManager> {
public:
    static constexpr int32_t kDays = 7;
    // The coins of the tiles, in tile order.
    static constexpr std::array<int32_t, kDays> kRewards{1500, 5000, 20000, 50000, 75000, 100000, 200000};

    SignInManager();

    using BaseManager<SignInManager>::Init;
    // Driven by Global.Update every frame; initialises the sign-in once, on the first frame with
    // network time.
    void Update(float SecTime, float unscaledDeltaTime) override;
    // Counts the days from the first sign-in to the game clock and rebuilds the tiles.
    void Init();
    // Rebuilds the rows in force and, from the second week on, the stored tile values (in memory: the
    // next claim saves them).
    void UpdateLocaLInfo();
    // The task day changed: the sign-in day advances by one, once the first sign-in exists.
    void ResetSignTimeInfo();

    // Today's tile: the day count modulo seven.
    int32_t GetCurSignInId() const;
    // Today's tile can be claimed.
    bool CheckCurtSignInState();
    // Today's tile has been claimed (the home's sign-in red dot shows while this is false).
    bool CheckSignInFinish();
    // Claims today's tile.
    void SaveSignIn();
    // Makes up the missed tile `id`.
    void SaveRepairSignIn(int32_t id);
    // Fixes day 0 of the row on the first opening of the panel.
    void SaveFirstSignIn();
    // Reports the make-up offer to analytics when the player comes back to the home tab.
    void AdsSceneExpose_BuQian();

    // The row of tile `id` in force, or null.
    SignInInfo* Row(int32_t id) const;

    // The seven rows in force, index = tile.
    std::vector<std::shared_ptr<SignInInfo>> mSignIninfoList;
    // The first sign-in (year 1 until set) and the last claim, set by the sign-in records.
    engine::DateTime mSignInFirstDateTime;
    engine::DateTime mSignInLastDateTime;
    // Days since the first sign-in, 0 on that day.
    int32_t mSignInCount = 0;
    bool mInitStartSignIn = false;
    // The rows of the first seven days and those of every later week.
    std::vector<std::shared_ptr<SignInInfo>> mFirstSigninInfo;
    std::vector<std::shared_ptr<SignInInfo>> mSigninInfo;
};
