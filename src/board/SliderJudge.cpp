/*
 * Lets the player pick up a board card, drag it and drop it on another slot or a bin. Toolkit
 * pointer events reach overridable entries that keep each target's hover flag, and a release asks
 * the board model which target was entered. The model's isPointDown allows one hold at a time
 * across all slots, while isSelect tells a slot that the hold is its own. A drag or release
 * without a press accepted by the same slot does nothing.
 */
#include "board/SliderJudge.h"

#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "board/UI_ShrinkPanel.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/AnimationControl.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Presses are refused while the board is folded; a board without its fold control is always shown.
bool BoardIsShown() {
    const ::UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel;
    return shrink == nullptr || shrink->CompositeIsShow();
}

// Raises the slot and not the card, because the card is a child of its slot and is drawn along
// with it.
void MoveSlotOnTop(NewCompositeItem* item) {
    if (item == nullptr) return;
    if (Transform* slot = item->GetTransform()->Parent()) slot->SetAsLastSibling();
}

// Both pointers must be non-null; the caller checks them first.
bool SameCard(const NewCompositeItem* a, const NewCompositeItem* b) {
    return a->ItemCompositeType() == b->ItemCompositeType() && a->ItemLevel() == b->ItemLevel();
}

}  // namespace

void SliderJudgeBse::OnPointerDown(PointerEventData& /*eventData*/) {}

void SliderJudgeBse::OnPointerUp(PointerEventData& /*eventData*/) {}

// Toolkit events are passed to virtual entries, so a derived target changes its reaction there and
// leaves this handler alone.
void SliderJudgeBse::OnPointerEnter(PointerEventData& /*eventData*/) {
    MyOnPointEnter();
}

void SliderJudgeBse::OnPointerExit(PointerEventData& /*eventData*/) {
    MyOnPointExit();
}

void SliderJudgeBse::OnDrag(PointerEventData& eventData) {
    MyOnDrag(eventData);
}

// The overrides below do not call this version, so each of them has to set the flag itself.
void SliderJudgeBse::MyOnPointEnter() {
    isEnterItem = true;
}

void SliderJudgeBse::MyOnPointExit() {
    isEnterItem = false;
}

void SliderJudgeBse::MyOnDrag(PointerEventData& /*eventData*/) {}

void SlideJudgeRecycle::Awake() {
    isRecycle = true;
}

// Nothing to do here: the sale is made by the slot that holds the card, in MouseUp_logic.
void SlideJudgeRecycle::OnPointerUp(PointerEventData& /*eventData*/) {}

void SlideJudgeRecycle::MyOnPointEnter() {
    isEnterItem = true;
}

void SlideJudgeRecycle::MyOnPointExit() {
    isEnterItem = false;
}

// If the child or its component is missing, compositeItem_ stays empty, and press, drag and
// release on this slot return early.
void SliderJudgeItem::Awake() {
    isRecycle = false;
    Transform* child = GetTransform()->Find("Item");
    NewCompositeItem* item =
        child != nullptr ? child->GetGameObject()->GetComponent<NewCompositeItem>() : nullptr;
    if (item == nullptr) {
        Log::Warning("SliderJudgeItem " + GetGameObject()->Name() +
                     ": no NewCompositeItem on child \"Item\"");
        return;
    }
    compositeItem_ = Ref<NewCompositeItem>(item);
    // Links back, so the cell can reach its slot as the slot reaches its cell.
    item->SetJudgeItem(this);
}

NewCompositeItem* SliderJudgeItem::compositeItem() const {
    return compositeItem_.Get();
}

// All refusals come before any state changes, so a refused press leaves no trace. The isUsing test
// keeps the player from grabbing a card that an automatic merge has claimed.
void SliderJudgeItem::OnPointerDown(PointerEventData& /*eventData*/) {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    NewCompositeItem* item = compositeItem();
    if (item == nullptr || model.isPointDown || item->ItemIsIdle() || item->isUsing || model.IsHasSelect() ||
        !BoardIsShown()) {
        return;
    }
    item->SelectedFunc();
    model.isPointDown = true;
    // Drops the flag set when the pointer came over this slot; if it is set again during the hold,
    // the pointer has returned here.
    isEnterItem = false;
    isSelect = true;
    // The list must be filled before ChangeLineShow, which walks it.
    model.GetAllItemCondition(item, lists);
    ChangeLineShow(true);
}

// The isSelect test makes sure that only the slot that began the hold ends it.
void SliderJudgeItem::OnPointerUp(PointerEventData& /*eventData*/) {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    NewCompositeItem* item = compositeItem();
    if (item == nullptr || item->ItemIsIdle() || !model.isPointDown || !isSelect) return;
    isSelect = false;
    // Cleared before the drop rule, which tests target->isUsing first: a card let go over its own
    // slot would otherwise count as a busy target.
    item->isUsing = false;
    model.isPointDown = false;
    MouseUp_logic();
    ChangeLineShow(false);
}

void SliderJudgeItem::MyOnPointEnter() {
    isEnterItem = true;
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    NewCompositeItem* item = compositeItem();
    if (!model.isPointDown || item == nullptr) return;
    NewCompositeItem* held = model.SelectedGrid();
    if (held == nullptr || held == item || !SameCard(held, item)) return;
    // The held card must stay drawn above the equal card it passes over.
    MoveSlotOnTop(item);
    // The last slot raised ends on top, so the held card must come second.
    MoveSlotOnTop(held);
}

void SliderJudgeItem::MyOnPointExit() {
    isEnterItem = false;
}

// When no world point can be found, the card stays at its last position.
void SliderJudgeItem::MyOnDrag(PointerEventData& eventData) {
    NewCompositeItem* item = compositeItem();
    if (!isSelect || item == nullptr) return;
    const Utils* utils = Utils::Instance();
    const Camera* camera = utils != nullptr ? utils->uiCamera.Get() : nullptr;
    const auto* plane = dynamic_cast<const RectTransform*>(GetTransform());
    Vector3 world;
    if (plane == nullptr ||
        !RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, eventData.position, camera, world)) {
        return;
    }
    // Keeps the card at depth 0, whatever depth the conversion returned.
    world.z = 0.0f;
    item->GetTransform()->SetPosition(world);
}

// Chooses one outcome, in this order: bin, busy target, no target or own slot, empty slot,
// occupied slot. Each path finishes with SetAllItemToLocal.
void SliderJudgeItem::MouseUp_logic() {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    NewCompositeItem* item = compositeItem();
    if (item == nullptr) return;
    bool overBin = false;
    NewCompositeItem* target = model.SelectEnterGrid(overBin);

    if (overBin) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
            // The panel must get the card before ResetInfo is called on it below.
            home->RecycleItem(item);
        } else {
            Log::Info("SliderJudgeItem: no home panel; the card in the bin goes unpaid");
        }
        item->ResetInfo();
        model.SetAllItemToLocal();
        if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent("Button_1_Intensify_Recycle");
        return;
    }
    // Tested before the empty and occupied cases, so nothing is placed on or merged with a card
    // that is already in use.
    if (target != nullptr && target->isUsing) {
        Log::Info("还原..");
        item->RestoreItem();
    } else if (target == nullptr || target == item) {
        item->RestoreItem(target);
    } else if (target->ItemIsIdle()) {
        const Ref<NewCompositeItem> source(item);
        // The source is reset only in the callback, and the Ref lets that callback notice that the
        // card has gone in the meantime.
        target->PlaceItem(item, [source] {
            if (source) source->ResetInfo();
        });
    } else {
        // Unequal cards come here too; the model decides what happens to the two.
        model.Composite2Items(item, target);
    }
    model.SetAllItemToLocal();
}

void SliderJudgeItem::ChangeLineShow(bool isShow) {
    for (const Ref<NewCompositeItem>& item : lists) {
        if (!item) continue;
        if (GameObject* line = item->Img_line.Get()) line->SetActive(isShow);
    }
}

// Recolours the same cards that ChangeLineShow outlines; without an AnimationControl the colours
// stay as they are.
void SliderJudgeItem::ChangeColor(const Color& color) {
    AnimationControl* anim = AnimationControl::Instance();
    if (anim == nullptr) return;
    for (const Ref<NewCompositeItem>& item : lists) {
        if (!item) continue;
        if (Image* face = item->Img_bg.Get()) anim->P_ChangeColor(face, color);
    }
}
