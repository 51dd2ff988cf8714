// The advertisement sessions played in the game's own process with the desktop SDK, as the executable
// plays them headless: the board's boost videos on the local overlay (closed after the countdown the
// boost starts, closed early nothing), and a rewarded video's coins flying to the top bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/platform/AdSdk.h"
#include "engine/scene/GameObject.h"
#include "framework/GameMain.h"
#include "home/UI_Animation_FlyCoins.h"
#include "meta/KUI_Coins.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

class AdsSession : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameMain::debugShortcuts = true;
    }
    static bool OverlayShown() {
        GameObject* overlay = GameObject::Find("AdOverlay");
        return overlay != nullptr && overlay->ActiveInHierarchy();
    }
    static SessionRun DesktopRun(std::function<void(const std::string&)> atShot) {
        SessionRun run;
        run.beforeStart = [] { Ads::Use(MakeDesktopAdSdk()); };
        run.atShot = std::move(atShot);
        return run;
    }
};

TEST_F(AdsSession, TheBoardsVideosPayWhenClosedAfterTheCountdownAndNothingWhenClosedEarly) {
    int64_t doubleTimer = -1;
    const std::vector<std::string> taken = PlaySession(
        "ads-overlay.txt", DesktopRun([&](const std::string& shot) {
            NewCompositeManager* board = NewCompositeManager::m_Instance();
            if (shot == "ad-overlay.png") {
                EXPECT_TRUE(OverlayShown());
                EXPECT_FALSE(board->isCanAutoComposite) << "nothing is paid while the video plays";
            } else if (shot == "ad-boost.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_TRUE(board->isCanAutoComposite);
                EXPECT_GT(board->autoCompositeTimer, 190);
                doubleTimer = board->doubleCoinsTimer;
            } else if (shot == "ad-early-open.png") {
                EXPECT_TRUE(OverlayShown());
            } else if (shot == "ad-early-closed.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_EQ(board->doubleCoinsTimer, doubleTimer) << "an early close pays nothing";
            }
        }));
    EXPECT_EQ(taken, (std::vector<std::string>{"ad-overlay.png", "ad-boost.png", "ad-early-open.png",
                                               "ad-early-closed.png"}));
}

TEST_F(AdsSession, ARewardedVideosCoinsAreCreditedAndFlyToTheTopBar) {
    std::string before;
    const std::vector<std::string> taken = PlaySession(
        "ads-coin-fly.txt", DesktopRun([&](const std::string& shot) {
            if (shot == "coin-fly-overlay.png") {
                EXPECT_TRUE(OverlayShown());
                before = PlayerDate::mCoinCount;
            } else if (shot == "coin-fly.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_NE(PlayerDate::mCoinCount, before) << "credited at the call, before the coins arrive";
                KUI_Coins* coins = KUI_Coins::Current();
                ASSERT_TRUE(coins->mFlyCoins);
                EXPECT_EQ(coins->mFlyCoins->Running(FlyType::eCoin), 1u) << "mid-flight";
            } else if (shot == "coin-fly-home.png") {
                EXPECT_EQ(KUI_Coins::Current()->mFlyCoins->Running(FlyType::eCoin), 0u);
            }
        }));
    EXPECT_EQ(taken, (std::vector<std::string>{"coin-fly-overlay.png", "coin-fly.png", "coin-fly-home.png"}));
}

}  // namespace
