// The tour that scripts/play plays without a display, played the way the executable plays it (the same
// seed, fixed step and session): each screenshot shows what its name promises, so a change of layout
// that makes a tap miss fails here rather than in a picture nobody looks at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "data/PlayerDate.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// The seed scripts/play gives the tour.
constexpr uint64_t kTourSeed = 12345;

// One fixture instance lives through the whole session, so a shot can leave a value for a later
// one: the first home shot stores the stamina that the battle shot compares, and the results shot
// stores the coins that the second home shot compares. This works only while the shots keep that
// order.
class TourTest : public HeadlessWorld {
protected:
    static bool Active(const char* panel) { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }

    // What the screenshot of this name must show.
    void ExpectShows(const std::string& shot) {
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        if (shot == "1-loading.png") {
            // The scene is asserted because its name is read next. A failed ASSERT leaves just
            // this function, not the test body that started the session.
            ASSERT_NE(World::Current().Scenes().ActiveScene(), nullptr);
            EXPECT_EQ(World::Current().Scenes().ActiveScene()->Name(), "Loading");
        } else if (shot == "2-home.png") {
            EXPECT_TRUE(Active("KUI_CompoundPanel"));
            // Level 11 here and 12 after the battle: the one victory is worth one level.
            EXPECT_EQ(PlayerDate::mPlayLevel, 11);
            stamina_ = VitManager::m_Instance()->CurrentPlayerVit();
        } else if (shot == "3-prepare.png") {
            EXPECT_TRUE(Active("KUI_PreparePanel"));
        } else if (shot == "4-battle.png") {
            EXPECT_TRUE(Active("KUI_GamePanel"));
            EXPECT_TRUE(battle->isGaming);
            EXPECT_LT(VitManager::m_Instance()->CurrentPlayerVit(), stamina_) << "the start cost stamina";
        } else if (shot == "5-results.png") {
            EXPECT_TRUE(Active("KUI_EndPanel"));
            coins_ = PlayerDate::mCoinCount;
        } else if (shot == "6-home-after.png") {
            EXPECT_TRUE(Active("KUI_CompoundPanel"));
            EXPECT_FALSE(Active("KUI_EndPanel"));
            EXPECT_EQ(PlayerDate::mPlayLevel, 12) << "the victory moved the player on";
            // The coin count is kept as text, so this proves a change and not a gain.
            EXPECT_NE(PlayerDate::mCoinCount, coins_) << "the rewards were paid";
        } else if (shot == "7-signin.png") {
            EXPECT_TRUE(Active("KUI_SignInPanel"));
        } else if (shot == "8-tasks.png") {
            EXPECT_FALSE(Active("KUI_SignInPanel")) << "the claim closed the sign-in";
            EXPECT_TRUE(Active("KUI_TaskPanel"));
        } else if (shot == "9-skins.png") {
            EXPECT_FALSE(Active("KUI_TaskPanel"));
            EXPECT_TRUE(Active("KUI_SkinPanel"));
        } else if (shot == "10-blindbox.png") {
            EXPECT_TRUE(Active("KUI_BlindBox"));
        } else if (shot == "11-shop.png") {
            EXPECT_FALSE(Active("KUI_BlindBox"));
            EXPECT_TRUE(Active("KUI_ShopPanel"));
        } else {
            // A new screenshot in the tour needs its own branch above; without one it fails here
            // instead of passing unchecked.
            ADD_FAILURE() << "the tour takes a screenshot this test does not know: " << shot;
        }
    }

    int32_t stamina_ = 0;
    std::string coins_;
};

}  // namespace

TEST_F(TourTest, EveryScreenshotShowsWhatItsNamePromises) {
    SessionRun run;
    run.seed = kTourSeed;
    run.beforeStart = [] {
        SDKManager::deviceClockWithoutServer = true;
        GameMain::debugShortcuts = true;
    };
    // The check runs at the moment of each shot, while the session is still playing, so it sees
    // the panels of that moment and not the final state.
    run.atShot = [this](const std::string& shot) { ExpectShows(shot); };
    const std::vector<std::string> taken = PlaySession("tour.txt", run);
    // ExpectShows sees only the shots that are taken, so a dropped, repeated or moved one is
    // caught by this exact list.
    EXPECT_EQ(taken,
              (std::vector<std::string>{"1-loading.png", "2-home.png", "3-prepare.png", "4-battle.png",
                                        "5-results.png", "6-home-after.png", "7-signin.png", "8-tasks.png",
                                        "9-skins.png", "10-blindbox.png", "11-shop.png"}));
}
