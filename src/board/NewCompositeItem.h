#pragma once

#include <cstdint>
#include <functional>

#include "board/NewCompositeManager.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Script.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class SliderJudgeItem;

// One cell of the board, on the child "Item" of each board slot: it holds the cell's card (type and
// level, or nothing), draws it, pays its income at its own interval for the whole run, and runs the
// card's movements (spawning in, returning home, being placed, merging away, flying into its army
// tile). The rules that decide when these happen belong to NewCompositeManager.
class NewCompositeItem : public engine::Script {
    LANEKEEP_COMPONENT(NewCompositeItem)

public:
    // The cell's own rectangle, taken at every Init; the drop rule's overlap test reads it.
    engine::Ref<engine::RectTransform> rectTransform;
    // Extra seconds added to the income interval; drawn once in [1, 2] when the income starts.
    float addCoinsTime = 1.0f;
    // Busy: held, moving, merging or flying. Busy cards earn nothing and the rules skip them.
    bool isUsing = false;
    engine::Ref<engine::Image> Img_bg;
    engine::Ref<engine::GameObject> Img_line;
    engine::Ref<engine::Text> Txt_level;
    engine::Ref<engine::Image> Img_lv_bg;
    engine::Ref<engine::Text> Txt_coin;
    // The income routine has been started.
    bool isAddCoins = false;

    NewCompositeType ItemCompositeType() const { return itemCompositeType_; }
    int32_t ItemLevel() const { return mitemLevel_; }
    SliderJudgeItem* JudgeItem() const;
    void SetJudgeItem(SliderJudgeItem* sliderJudgeItem);

    void Init(NewCompositeType _para_compositeType, int32_t _para_level, bool _para_isUsing);
    void SetItemLevel(int32_t _para_itemlevel, bool isInit);
    void SetItemCompositeType(NewCompositeType newCompositeType);
    void LoadMonoCompoment();
    void ChangeShowItemInfo();
    void ChangeShowTxt_Level();
    void ChangeLevelBgColor();
    void ChangeShowImg_bg();
    bool ItemIsIdle() const { return itemCompositeType_ == NewCompositeType::None; }
    void SelectedFunc();
    void ResetInfo();
    void RestoreItem();
    void RestoreItem(NewCompositeItem* targetItem);
    void PlaceItem(NewCompositeItem* item, std::function<void()> callBack);
    void SystemSpawnItem(NewCompositeType _para_type, int32_t _para_level);
    void FlyToShowItemByType(bool isBack);
    void ReplaceShowItem();
    void UnLockLevelFunc();
    void StartAddCoins();
    void SpawnUpCoins();

private:
    void ChangeCardFace();
    engine::Routine SpawnCoinsIem(engine::Ref<NewCompositeItem> self);

    engine::Ref<SliderJudgeItem> judgeItem_;
    NewCompositeType itemCompositeType_ = NewCompositeType::None;
    int32_t mitemLevel_ = 0;
    // The type whose face Img_bg shows now.
    NewCompositeType shownFace_ = NewCompositeType::None;
};
