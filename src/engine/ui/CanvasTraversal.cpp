/*
 * Flattens the canvases into one list of graphics in drawing order, each with the alpha, flags,
 * clip and camera it is drawn and hit with. Build starts one pass for each canvas that
 * Canvas::DrawPasses returns, and Visit walks down from it, handing the inherited state from
 * parent to child. Layout has to be current before Build runs, so both public collectors call
 * Canvas::EnsureLaidOut first. CurrentUiDrawItems keeps its result until the scene revision moves,
 * and HitsUiItem tests a point against one entry.
 */
#include "engine/ui/CanvasTraversal.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRevision.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// What a parent hands down. Visit takes it by value, so a change made for one subtree can't reach
// its siblings.
struct Inherited {
    CanvasGroup::Effect groups;
    bool clipped = false;
    // In screen space, and meaningful only while clipped is true.
    Rect clip;
};

// The part that stays the same for every object of one pass.
struct PassInfo {
    Canvas* canvas;
    int32_t sortingOrder;
    const Camera* camera;
    std::vector<UiDrawItem>* out;
};

// Rects that don't overlap give an empty rect, not a negative size: for x ranges 0..10 and 20..30,
// x0 is 20 and x1 is 10, so the right edge is raised to 20 and the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = Mathf::Max(a.XMin(), b.XMin());
    const float y0 = Mathf::Max(a.YMin(), b.YMin());
    const float x1 = Mathf::Min(a.XMax(), b.XMax());
    const float y1 = Mathf::Min(a.YMax(), b.YMax());
    return Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

// The upright box around the four transformed corners. It is larger than a rotated rect: a square
// of side 10 turned by 45 degrees gives a box about 14.1 wide.
Rect ScreenBounds(const DrawContext& context) {
    const Rect& r = context.rect;
    const Vector2 corners[4] = {context.ToScreen({r.x, r.y}), context.ToScreen({r.x, r.y + r.height}),
                                context.ToScreen({r.x + r.width, r.y + r.height}),
                                context.ToScreen({r.x + r.width, r.y})};
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners) {
        lo = Vector2::Min(lo, c);
        hi = Vector2::Max(hi, c);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The last enabled mask of the object: the one whose showMaskGraphic counts.
const Mask* EnabledMask(const GameObject& object) {
    const Mask* mask = nullptr;
    for (const Component* component : object.ComponentsWithRole(ComponentRole::Mask)) {
        if (const auto* m = static_cast<const Mask*>(component); m->Enabled()) mask = m;
    }
    return mask;
}

bool HasEnabledRectMask(const GameObject& object) {
    for (const Component* component : object.ComponentsWithRole(ComponentRole::RectMask)) {
        if (static_cast<const RectMask2D*>(component)->Enabled()) return true;
    }
    return false;
}

// Such an object is left out of its parent's walk. A canvas that is disabled or doesn't override
// sorting is walked as a plain part of the pass around it.
bool StartsOwnPass(const GameObject& object) {
    const std::vector<Component*>& canvases = object.ComponentsWithRole(ComponentRole::Canvas);
    if (canvases.empty()) return false;
    const auto* canvas = static_cast<const Canvas*>(canvases.front());
    return canvas->Enabled() && canvas->OverrideSorting();
}

// Adds the object's own graphics before those of its children, so children come later in the list
// and draw on top. The rect is read only when the object has a rect transform.
void Visit(GameObject& object, const Matrix4x4& localToWorld, const Rect& rect, Inherited inherited,
           const PassInfo& pass) {
    // Folded in first, so a group also affects the graphics on its own object.
    inherited.groups = CanvasGroup::Combine(inherited.groups, object);
    Transform* transform = object.GetTransform();
    const bool isRect = transform->IsRect();
    if (isRect) {
        DrawContext context;
        context.localToWorld = localToWorld;
        context.camera = pass.camera;
        context.rect = rect;
        context.alpha = inherited.groups.alpha;
        // Copied before this object's own mask is applied below: a mask clips its descendants, not
        // the graphics beside it.
        context.clipped = inherited.clipped;
        context.clip = inherited.clip;
        const Mask* mask = EnabledMask(object);
        for (Component* component : object.ComponentsWithRole(ComponentRole::Graphic)) {
            auto* graphic = static_cast<Graphic*>(component);
            if (!graphic->IsActiveAndEnabled()) continue;
            UiDrawItem& item = pass.out->emplace_back();
            item.graphic = graphic;
            item.context = context;
            item.visible = mask == nullptr || mask->ShowMaskGraphic();
            item.blocksRaycasts = inherited.groups.blocksRaycasts;
            item.interactable = inherited.groups.interactable;
            item.canvas = pass.canvas;
            item.sortingOrder = pass.sortingOrder;
        }
        if (mask != nullptr || HasEnabledRectMask(object)) {
            const Rect bounds = ScreenBounds(context);
            // Nested masks can only narrow the clip. Both kinds of mask clip to their screen
            // bounds here.
            inherited.clip = inherited.clipped ? Intersect(inherited.clip, bounds) : bounds;
            inherited.clipped = true;
        }
    }

    for (int32_t i = 0; i < transform->ChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child->GetGameObject();
        // Skips the whole subtree. A child with its own pass is reached from Build instead, and
        // visiting it here too would list its graphics twice.
        if (!childObject->ActiveSelf() || StartsOwnPass(*childObject)) continue;
        Rect childRect;
        if (RectTransform* rectChild = AsRectTransform(child))
            childRect = rectChild->RectInParent(isRect ? &rect : nullptr);
        Visit(*childObject, localToWorld * child->LocalMatrix(), childRect, inherited, pass);
    }
}

void Build(std::vector<UiDrawItem>& items) {
    for (Canvas* canvas : Canvas::DrawPasses()) {
        GameObject* object = canvas->GetGameObject();
        Transform* transform = object->GetTransform();
        Rect ownRect;
        if (RectTransform* rect = AsRectTransform(transform)) {
            // Has to come before GetRect, which is read on the next line and passed down to size
            // the children.
            rect->EnsureCurrent();
            ownRect = rect->GetRect();
        }
        const Camera* camera = nullptr;
        // The root canvas decides the mode, also for nested canvases. Outside world space the
        // camera stays null.
        if (canvas->RootCanvas()->GetRenderMode() == RenderMode::WorldSpace) {
            camera = canvas->RootCanvas()->WorldCamera();
            if (camera == nullptr) camera = Camera::Main();
        }
        // Each pass starts unclipped, so masks above a canvas with its own pass don't clip it.
        Inherited inherited;
        // Starts at the parent because Visit folds in the groups of the canvas object itself.
        // Starting at the object would count its alpha twice, turning 0.5 into 0.25.
        if (Transform* parent = transform->Parent())
            inherited.groups = CanvasGroup::EffectOn(parent->GetGameObject());
        const PassInfo pass{canvas, canvas->SortingOrder(), camera, &items};
        Visit(*object, transform->LocalToWorldMatrix(), ownRect, inherited, pass);
    }
}

// Two lists used in turn: a rebuild fills the one not handed out last, so a caller still reading the
// previous list (a raycast filter that raycasts again) keeps a whole one.
struct Cache {
    std::vector<UiDrawItem> lists[2];
    int current = 0;
    uint64_t builtAt = 0;
};

Cache& TraversalCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawItems() {
    Canvas::EnsureLaidOut();
    std::vector<UiDrawItem> items;
    Build(items);
    return items;
}

const std::vector<UiDrawItem>& CurrentUiDrawItems() {
    // Runs before the revision is read, since layout can change rects and so move the revision on.
    Canvas::EnsureLaidOut();
    Cache& cache = TraversalCache();
    const uint64_t revision = SceneRevision::Current();
    if (cache.builtAt == revision) return cache.lists[cache.current];
    const int next = 1 - cache.current;
    std::vector<UiDrawItem>& items = cache.lists[next];
    items.clear();
    Build(items);
    cache.current = next;
    cache.builtAt = revision;
    return items;
}

bool HitsUiItem(const UiDrawItem& item, const Vector2& screenPoint) {
    // The clip test is the cheapest and comes first; the graphic is asked last, once the point is
    // known to be inside its rect.
    if (item.context.clipped && !item.context.clip.Contains(screenPoint)) return false;
    Vector2 local;
    if (!item.context.ToLocal(screenPoint, local)) return false;
    const Rect& r = item.context.rect;
    // Points exactly on an edge count as inside on all four sides.
    if (local.x < r.XMin() || local.x > r.XMax() || local.y < r.YMin() || local.y > r.YMax()) return false;
    return item.graphic->IsRaycastLocationValid(screenPoint, item.context);
}

}  // namespace engine
