#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;

// One graphic as the canvases draw it, with what it inherits from the objects above it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    DrawContext context;
    // False for a mask's own graphic when the mask hides it: not drawn, still hit.
    bool visible = true;
    // Every canvas group above lets raycasts through.
    bool blocksRaycasts = true;
    // Every canvas group above lets selectables work.
    bool interactable = true;
    // The canvas whose pass holds it, and that pass's sorting order.
    Canvas* canvas = nullptr;
    int32_t sortingOrder = 0;
};

// Every enabled graphic on an active object of every drawn canvas, back to front: canvas passes by
// sorting order, each in hierarchy (sibling) order. Rect transforms are re-applied on the way, so the
// result is current even for objects attached without a notice. The pointers are for the current call.
std::vector<UiDrawItem> CollectUiDrawItems();

// Whether the screen point hits the item: inside its rect and its masks, and the graphic agrees.
bool HitsUiItem(const UiDrawItem& item, const Vector2& screenPoint);

}  // namespace engine
