#pragma once

namespace engine {

class Component;
class RectTransform;

// A layout controller that notices by itself when its layout went stale (children added, removed,
// activated, reordered or resized, its own rect resized), so that objects attached without a notice
// still get laid out in the next layout pass.
class ILayoutWatcher {
public:
    virtual ~ILayoutWatcher() = default;
    virtual bool LayoutStale() = 0;
    // After a layout pass that rebuilt something: take the layout as it now stands as the laid-out one.
    virtual void LayoutDone() {}
};

// Runs layout passes: the frame's pass for whatever went dirty, or one subtree at once on request.
//
// Needs:   sizes flow up (a group's preferred size comes from its children) and placement flows down,
//          width before height (a text's height depends on the width it was given).
// How:     a dirty rect is traced up to its layout root (the highest ancestor reached through layout
//          groups); a root's pass computes sizes bottom-up, then sets them top-down, horizontal first.
class LayoutRebuilder {
public:
    // Lays out this subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Queues the layout root above `rect` for the next layout pass (nothing when no controller cares).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The frame's layout pass: polls the watchers, then rebuilds every queued root, parents first.
    static void RebuildDirtyLayouts();
    static bool HasPendingRebuilds();

    // Layout groups and fitters register while enabled.
    static void AddWatcher(Component* watcher);
    static void RemoveWatcher(Component* watcher);
};

}  // namespace engine
