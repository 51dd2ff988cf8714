#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/SliderJudge.h"
#include "board/UI_ItemShow.h"
#include "board/UI_ShrinkPanel.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "framework/AnimationControl.h"
#include "framework/Utils.h"
#include "support/HeadlessWorld.h"

namespace engine {
class Canvas;
}

// A synthetic board in a headless world, without the home panel: a screen-space canvas "Canvas" with a
// 4 x 4 grid of slots under "Canvas/Board" and two recycle bins under "Canvas/Bins", wired into
// NewCompositeManager::itemLists and itemRecycleAry, plus the scene objects the board calls (Utils,
// AnimationControl). Every cell has been filled empty once (as the model's load does), so its child parts
// are found and its income routine runs on Utils.
//
// A slot "Slot<i>" is shaped as in the home panel: an Image that is the raycast target and carries the
// SliderJudgeItem, and a child "Item" (stretched over the slot) with the NewCompositeItem and the card's
// children "Img_bg", "Img_bg/Img_line", "Img_bg/Img_lv_bg", "Img_bg/Img_lv_bg/Txt_level",
// "Img_bg/Txt_coin". The card's graphics are no raycast targets, so a held card never hides the cell
// under the finger. A bin "Bin<i>" is an Image with a SlideJudgeRecycle.
//
// Optional parts, built on demand: the four army display tiles (BuildTiles) and the board's fold control
// (BuildFold), each published in UIManager as the home panel would and withdrawn at TearDown.
//
// Slots are 180 px squares on a 200 px pitch; cell i is at row i / 4 (top first), column i % 4. The
// bins sit below the grid. Positions are screen pixels (the canvas has scale 1 and no camera).
class BoardFixture : public HeadlessWorld {
protected:
    static constexpr int32_t kCells = NewCompositeManager::kCellCount;
    static constexpr float kSlotSize = 180.0f;
    static constexpr float kPitch = 200.0f;

    void SetUp() override;
    void TearDown() override;

    static NewCompositeManager& Model() { return *NewCompositeManager::m_Instance(); }
    NewCompositeItem* Cell(int32_t cell) const { return cells_.at(static_cast<size_t>(cell)); }
    SliderJudgeItem* Judge(int32_t cell) const { return judges_.at(static_cast<size_t>(cell)); }
    // The slot object (parent of the cell's "Item").
    engine::GameObject* Slot(int32_t cell) const;
    SlideJudgeRecycle* Bin(int32_t bin) const { return bins_.at(static_cast<size_t>(bin)); }
    engine::Canvas* BoardCanvas() const { return canvas_; }
    Utils* TheUtils() const { return utils_; }
    AnimationControl* Anim() const { return anim_; }

    // Fills a cell as the model's load does (Init with the card, not busy); type None empties it.
    void Put(int32_t cell, NewCompositeType type, int32_t level);
    void Clear(int32_t cell) { Put(cell, NewCompositeType::None, 0); }
    // The board as BoardLayoutRecord would write it now ("0_3|4_0|..."), read from the cells.
    std::string BoardText() const;
    // One cell as "type_level" ("2_5", "4_0").
    std::string CellText(int32_t cell) const;
    // What the board last saved under "AllItemFromBoard" (empty when never saved).
    static std::string SavedBoard();

    // The four display tiles "Canvas/Root_itemShow/Tile<i>" above the grid (tile i at x = 240 + 200 i,
    // y = 1800), made from the army levels as they stand; each has its firework "eff_lihua" (inactive).
    UI_ItemShow* BuildTiles();
    CompositeShowItem* Tile(NewCompositeType type) const;
    // A fold control over an object "CompositeBG" that starts unfolded (scale 1); SetFolded scales it to
    // 0 or back to 1, which is what UI_ShrinkPanel::CompositeIsShow reads.
    UI_ShrinkPanel* BuildFold();
    void SetFolded(bool folded);

    // Frames of 1/60 s (HeadlessWorld::RunFrames / RunSeconds are also available).
    void RunFrame() { RunFrames(1); }

    // Screen points: the centre of a slot's rectangle and of a bin.
    engine::Vector2 CellPoint(int32_t cell) const;
    engine::Vector2 BinPoint(int32_t bin) const;

    // One pointer event through engine::Input::Queue, followed by one frame (the event system delivers
    // it in that frame's input step).
    void PressAt(engine::Vector2 point);
    // Moves the held pointer to `point` in `steps` equal moves, one frame each (the first move passes
    // the event system's drag threshold, so drag events flow).
    void DragTo(engine::Vector2 point, int32_t steps = 3);
    void ReleaseAt(engine::Vector2 point);

    void PressCell(int32_t cell) { PressAt(CellPoint(cell)); }
    void DragToCell(int32_t cell, int32_t steps = 3) { DragTo(CellPoint(cell), steps); }
    void DragToBin(int32_t bin, int32_t steps = 3) { DragTo(BinPoint(bin), steps); }
    void ReleaseOverCell(int32_t cell) { ReleaseAt(CellPoint(cell)); }
    void ReleaseOverBin(int32_t bin) { ReleaseAt(BinPoint(bin)); }
    // Press on `from`, drag to `to`, release there: one whole drop.
    void DropCardOnCell(int32_t from, int32_t to);
    void DropCardOnBin(int32_t from, int32_t bin);

private:
    void BuildSlot(int32_t cell, engine::Transform* board);
    void BuildBin(int32_t bin, engine::Transform* bins);

    engine::Vector2 pointer_;
    engine::Canvas* canvas_ = nullptr;
    Utils* utils_ = nullptr;
    AnimationControl* anim_ = nullptr;
    std::array<NewCompositeItem*, kCells> cells_{};
    std::array<SliderJudgeItem*, kCells> judges_{};
    std::array<SlideJudgeRecycle*, 2> bins_{};
    std::unique_ptr<UI_ItemShow> tiles_;
    std::unique_ptr<UI_ShrinkPanel> fold_;
};
