// The main loop and the stamina sessions played as the executable plays them with --debug and --clock,
// in both languages: each picture shows what its name promises. battle-loop.txt: the stage-4 home with
// its strip, path, recommended level and 80/80; the preparation a second after the press, with the
// stamina at 75 0.7 s after it opened; the battle; the results; the home again with the strip moved on.
// stamina.txt: the strip at a boss stage, the refused start's pop-up and the video's +15.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/interface/KUI_EndPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Clock.h"
#include "engine/platform/AdSdk.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/UI_NoEnoughVits.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// The trailing slash lets child paths be appended directly. The stamina text below is not under
// this root, because the top bar belongs to another panel, so it needs its own full path.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";
const std::string kBarVit = "Canvas/UI/KUI_MainInterfaceBtn/Root_Top/Top/Root_Vit/VitText";

// Both tests go through Run, which bundles the start-up hook, the session's services and the
// callback made at each picture. GetParam gives the language, so expected texts have to be chosen
// through Chinese().
class RoadSession : public HeadlessWorld, public ::testing::WithParamInterface<UseLanguage> {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameMain::debugShortcuts = true;
    }
    void TearDown() override {
        // These are statics and would outlive the fixture, so a later test in the same process
        // would start on this one's clock settings.
        SDKManager::deviceClockWithoutServer = false;
        SDKManager::Synchronised_time = 0;
        HeadlessWorld::TearDown();
    }
    // The hook captures this, so the returned run must not outlive the fixture. Nothing in the
    // hook happens here; it waits until the session is about to start. The ASSERT inside it leaves
    // the hook, not the test.
    SessionRun Run(std::function<void(const std::string&)> atShot) {
        SessionRun run;
        run.seed = 1;
        run.beforeStart = [this] {
            LocalizationManager::runLanguage = GetParam();
            const auto instant = ScriptedClock::ParseInstant("2025-03-03T09:00:00+08:00");
            ASSERT_TRUE(instant.has_value());
            // Offset and UTC come from the same parsed instant: 09:00 at +08:00 gives an offset of
            // eight hours and 01:00 UTC.
            Clock().SetOffset(instant->offset);
            Clock().SetUtcNow(instant->utc);
            SDKManager::deviceClockWithoutServer = true;
            Ads::Use(MakeDesktopAdSdk());
        };
        run.session.clock = &Clock();
        run.session.messageTarget = SDKManager::kObjectName;
        run.session.allowMessages = true;
        run.atShot = std::move(atShot);
        return run;
    }
    // A missing object counts as not shown, so a mistyped path fails an EXPECT_TRUE instead of
    // crashing. An object under an inactive parent is not shown either.
    bool Shown(const std::string& path) {
        const GameObject* o = FindAny(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    bool Chinese() const { return GetParam() == UseLanguage::Chinese; }
    static bool Open(const char* panel) { return ABUIManagerDepend::m_Instance()->CheckIsActive(panel); }
};

TEST_P(RoadSession, TheBattleLoopCostsStaminaAndComesBackToAHomeThatMovedOn) {
    // Lives outside the callback because it is filled at the first picture and compared at the
    // last.
    std::string stripBefore;
    const std::vector<std::string> taken = PlaySession(
        "battle-loop.txt", Run([&](const std::string& shot) {
            SCOPED_TRACE(shot);
            if (shot == "home-stage4.png") {
                EXPECT_EQ(PlayerDate::mPlayLevel, 4);
                EXPECT_EQ(TextAt(kBarVit), "80/80");
                EXPECT_EQ(TextAt(kHome + "Root_Level/Item2/txt_level"), "4");
                EXPECT_TRUE(Shown(kHome + "Root_Lv/Content/Node4"));
                // rfind from position 0 is a starts-with test, leaving the level number after the
                // prefix open. The English prefix has two spaces and a full-width colon, which
                // must match exactly.
                const std::string tip = TextAt(kHome + "Root_Level/Tishi");
                EXPECT_EQ(tip.rfind(Chinese() ? "推荐兵种等级LV." : "Recommended  level：LV.", 0), 0u) << tip;
                stripBefore = TextAt(kHome + "Root_Level/Item0/txt_level");
            } else if (shot == "prepare.png") {
                EXPECT_TRUE(Open("KUI_PreparePanel"));
                EXPECT_FALSE(Open("KUI_CompoundPanel"));
                // The start costs 5: 80 - 5 = 75. The home picture after the battle expects 75
                // again, so neither the fight nor the results may charge a second time.
                EXPECT_EQ(VitManager::m_Instance()->CurrentPlayerVit(), 75);
            } else if (shot == "battle.png") {
                EXPECT_TRUE(Open("KUI_GamePanel"));
            } else if (shot == "results.png") {
                EXPECT_TRUE(Open("KUI_EndPanel"));
            } else if (shot == "home-after.png") {
                EXPECT_TRUE(Open("KUI_CompoundPanel"));
                EXPECT_EQ(PlayerDate::mPlayLevel, 5);
                EXPECT_EQ(TextAt(kBarVit), "75/80");
                EXPECT_EQ(TextAt(kHome + "Root_Level/Item2/txt_level"), "5");
                EXPECT_NE(TextAt(kHome + "Root_Level/Item0/txt_level"), stripBefore) << "the strip moved on";
                EXPECT_TRUE(Shown(kHome + std::string(KUI_CompoundPanel::kStartButton)));
            }
        }));
    // Guards the branches above: a picture that was renamed or never taken would skip its
    // expectations silently, and stripBefore would stay empty.
    EXPECT_EQ(taken, (std::vector<std::string>{"home-stage4.png", "prepare.png", "battle.png", "results.png",
                                               "home-after.png"}));
}

// The save starts at 4, one short of the 5 a start costs, so the press is refused. The video then
// brings 4 + 15 = 19.
TEST_P(RoadSession, TooLittleStaminaOpensThePopUpWhoseVideoGivesFifteen) {
    const std::vector<std::string> taken =
        PlaySession("stamina.txt", Run([&](const std::string& shot) {
                        SCOPED_TRACE(shot);
                        const KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
                        ASSERT_NE(home, nullptr);
                        if (shot == "strip-boss.png") {
                            EXPECT_EQ(TextAt(kBarVit), "4/80");
                            // The award is a child of the label, so the label must stay active
                            // with an empty text; hiding it would hide the award too.
                            EXPECT_EQ(TextAt(kHome + "Root_Level/Item2/txt_level"), "");
                            EXPECT_TRUE(Shown(kHome + "Root_Level/Item2/txt_level/level_award"));
                        } else if (shot == "stamina-popup.png") {
                            ASSERT_NE(home->NoEnoughVits(), nullptr);
                            EXPECT_TRUE(home->NoEnoughVits()->PanelIsShow());
                            EXPECT_FALSE(Open("KUI_PreparePanel"));
                            EXPECT_EQ(TextAt(kHome + "Root_NoEnoughVits/Root_scale/Txt_itle1"),
                                      Chinese() ? "体力不足，不能开始游戏"
                                                : "Not enough Stamina, fail to start the game");
                            EXPECT_EQ(TextAt(kHome + "Root_NoEnoughVits/Root_scale/Text"), "X15");
                        } else if (shot == "stamina-refill.png") {
                            // The stored value is checked as well as the bar, so a reward that was
                            // merely drawn would fail here.
                            EXPECT_EQ(PlayerPrefs::GetInt("currentVit"), 19);
                            EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), 1);
                            EXPECT_EQ(TextAt(kBarVit), "19/80");
                        } else if (shot == "stamina-home.png") {
                            EXPECT_FALSE(home->NoEnoughVits()->PanelIsShow());
                            // Closing the pop-up neither charges nor adds stamina.
                            EXPECT_EQ(VitManager::m_Instance()->CurrentPlayerVit(), 19);
                        }
                    }));
    EXPECT_EQ(taken, (std::vector<std::string>{"strip-boss.png", "stamina-popup.png", "stamina-refill.png",
                                               "stamina-home.png"}));
}

// Two tests in two languages make four runs.
INSTANTIATE_TEST_SUITE_P(Languages, RoadSession,
                         ::testing::Values(UseLanguage::English, UseLanguage::Chinese));

}  // namespace
