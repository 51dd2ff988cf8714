/*
 * Keeps a registry of enabled canvases and derives from it the sorted draw passes and the layout
 * step. Both results are stamped with the scene revision, so they are reused until something bumps
 * it. The layout step fits root canvases to the screen, applies waiting rects below them and then
 * rebuilds dirty layouts. Enabling and disabling a canvas edits the registry and bumps the
 * revision, which makes the cached pass list stale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// Enabled canvases, in the order they were enabled; destroyed ones leave null handles until the next
// sweep.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// What the layout step and the draw passes last saw; kept so that they are redone only after a change.
struct LayoutState {
    int64_t passes = 0;
    uint64_t laidOutAt = 0;  // SceneRevision after the last layout step
    // No real screen has a size of -1, so the first EnsureLaidOut always runs a layout step.
    int32_t screenWidth = -1;
    int32_t screenHeight = -1;
    // Plain pointers, used only while passListAt matches the current revision.
    std::vector<Canvas*> passList;
    uint64_t passListAt = 0;  // SceneRevision the pass list was sorted at
};

LayoutState& Layout() {
    static LayoutState state;
    return state;
}

// Does not ask whether the canvas is enabled, so a disabled canvas on an ancestor still makes
// those below it nested.
Canvas* FirstCanvasOf(const GameObject* object) {
    const std::vector<Component*>& canvases = object->ComponentsWithRole(ComponentRole::Canvas);
    return canvases.empty() ? nullptr : static_cast<Canvas*>(canvases.front());
}

// Scene index, then the sibling index of every object from the root down: comparing two of these
// lexicographically gives hierarchy (draw) order.
std::vector<int32_t> HierarchyKey(const GameObject* object) {
    // Collected from the object upward and reversed at the end. The second child of the third root
    // in scene 0 gets {0, 2, 1}; its parent's {0, 2} is a prefix and so sorts first.
    std::vector<int32_t> key;
    for (const Transform* t = object->GetTransform(); t != nullptr; t = t->Parent())
        key.push_back(t->GetSiblingIndex());
    const std::vector<Scene*> scenes = World::Current().Scenes().LoadedScenes();
    // An object whose scene is not among the loaded ones gets an index past the last, so it sorts
    // after the others.
    int32_t sceneIndex = static_cast<int32_t>(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == object->GetScene()) sceneIndex = static_cast<int32_t>(i);
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

Camera* Canvas::WorldCamera() const {
    // Null when no camera is set or the component held is not a Camera.
    return dynamic_cast<Camera*>(worldCamera_.Get());
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = Ref<Component>(camera);
    SceneRevision::Bump();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform() != nullptr ? GetTransform()->Parent() : nullptr; t != nullptr;
         t = t->Parent()) {
        // Each canvas met on the way up overwrites the last, so the outermost one wins. It has no
        // canvas above it, so the call on it below does not recurse again.
        if (const Canvas* c = FirstCanvasOf(t->GetGameObject())) root = c;
    }
    if (root != this) return root->ScaleFactor();
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->Enabled()) {
        const float factor = scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
        // The factor must stay above zero because RefreshRoot divides the screen size by it;
        // SetScaleFactor and LoadFields hold scaleFactor_ to the same rule.
        return factor > 0.0f ? factor : 1.0f;
    }
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor > 0.0f ? factor : 1.0f;
    RefreshRoot();
}

bool Canvas::IsRootCanvas() const {
    if (GetTransform() == nullptr) return true;
    for (const Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
        if (FirstCanvasOf(t->GetGameObject()) != nullptr) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    if (GetTransform() == nullptr) return root;
    for (const Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
        if (Canvas* c = FirstCanvasOf(t->GetGameObject())) root = c;
    }
    return root;
}

void Canvas::RefreshRoot() {
    // DriveAsRoot can send notices whose handlers come back here, for example through
    // SetScaleFactor; the flag stops that from recursing. World-space canvases do not follow the
    // screen.
    if (refreshing_ || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rect = AsRectTransform(GetTransform());
    if (rect == nullptr || rect->ParentRectTransform() != nullptr || !IsRootCanvas()) return;
    const float scale = ScaleFactor();
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    refreshing_ = true;
    // A handler may destroy this canvas during the call, so the handle is checked before the
    // member is written.
    const Ref<Canvas> self(this);
    // A 1920 by 1080 screen at scale 2 gives a rect of 960 by 540 units, centred on pixel (960,
    // 540).
    rect->DriveAsRoot({width / scale, height / scale}, {width * 0.5f, height * 0.5f}, scale);
    if (self) refreshing_ = false;
}

std::vector<Canvas*> Canvas::DrawPasses() {
    LayoutState& layout = Layout();
    if (layout.passListAt == SceneRevision::Current()) return layout.passList;
    std::vector<Ref<Canvas>>& registry = Registry();
    // The sweep must come first: the loop below uses each handle without a null check.
    std::erase_if(registry, [](const Ref<Canvas>& c) { return !c; });
    struct Entry {
        Canvas* canvas;
        int32_t order;
        std::vector<int32_t> key;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : registry) {
        Canvas* canvas = ref.Get();
        if (!canvas->IsActiveAndEnabled() || canvas->GetGameObject()->GetScene() == nullptr) continue;
        if (!canvas->StartsDrawPass()) continue;
        entries.push_back({canvas, canvas->sortingOrder_, HierarchyKey(canvas->GetGameObject())});
    }
    // Equal orders fall back to hierarchy order. Canvases on one object tie on both, and the
    // stable sort leaves them in registry order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    layout.passList.clear();
    for (const Entry& e : entries)
        layout.passList.push_back(e.canvas);
    layout.passListAt = SceneRevision::Current();
    return layout.passList;
}

bool Canvas::IsUiCamera(const Camera* camera) {
    // Without this, a null camera would match a canvas that has none set.
    if (camera == nullptr) return false;
    for (const Ref<Canvas>& ref : Registry()) {
        const Canvas* canvas = ref.Get();
        // This walk does not sweep the registry, so handles may be null here.
        if (canvas != nullptr && canvas->IsActiveAndEnabled() &&
            canvas->renderMode_ == RenderMode::ScreenSpaceCamera && canvas->WorldCamera() == camera) {
            return true;
        }
    }
    return false;
}

void Canvas::UpdateCanvases() {
    LayoutState& layout = Layout();
    ++layout.passes;
    layout.screenWidth = Screen::Width();
    layout.screenHeight = Screen::Height();
    // Handles: a dimension notice may destroy a canvas further down the list.
    std::vector<Ref<Canvas>> roots;
    for (Canvas* canvas : DrawPasses()) {
        if (canvas->IsRootCanvas()) roots.emplace_back(canvas);
    }
    for (const Ref<Canvas>& ref : roots) {
        // The handle is read again for the second step because RefreshRoot may have destroyed the
        // canvas.
        if (Canvas* canvas = ref.Get()) canvas->RefreshRoot();
        if (Canvas* canvas = ref.Get()) RectTransform::ApplyPendingRects(*canvas->GetTransform());
    }
    // Runs after the roots have their size, since layouts inside them depend on it.
    LayoutRebuilder::RebuildDirtyLayouts();
    // Stamped last, so that revision bumps made by the step itself do not count as a new change.
    layout.laidOutAt = SceneRevision::Current();
}

void Canvas::EnsureLaidOut() {
    const LayoutState& layout = Layout();
    // The screen is compared separately from the scene revision, so a resize alone also triggers a
    // new step.
    if (layout.laidOutAt == SceneRevision::Current() && layout.screenWidth == Screen::Width() &&
        layout.screenHeight == Screen::Height() && !LayoutRebuilder::HasPendingRebuilds()) {
        return;
    }
    UpdateCanvases();
}

int64_t Canvas::LayoutPassCount() {
    return Layout().passes;
}

void Canvas::OnEnable() {
    std::vector<Ref<Canvas>>& registry = Registry();
    const Ref<Canvas> self(this);
    // The search keeps a canvas from being listed twice, which would give it two draw passes.
    if (std::find(registry.begin(), registry.end(), self) == registry.end()) registry.push_back(self);
    SceneRevision::Bump();
    RefreshRoot();
}

void Canvas::OnDisable() {
    std::vector<Ref<Canvas>>& registry = Registry();
    const Ref<Canvas> self(this);
    std::erase(registry, self);
    SceneRevision::Bump();
}

void Canvas::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadEnumField(fields, "renderMode", renderMode_,
                  {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                   {"WorldSpace", RenderMode::WorldSpace}},
                  context);
    ReadField(fields, "sortingOrder", sortingOrder_, context);
    ReadField(fields, "overrideSorting", overrideSorting_, context);
    ReadField(fields, "planeDistance", planeDistance_, context);
    // Same rule as SetScaleFactor: a factor of zero or less becomes 1.
    if (ReadField(fields, "scaleFactor", scaleFactor_, context) && scaleFactor_ <= 0.0f) scaleFactor_ = 1.0f;
}

}  // namespace engine
