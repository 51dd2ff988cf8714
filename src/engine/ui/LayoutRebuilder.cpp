/*
 * Collects rects whose layout is out of date and rebuilds them together. A change is first traced
 * up to the topmost rect whose layout it can affect, and that root is queued once.
 * RebuildDirtyLayouts asks the registered watchers for changes nobody reported, then works through
 * the queue, measuring and placing each tree one axis at a time. The queue and the watcher list
 * are shared by the whole program and hold Ref handles, which are checked before use because
 * layout calls can run into objects that are gone.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct State {
    std::vector<Ref<RectTransform>> queued;
    std::vector<Ref<Component>> watchers;
};

State& Rebuilds() {
    static State state;
    return state;
}

// The component must not be null. A script answers for itself, enabled state included; other
// components count when their object is active in the hierarchy.
bool Usable(const Component* component) {
    if (const auto* script = dynamic_cast<const Script*>(component)) return script->IsActiveAndEnabled();
    return component->GetGameObject() != nullptr && component->GetGameObject()->ActiveInHierarchy();
}

// Returns handles instead of walking the live component list during the layout calls, so a call
// that adds or removes components does not upset the loop.
template <class T>
std::vector<Ref<Component>> UsableOf(const GameObject& object) {
    std::vector<Ref<Component>> found;
    for (const auto& component : object.Components()) {
        if (dynamic_cast<T*>(component.get()) != nullptr && Usable(component.get()))
            found.emplace_back(component.get());
    }
    return found;
}

template <class T>
bool HasUsable(const RectTransform* rect) {
    // Answering false for null lets the climb in MarkLayoutForRebuild end at the top without a
    // check of its own.
    if (rect == nullptr || rect->GetGameObject() == nullptr) return false;
    for (const auto& component : rect->GetGameObject()->Components()) {
        if (dynamic_cast<T*>(component.get()) != nullptr && Usable(component.get())) return true;
    }
    return false;
}

std::vector<Ref<RectTransform>> ActiveRectChildren(const RectTransform& rect) {
    std::vector<Ref<RectTransform>> children;
    for (int32_t i = 0; i < rect.ChildCount(); ++i) {
        auto* child = AsRectTransform(rect.GetChild(i));
        if (child != nullptr && child->GetGameObject()->ActiveInHierarchy()) children.emplace_back(child);
    }
    return children;
}

// Children first: a parent's sizes come from its children's.
void CalculateInputs(RectTransform* rect, int axis) {
    if (rect == nullptr) return;
    const std::vector<Ref<Component>> elements = UsableOf<ILayoutElement>(*rect->GetGameObject());
    // An object with neither an element nor a group ends the descent, so layouts further down are
    // not measured as part of this root.
    if (elements.empty() && !HasUsable<ILayoutGroup>(rect)) return;
    for (const Ref<RectTransform>& child : ActiveRectChildren(*rect))
        CalculateInputs(child.Get(), axis);
    for (const Ref<Component>& ref : elements) {
        auto* element = dynamic_cast<ILayoutElement*>(ref.Get());
        if (element == nullptr) continue;
        if (axis == 0) {
            element->CalculateLayoutInputHorizontal();
        } else {
            element->CalculateLayoutInputVertical();
        }
    }
}

// Parents first: a group places children that may be groups themselves. Fitters size their own object
// before the object's group places the children inside it.
void SetLayouts(RectTransform* rect, int axis) {
    if (rect == nullptr) return;
    // A controller may destroy its own object, so this handle is tested before rect is used again
    // for the children.
    const Ref<RectTransform> self(rect);
    const std::vector<Ref<Component>> controllers = UsableOf<ILayoutController>(*rect->GetGameObject());
    // The descent ends at an object without a controller. A group below it is rebuilt through a
    // root of its own, matching the climb in MarkLayoutForRebuild.
    if (controllers.empty()) return;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Ref<Component>& ref : controllers) {
            auto* controller = dynamic_cast<ILayoutController*>(ref.Get());
            if (controller == nullptr) continue;
            const bool selfController = dynamic_cast<ILayoutSelfController*>(controller) != nullptr;
            if (selfController != (pass == 0)) continue;
            if (axis == 0) {
                controller->SetLayoutHorizontal();
            } else {
                controller->SetLayoutVertical();
            }
        }
    }
    if (!self) return;
    for (const Ref<RectTransform>& child : ActiveRectChildren(*rect))
        SetLayouts(child.Get(), axis);
}

// Counts the transform itself, so a top-level one has depth 1 and null has 0.
int32_t Depth(const Transform* t) {
    int32_t depth = 0;
    for (; t != nullptr; t = t->Parent())
        ++depth;
    return depth;
}

}  // namespace

// The order of the four walks matters: vertical measuring starts only after the widths are set.
// The root is fetched anew for each walk, and both helpers accept null if it has gone in between.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot == nullptr || layoutRoot->GetGameObject() == nullptr) return;
    const Ref<RectTransform> root(layoutRoot);
    CalculateInputs(root.Get(), 0);
    SetLayouts(root.Get(), 0);
    CalculateInputs(root.Get(), 1);
    SetLayouts(root.Get(), 1);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr || rect->GetGameObject() == nullptr || !rect->GetGameObject()->ActiveInHierarchy())
        return;
    RectTransform* root = rect;
    // Climbs while the direct parent has a usable group. For a label in a row in a column the
    // column is queued; one plain object in between stops the climb below it.
    while (true) {
        RectTransform* parent = root->ParentRectTransform();
        if (!HasUsable<ILayoutGroup>(parent)) break;
        root = parent;
    }
    // With no group above and no controller on the rect itself, a rebuild would have nothing to
    // set.
    if (root == rect && !HasUsable<ILayoutController>(rect)) return;
    std::vector<Ref<RectTransform>>& queued = Rebuilds().queued;
    const Ref<RectTransform> ref(root);
    if (std::find(queued.begin(), queued.end(), ref) == queued.end()) queued.push_back(ref);
}

bool LayoutRebuilder::HasPendingRebuilds() {
    return !Rebuilds().queued.empty();
}

void LayoutRebuilder::RebuildDirtyLayouts() {
    State& state = Rebuilds();
    std::erase_if(state.watchers, [](const Ref<Component>& w) { return !w; });
    // The loop runs over a copy, so a watcher that registers or unregisters another during its
    // check does not invalidate it.
    const std::vector<Ref<Component>> watchers = state.watchers;
    for (const Ref<Component>& ref : watchers) {
        Component* component = ref.Get();
        if (component == nullptr || !Usable(component)) continue;
        auto* watcher = dynamic_cast<ILayoutWatcher*>(component);
        if (watcher != nullptr && watcher->LayoutStale())
            MarkLayoutForRebuild(AsRectTransform(component->GetTransform()));
    }
    // A rebuild may queue more (a fitter resizing an object whose parent lays it out): a few rounds
    // settle any finite chain, and whatever is left waits for the next frame.
    bool rebuilt = false;
    for (int round = 0; round < 4 && !state.queued.empty(); ++round) {
        rebuilt = true;
        std::vector<Ref<RectTransform>> batch;
        // Emptying the queue first sends anything marked during this round into the next one.
        batch.swap(state.queued);
        std::erase_if(batch, [](const Ref<RectTransform>& r) { return !r; });
        // Shallower roots go first, so a deeper one is laid out within sizes that are already set.
        // Roots of equal depth keep the order in which they were queued. Dead handles were dropped
        // beforehand.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                             return Depth(a.Get()) < Depth(b.Get());
                         });
        for (const Ref<RectTransform>& root : batch) {
            // Checked again here because an earlier rebuild in the same batch may have destroyed
            // or deactivated this root.
            if (RectTransform* rect = root.Get();
                rect != nullptr && rect->GetGameObject()->ActiveInHierarchy())
                ForceRebuildLayoutImmediate(rect);
        }
    }
    // Every usable watcher records its state after the last round, not just those rebuilt, since a
    // later rebuild may have resized a group that had already recorded itself. This loop walks the
    // live list, so LayoutDone must not add or remove watchers.
    if (!rebuilt) return;
    for (const Ref<Component>& ref : state.watchers) {
        Component* component = ref.Get();
        if (component == nullptr || !Usable(component)) continue;
        if (auto* watcher = dynamic_cast<ILayoutWatcher*>(component)) watcher->LayoutDone();
    }
}

// Adding a watcher twice keeps one entry, so a single RemoveWatcher is enough to take it out.
void LayoutRebuilder::AddWatcher(Component* watcher) {
    std::vector<Ref<Component>>& watchers = Rebuilds().watchers;
    const Ref<Component> ref(watcher);
    if (std::find(watchers.begin(), watchers.end(), ref) == watchers.end()) watchers.push_back(ref);
}

void LayoutRebuilder::RemoveWatcher(Component* watcher) {
    std::erase(Rebuilds().watchers, Ref<Component>(watcher));
}

}  // namespace engine
