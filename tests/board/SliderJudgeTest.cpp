/*
 * Plays presses, drags and releases on the cells and bins and checks what each gesture does to the
 * board. A press sets three flags together: isPointDown on the model, isSelect on the cell's
 * handler and isUsing on its card. The release then sells, merges, moves, swaps or returns the
 * card, depending on what lies under the pointer, and the flags have to be clear again once the
 * animation is over. Tests therefore call Settle before they read the result of a drop that
 * animates.
 */
#include "board/SliderJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"

using namespace engine;

namespace {

constexpr auto kMiner = NewCompositeType::Miner;
constexpr auto kCivilian = NewCompositeType::Civilian;
constexpr auto kGuner = NewCompositeType::Guner;

class SliderJudgeTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // High army levels, so that no merge below reaches one and flies away.
        Model().itemMaxLevelAry = {100, 100, 100, 100};
    }

    // The board after everything the drop started has finished.
    void Settle() { RunSeconds(1.5); }

    // A hold is complete only when the model, the handler and the card agree on it, so all three
    // are asked.
    bool Holding(int32_t cell) const {
        return Model().isPointDown && Judge(cell)->isSelect && Cell(cell)->isUsing;
    }
    // Goes through all cells, so a flag left behind on a card other than the dragged one is found
    // too. A merge in progress also keeps cards busy, so after one this is true only once Settle
    // has run.
    bool NothingHeld() const {
        for (int32_t cell = 0; cell < kCells; ++cell) {
            if (Judge(cell)->isSelect || Cell(cell)->isUsing) return false;
        }
        return !Model().isPointDown;
    }
};

struct Card {
    int32_t cell;
    NewCompositeType type;
    int32_t level;
};

}  // namespace

// The link has to work both ways: a release goes from the handler under the pointer to its card,
// and the model goes from a card back to its handler to end a hold.
TEST_F(SliderJudgeTest, BinsAndSlotsKnowWhatTheyAre) {
    EXPECT_TRUE(Bin(0)->isRecycle);
    EXPECT_TRUE(Bin(1)->isRecycle);
    for (int32_t cell = 0; cell < kCells; ++cell) {
        EXPECT_FALSE(Judge(cell)->isRecycle);
        EXPECT_EQ(Judge(cell)->compositeItem(), Cell(cell));
        EXPECT_EQ(Cell(cell)->JudgeItem(), Judge(cell));
    }
}

TEST_F(SliderJudgeTest, APressTakesTheCardUpAndOutlinesItsEqualCards) {
    Put(0, kGuner, 4);
    Put(6, kGuner, 4);
    Put(9, kGuner, 5);
    Put(12, kMiner, 4);
    PressCell(0);
    ASSERT_TRUE(Holding(0));
    EXPECT_FALSE(Judge(0)->isEnterItem);
    // The held slot becomes the last sibling, index 15 of 0 to 15, which draws it over the others.
    EXPECT_EQ(Slot(0)->GetTransform()->GetSiblingIndex(), kCells - 1);
    EXPECT_EQ(Judge(0)->lists, (std::vector<Ref<NewCompositeItem>>{Ref<NewCompositeItem>(Cell(0)),
                                                                   Ref<NewCompositeItem>(Cell(6))}));
    EXPECT_TRUE(Cell(0)->Img_line->ActiveSelf());
    EXPECT_TRUE(Cell(6)->Img_line->ActiveSelf());
    EXPECT_FALSE(Cell(9)->Img_line->ActiveSelf());
    EXPECT_FALSE(Cell(12)->Img_line->ActiveSelf());

    ReleaseOverCell(0);
    EXPECT_TRUE(NothingHeld());
    EXPECT_FALSE(Cell(0)->Img_line->ActiveSelf());
    EXPECT_FALSE(Cell(6)->Img_line->ActiveSelf());
}

TEST_F(SliderJudgeTest, AnOutlinedCardDestroyedDuringTheHoldIsSkippedAtTheRelease) {
    Put(0, kGuner, 4);
    Put(6, kGuner, 4);
    PressCell(0);
    // The destroyed card stays in the list as an empty reference, so the release has to test each
    // entry before it switches off an outline.
    ASSERT_EQ(Judge(0)->lists.size(), 2u);
    Object::DestroyImmediate(Slot(6));

    ReleaseOverCell(0);
    Settle();

    EXPECT_FALSE(Model().isPointDown);
    EXPECT_FALSE(Cell(0)->isUsing);
    EXPECT_FALSE(Cell(0)->Img_line->ActiveSelf());
    EXPECT_FALSE(Judge(0)->lists[1]);
}

TEST_F(SliderJudgeTest, TheHeldCardFollowsThePointer) {
    Put(5, kCivilian, 2);
    // Remembered to show that the drag moves the card alone and leaves its slot where it was.
    const Vector3 slotAt = Slot(5)->GetTransform()->Position();
    PressCell(5);
    const Vector2 to = CellPoint(5) + Vector2{60.0f, -45.0f};
    DragTo(to, 4);
    const Vector3 at = Cell(5)->GetTransform()->Position();
    EXPECT_NEAR(at.x, to.x, 1e-3f);
    EXPECT_NEAR(at.y, to.y, 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(Slot(5)->GetTransform()->Position(), slotAt);
}

TEST_F(SliderJudgeTest, PassingOverAnEqualCardKeepsTheHeldCardOnTop) {
    Put(0, kGuner, 4);
    Put(1, kGuner, 4);
    Put(2, kMiner, 1);
    PressCell(0);
    DragToCell(2);
    EXPECT_TRUE(Judge(2)->isEnterItem);
    EXPECT_EQ(Slot(0)->GetTransform()->GetSiblingIndex(), kCells - 1);
    DragToCell(1);
    EXPECT_TRUE(Judge(1)->isEnterItem);
    EXPECT_FALSE(Judge(2)->isEnterItem);
    EXPECT_EQ(Slot(0)->GetTransform()->GetSiblingIndex(), kCells - 1);
    // Passing over an equal card raises its slot as well, but only to second place: cell 1 ends at
    // index 14 and the held card keeps 15.
    EXPECT_EQ(Slot(1)->GetTransform()->GetSiblingIndex(), kCells - 2);
}

TEST_F(SliderJudgeTest, TheDropRuleDecidesBySaleMergeMoveSwapOrReturn) {
    struct Case {
        std::string name;
        std::vector<Card> cards;
        int32_t from;
        int32_t to;  // a cell, or -1 for bin 0
        // A cell marked busy before the drop, or -1 for none.
        int32_t busy;
        std::string cellFrom;
        std::string cellTo;
        // Text that the drop must log; the check is skipped when it is empty.
        std::string log;
    };
    // The cases follow the order of the decision: a bin takes the card, a busy target sends it
    // back, an empty cell receives it, an equal card below level 150 merges, and anything else
    // swaps. Two cards at 149 give one at 150, while two at 150 just change places.
    const std::vector<Case> cases = {
        {"sale in the bin", {{0, kMiner, 2}}, 0, -1, -1, "4_0", "", "goes unpaid"},
        {"busy target", {{0, kMiner, 2}, {1, kCivilian, 3}}, 0, 1, 1, "0_2", "1_3", "还原.."},
        {"move to an empty cell", {{0, kGuner, 4}}, 0, 5, -1, "4_0", "2_4", ""},
        {"merge", {{0, kGuner, 4}, {5, kGuner, 4}}, 0, 5, -1, "4_0", "2_5", ""},
        {"swap", {{0, kGuner, 4}, {5, kMiner, 7}}, 0, 5, -1, "0_7", "2_4", ""},
        {"swap of different levels", {{3, kGuner, 4}, {4, kGuner, 5}}, 3, 4, -1, "2_5", "2_4", ""},
        {"level 149 merges", {{0, kCivilian, 149}, {15, kCivilian, 149}}, 0, 15, -1, "4_0", "1_150", ""},
        {"level 150 swaps", {{0, kCivilian, 150}, {15, kCivilian, 150}}, 0, 15, -1, "1_150", "1_150", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model().itemMaxLevelAry = {150, 150, 150, 150};
        // The cases share one board, so cards left by the previous case are removed first.
        for (int32_t cell = 0; cell < kCells; ++cell)
            Clear(cell);
        for (const Card& card : c.cards)
            Put(card.cell, card.type, card.level);
        // Set by hand to imitate a card in the middle of an animation.
        if (c.busy >= 0) Cell(c.busy)->isUsing = true;
        Log().Clear();

        if (c.to < 0) {
            DropCardOnBin(c.from, 0);
        } else {
            DropCardOnCell(c.from, c.to);
        }
        Settle();
        EXPECT_EQ(CellText(c.from), c.cellFrom);
        if (c.to >= 0) {
            EXPECT_EQ(CellText(c.to), c.cellTo);
        }
        if (!c.log.empty()) {
            EXPECT_TRUE(Log().Has(c.log));
        }
        // Cleared by hand because the drop does not own this flag, and NothingHeld would otherwise
        // report it.
        if (c.busy >= 0) Cell(c.busy)->isUsing = false;
        EXPECT_TRUE(NothingHeld());
        // The stored record has to match after each outcome, including a card that only went back.
        EXPECT_EQ(SavedBoard(), BoardText());
        EXPECT_EQ(Cell(c.from)->GetTransform()->LocalPosition(), Vector3::Zero());
    }
}

TEST_F(SliderJudgeTest, ABinUnderThePointerWinsOverACell) {
    Put(0, kMiner, 3);
    Put(1, kMiner, 3);
    PressCell(0);
    DragToCell(1);
    // Set by hand while the pointer rests on cell 1, so bin and cell both claim the drop. The two
    // cards could merge, yet cell 1 keeps its level 3 and cell 0 is emptied.
    Bin(1)->isEnterItem = true;
    ReleaseOverCell(1);
    Settle();
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(CellText(1), "0_3");
}

TEST_F(SliderJudgeTest, ReleasedOverItsOwnCellItMergesOnlyWhenItOverlapsAnEqualCard) {
    struct Case {
        float offsetX;
        std::string cell0;
        std::string cell1;
    };
    // Slots are 180 px on a 200 px pitch: 85 px to the right the card overlaps its neighbour by 65 px
    // while the pointer is still over its own slot; 15 px to the right it stays 5 px clear of it.
    for (const Case& c : {Case{85.0f, "4_0", "0_4"}, Case{15.0f, "0_3", "0_3"}}) {
        SCOPED_TRACE(c.offsetX);
        // Both cards are put down again for each case, because the merge in the first leaves cell
        // 0 empty and cell 1 at level 4.
        Put(0, kMiner, 3);
        Put(1, kMiner, 3);
        PressCell(0);
        const Vector2 release = CellPoint(0) + Vector2{c.offsetX, 0.0f};
        DragTo(release, 1);
        ReleaseAt(release);
        Settle();
        EXPECT_EQ(CellText(0), c.cell0);
        EXPECT_EQ(CellText(1), c.cell1);
        EXPECT_TRUE(NothingHeld());
        EXPECT_EQ(Cell(0)->GetTransform()->LocalPosition(), Vector3::Zero());
    }
}

TEST_F(SliderJudgeTest, ReleasedOverNoCellTheCardGoesHome) {
    Put(7, kGuner, 8);
    PressCell(7);
    const Vector2 away{540.0f, 1000.0f};
    DragTo(away);
    // Shows that the drag really moved the card, without which the zero position at the end would
    // prove nothing.
    EXPECT_NE(Cell(7)->GetTransform()->LocalPosition(), Vector3::Zero());
    ReleaseAt(away);
    Settle();
    EXPECT_EQ(CellText(7), "2_8");
    EXPECT_EQ(Cell(7)->GetTransform()->LocalPosition(), Vector3::Zero());
    EXPECT_TRUE(NothingHeld());
}

TEST_F(SliderJudgeTest, PressesAreRefusedWhileHeldBusyEmptyOrFolded) {
    Put(0, kMiner, 2);
    Put(1, kMiner, 5);
    PointerEventData data;

    // Another card held: the second handler refuses.
    PressCell(0);
    ASSERT_TRUE(Holding(0));
    // Calls the handler directly while cell 0 is held, so the refusal has to come from the handler
    // itself.
    Judge(1)->OnPointerDown(data);
    EXPECT_FALSE(Judge(1)->isSelect);
    EXPECT_FALSE(Cell(1)->isUsing);
    ReleaseOverCell(0);
    Settle();
    ASSERT_TRUE(NothingHeld());

    // Some handler still selected (a hold that was not cleared): refused too.
    Judge(0)->isSelect = true;
    Judge(1)->OnPointerDown(data);
    EXPECT_FALSE(Model().isPointDown);
    Judge(0)->isSelect = false;

    // A busy (merging) card and an empty cell.
    Cell(1)->isUsing = true;
    PressCell(1);
    EXPECT_FALSE(Model().isPointDown);
    EXPECT_FALSE(Judge(1)->isSelect);
    Cell(1)->isUsing = false;
    PressCell(2);
    ReleaseOverCell(2);
    EXPECT_TRUE(NothingHeld());

    // A folded board.
    SetFolded(true);
    PressCell(0);
    EXPECT_TRUE(NothingHeld());
    ReleaseOverCell(0);
    SetFolded(false);
    // The same press works once the board is unfolded, so the fold alone caused the refusal above.
    PressCell(0);
    EXPECT_TRUE(Holding(0));
}

TEST_F(SliderJudgeTest, FoldingTheBoardDoesNotEndAHoldInProgress) {
    Put(0, kGuner, 3);
    Put(4, kGuner, 3);
    SetFolded(false);
    PressCell(0);
    ASSERT_TRUE(Holding(0));
    // The fold is looked at when a press begins and not at the release. If it also blocked the
    // release, the card would stay held with no gesture left to put it down.
    SetFolded(true);
    DragToCell(4);
    ReleaseOverCell(4);
    Settle();
    EXPECT_EQ(CellText(0), "4_0");
    EXPECT_EQ(CellText(4), "2_4");
}

TEST_F(SliderJudgeTest, AReleaseWithNothingHeldIsIgnored) {
    Put(0, kMiner, 2);
    PointerEventData data;
    Judge(0)->OnPointerUp(data);
    EXPECT_EQ(CellText(0), "0_2");
    EXPECT_EQ(SavedBoard(), "");
    // A hold ended elsewhere (the card reached its army level while held): its release does nothing.
    PressCell(0);
    // Ends the hold without touching the card's busy flag. The release must then leave that flag
    // alone, because whatever ended the hold may still be moving the card.
    Model().isPointDown = false;
    Judge(0)->isSelect = false;
    ReleaseOverCell(0);
    EXPECT_TRUE(Cell(0)->isUsing);
    EXPECT_EQ(SavedBoard(), "");
}
