// The advertisement sessions played in the game's own process with the desktop SDK, as the executable
// plays them headless: the push reward, the board's boost videos on the local overlay (closed after the
// countdown the boost starts, closed early nothing) and a gift code, each flying its coins to the top bar;
// and a rewarded video's coins flying to the top bar.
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
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Each test replays a session file through PlaySession and looks at the live game at every
// screenshot. DesktopRun packs the hooks and the test's callback into one SessionRun; the callback
// then picks its checks by the screenshot's name. Values compared between screenshots sit in
// locals captured by reference, so a branch depends on an earlier one having stored its baseline.
// The list of names compared at the end ties this together, since a branch whose screenshot never
// came would check nothing.
class AdsSession : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameMain::debugShortcuts = true;
    }
    // A missing overlay counts as not shown, so a false result covers both an absent object and an
    // inactive one, while true proves that it exists.
    static bool OverlayShown() {
        GameObject* overlay = GameObject::Find("AdOverlay");
        return overlay != nullptr && overlay->ActiveInHierarchy();
    }
    static SessionRun DesktopRun(std::function<void(const std::string&)> atShot) {
        SessionRun run;
        // The SDK is made and installed when the hook runs, not while the run is being put
        // together.
        run.beforeStart = [] { Ads::Use(MakeDesktopAdSdk()); };
        run.atShot = std::move(atShot);
        // The session's platform messages reach the service hub, as with the executable's --debug.
        run.session.messageTarget = SDKManager::kObjectName;
        run.session.allowMessages = true;
        return run;
    }
};

TEST_F(AdsSession, ThePushRewardTheBoardsVideosAndAGiftCodeFlyTheirRewardsToTheTopBar) {
    int64_t doubleTimer = -1;
    std::string coins;
    const std::vector<std::string> taken = PlaySession(
        "rewards-flies.txt", DesktopRun([&](const std::string& shot) {
            NewCompositeManager* board = NewCompositeManager::m_Instance();
            KUI_Coins* overlay = KUI_Coins::Current();
            // Counts 0 when there is no overlay or no flyer, so expecting 1 also proves that both
            // exist.
            const size_t flying =
                overlay != nullptr && overlay->mFlyCoins ? overlay->mFlyCoins->Running(FlyType::eCoin) : 0u;
            if (shot == "push.png") {
                GameObject* push = GameObject::Find("Root_PushReward");
                // A failed assert leaves only this callback; the session plays on to its next
                // screenshot.
                ASSERT_NE(push, nullptr);
                EXPECT_TRUE(push->ActiveInHierarchy()) << "a notification launch shows the push reward";
                coins = PlayerDate::mCoinCount;
            } else if (shot == "coin-fly.png") {
                EXPECT_NE(PlayerDate::mCoinCount, coins) << "credited at the press";
                EXPECT_EQ(flying, 1u) << "mid-flight";
            } else if (shot == "ad-overlay.png") {
                EXPECT_TRUE(OverlayShown());
                EXPECT_FALSE(board->isCanAutoComposite) << "nothing is paid while the video plays";
            } else if (shot == "ad-boost.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_TRUE(board->isCanAutoComposite);
                EXPECT_GT(board->autoCompositeTimer, 190);
                // Kept as the baseline for the second video, which is closed early.
                doubleTimer = board->doubleCoinsTimer;
            } else if (shot == "ad-early-closed.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_EQ(board->doubleCoinsTimer, doubleTimer) << "an early close pays nothing";
                // Taken afresh: against the balance from push.png, the push reward alone would
                // satisfy the gift code's check.
                coins = PlayerDate::mCoinCount;
            } else if (shot == "gift-code.png") {
                EXPECT_NE(PlayerDate::mCoinCount, coins) << "the gift code's coins are credited at once";
                EXPECT_EQ(flying, 1u) << "and fly";
            }
        }));
    // Compares names, order and count, so a skipped, repeated or extra screenshot fails here.
    EXPECT_EQ(taken, (std::vector<std::string>{"push.png", "coin-fly.png", "ad-overlay.png", "ad-boost.png",
                                               "ad-early-closed.png", "gift-code.png"}));
}

TEST_F(AdsSession, ARewardedVideosCoinsAreCreditedAndFlyToTheTopBar) {
    std::string before;
    const std::vector<std::string> taken = PlaySession(
        "ads-coin-fly.txt", DesktopRun([&](const std::string& shot) {
            if (shot == "coin-fly-overlay.png") {
                EXPECT_TRUE(OverlayShown());
                // Read while the video is still open, so the change seen at the next screenshot
                // spans its closing.
                before = PlayerDate::mCoinCount;
            } else if (shot == "coin-fly.png") {
                EXPECT_FALSE(OverlayShown());
                EXPECT_NE(PlayerDate::mCoinCount, before) << "credited at the call, before the coins arrive";
                KUI_Coins* coins = KUI_Coins::Current();
                ASSERT_TRUE(coins->mFlyCoins);
                EXPECT_EQ(coins->mFlyCoins->Running(FlyType::eCoin), 1u) << "mid-flight";
            } else if (shot == "coin-fly-home.png") {
                // Down from 1 at coin-fly.png to 0, so the flight has ended and not merely begun.
                EXPECT_EQ(KUI_Coins::Current()->mFlyCoins->Running(FlyType::eCoin), 0u);
            }
        }));
    EXPECT_EQ(taken, (std::vector<std::string>{"coin-fly-overlay.png", "coin-fly.png", "coin-fly-home.png"}));
}

}  // namespace
