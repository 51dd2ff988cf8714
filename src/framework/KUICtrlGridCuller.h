#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

// Culling of a long grid inside a scroll view, shared by the vertical and the horizontal controller:
// the grid's children are grouped into lines and only the lines near the visible window stay active,
// switched as the scroll position changes. The owner calls MaskNoBiewSubItemUpdate once a frame.
class KUICtrlGridCuller {
public:
    // The objects of one line of the grid.
    class GridRange {
    public:
        std::vector<engine::Ref<engine::GameObject>> mObjs;

        void AddObj(engine::GameObject* obj) { mObjs.emplace_back(obj); }
        void Show() { SetActive(true); }
        void Hide() { SetActive(false); }

    private:
        void SetActive(bool active);
    };

    static constexpr int32_t kNoPass = -10000;

    virtual ~KUICtrlGridCuller() = default;

    void StartMaskNoViewSubItem();
    void MaskNoBiewSubItemUpdate();
    void EndMaskNoViewSubItem();
    void ShowItem();
    void HideItem();
    void HideRange(int32_t begin, int32_t end);

    // The measures along the culled axis: the lines' total length, the window, its half, a cell, the
    // spacing and the pitch of one line.
    float AllLength() const { return allLength_; }
    float MaskLength() const { return maskLength_; }
    float HalfLength() const { return halfLength_; }
    float CellLength() const { return cellLength_; }
    float SpaceLength() const { return spaceLength_; }
    float FloorLength() const { return floorLength_; }

    engine::Ref<engine::GridLayoutGroup> mGrid;
    engine::Ref<engine::ScrollRect> mSr;
    int32_t mFloatLineNum = 0;
    int32_t mItemBeginIndex = 0;
    int32_t mLineNum = 0;
    std::vector<GridRange> mGridRanges;
    std::vector<int32_t> mFirstShowIndex;
    bool mFirstShowFlag = false;
    bool mIsRunning = false;
    float mBeginCenterPos = 0.0f;
    float mEndCenterPos = 0.0f;
    int32_t mDelayRun = 0;
    int32_t preBeginIndex = kNoPass;
    int32_t preEndIndex = kNoPass;

protected:
    // `isVertical` picks the axis: lines are counted from the top for a vertical grid, from the left
    // for a horizontal one. `maskLength` is the visible window's length along that axis.
    KUICtrlGridCuller(bool isVertical, engine::GridLayoutGroup* grid, int32_t itemNum, int32_t perLineNum,
                      float maskLength, int32_t floatLineNum, int32_t itemBeginIndex);

private:
    void Pass();
    // How far the window has scrolled from its start, 0..1.
    float ScrolledRate() const;
    bool FirstShown(int32_t line) const;

    bool isVertical_;
    float allLength_ = 0.0f;
    float maskLength_ = 0.0f;
    float halfLength_ = 0.0f;
    float cellLength_ = 0.0f;
    float spaceLength_ = 0.0f;
    float floorLength_ = 0.0f;
};
