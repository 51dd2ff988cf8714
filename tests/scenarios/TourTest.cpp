// The tour that scripts/play plays without a display, played the way the executable plays it (the same
// seed, fixed step and session): each screenshot shows what its name promises, so a change of layout
// that makes a tap miss fails here rather than in a picture nobody looks at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/UI_Intensify.h"
#include "board/UI_ShrinkPanel.h"
#include "data/LevelDateManger.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/UIManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// The seed scripts/play gives the tour.
constexpr uint64_t kTourSeed = 12345;

class TourTest : public HeadlessWorld {
protected:
    static std::vector<int32_t> CardLevels() {
        std::vector<int32_t> levels;
        for (NewCompositeItem* cell : NewCompositeManager::m_Instance()->Cells())
            if (cell != nullptr && !cell->ItemIsIdle()) levels.push_back(cell->ItemLevel());
        return levels;
    }
    static bool BoardFolded() {
        const UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
        return board == nullptr || board->isShrink;
    }

    // What the screenshot of this name must show.
    void ExpectShows(const std::string& shot) {
        const std::vector<int32_t> levels = CardLevels();
        const int32_t highest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
        if (shot == "1-loading.png") {
            ASSERT_NE(World::Current().Scenes().ActiveScene(), nullptr);
            EXPECT_EQ(World::Current().Scenes().ActiveScene()->Name(), "Loading");
        } else if (shot == "2-home.png") {
            EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel"));
            EXPECT_TRUE(BoardFolded());
        } else if (shot == "3-board.png") {
            EXPECT_FALSE(BoardFolded());
            EXPECT_TRUE(levels.empty());
        } else if (shot == "4-purchase.png") {
            EXPECT_GE(levels.size(), 2u) << "two equal cards to merge";
            EXPECT_EQ(highest, 1);
        } else if (shot == "5-merge.png") {
            EXPECT_EQ(highest, 2) << "the merged card";
        } else if (shot == "6-merged.png") {
            const auto& armies = NewCompositeManager::m_Instance()->itemMaxLevelAry;
            EXPECT_EQ(*std::max_element(armies.begin(), armies.end()), 3) << "it raised its army";
        } else if (shot == "7-tasks.png") {
            EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
        } else if (shot == "8-mission.png") {
            // The task panel shows the day's tasks; the missions' list stays hidden, so no mission starts.
            ASSERT_NE(LevelDateManger::m_Instance()->FindLevel(1), nullptr);
            EXPECT_FALSE(LevelDateManger::m_Instance()->FindLevel(1)->Is_start);
            EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
        } else if (shot == "9-upgrade.png") {
            EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
            ASSERT_NE(UIManager::m_Instance()->UI_Intensify, nullptr);
            EXPECT_TRUE(UIManager::m_Instance()->UI_Intensify->PanelIsShow());
        } else {
            ADD_FAILURE() << "the tour takes a screenshot this test does not know: " << shot;
        }
    }
};

}  // namespace

TEST_F(TourTest, EveryScreenshotShowsWhatItsNamePromises) {
    SessionRun run;
    run.seed = kTourSeed;
    run.beforeStart = [] { SDKManager::deviceClockWithoutServer = true; };
    run.atShot = [this](const std::string& shot) { ExpectShows(shot); };
    const std::vector<std::string> taken = PlaySession("tour.txt", run);
    EXPECT_EQ(taken, (std::vector<std::string>{"1-loading.png", "2-home.png", "3-board.png", "4-purchase.png",
                                               "5-merge.png", "6-merged.png", "7-tasks.png", "8-mission.png",
                                               "9-upgrade.png"}));
}
