#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventInterfaces.h"

class NewCompositeItem;

// The base of every drop target of the board: it turns the toolkit's pointer events into the board's
// own virtual entries and keeps the flags that the drop rule reads (NewCompositeManager::SelectEnterGrid).
class SliderJudgeBse : public engine::Script,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IDragHandler {
    LANEKEEP_COMPONENT(SliderJudgeBse)

public:
    // This target is a bin.
    bool isRecycle = false;
    // The pointer is over this target now.
    bool isEnterItem = false;
    // This slot's card is the one held.
    bool isSelect = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    virtual void MyOnPointEnter();
    virtual void MyOnPointExit();
    virtual void MyOnDrag(engine::PointerEventData& eventData);
};

// A recycle bin: a card released over it is sold.
class SlideJudgeRecycle : public SliderJudgeBse {
    LANEKEEP_COMPONENT(SlideJudgeRecycle)

public:
    void Awake() override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void MyOnPointEnter() override;
    void MyOnPointExit() override;
};

// The drag handler of one board slot; its child "Item" holds the slot's cell. Press takes the card up,
// drag moves it, release runs the drop rule (sale, merge, move, swap or return home).
class SliderJudgeItem : public SliderJudgeBse {
    LANEKEEP_COMPONENT(SliderJudgeItem)

public:
    // The cards equal to the held one (itself included), whose outlines show during the hold; a card
    // destroyed meanwhile is skipped.
    std::vector<engine::Ref<NewCompositeItem>> lists;

    void Awake() override;
    NewCompositeItem* compositeItem() const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void MyOnPointEnter() override;
    void MyOnPointExit() override;
    void MyOnDrag(engine::PointerEventData& eventData) override;

    void MouseUp_logic();
    void ChangeLineShow(bool isShow);
    void ChangeColor(const engine::Color& color);

private:
    engine::Ref<NewCompositeItem> compositeItem_;
};
