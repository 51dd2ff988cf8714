/*
 * Runs the horizontal culler at both ends of its scroll range and checks which columns stay
 * active. Position 0 is the left end here, whereas in the vertical tests 0 is the bottom.
 */
#include "framework/KUICtrl_GridHorazontal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GridCullFixture.h"

using namespace engine;

namespace {

// A 400-wide scroll view over ten columns of one, 100 wide and 20 apart (pitch 120, 1180 long).
class KUICtrl_GridHorazontalTest : public GridCullFixture {
protected:
    KUICtrl_GridHorazontalTest() : GridCullFixture(false) {}
};

}  // namespace

TEST_F(KUICtrl_GridHorazontalTest, CountsLinesFromTheLeftAsTheViewScrollsRight) {
    struct Case {
        float position;
        std::vector<int> active;
    };
    // At 1 the window covers 780 to 1180, so column 6, from 720 to 820, still shows.
    for (const Case& c : {Case{0.0f, {0, 1, 2, 3}}, Case{1.0f, {6, 7, 8, 9}}}) {
        SCOPED_TRACE(c.position);
        // The previous case left columns inactive, so they are switched on again before a new
        // culler runs.
        for (int i = 0; i < gridRect_->ChildCount(); ++i)
            gridRect_->GetChild(i)->GetGameObject()->SetActive(true);
        scroll_->SetHorizontalNormalizedPosition(c.position);
        KUICtrl_GridHorazontal culler(grid_, 10, 1, 400, 0, 0);
        EXPECT_FLOAT_EQ(culler.AllLength(), 1180.0f);
        culler.StartMaskNoViewSubItem();
        EXPECT_FALSE(culler.CheckGridIsEnable());
        EXPECT_EQ(Active(), c.active);
        culler.EndMaskNoViewSubItem();
        EXPECT_TRUE(culler.CheckGridIsEnable());
    }
}
