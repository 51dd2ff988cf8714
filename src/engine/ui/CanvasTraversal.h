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
// sorting order, each in hierarchy (sibling) order. The layout is brought up to date first
// (Canvas::EnsureLaidOut), so the result is current even for objects attached without a notice.
// A fresh build on every call; the pointers are for the current call.
std::vector<UiDrawItem> CollectUiDrawItems();

// The same list, built at most once per state of the scene and shared by everyone who reads it in a
// frame: the raycasts of the input step and the draw list after the layout step. Whatever can make an
// item stale or its pointers dangle (a destroy, an activation, a component enabled, disabled, added or
// removed, a re-parenting, a changed rect, transform or canvas setting) moves the SceneRevision on, and
// the next call rebuilds. The list and its pointers hold until a call that finds the scene changed; read
// it right away, as the raycasts and the draw list do.
const std::vector<UiDrawItem>& CurrentUiDrawItems();

// Whether the screen point hits the item: inside its rect and its masks, and the graphic agrees.
bool HitsUiItem(const UiDrawItem& item, const Vector2& screenPoint);

}  // namespace engine
