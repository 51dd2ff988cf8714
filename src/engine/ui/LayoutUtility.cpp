/*
 * Answers minimum, preferred and flexible size queries by scanning the components of the rect's
 * object and letting their layout priorities decide which value counts. Each query picks a getter
 * for the axis, 0 for width and anything else for height, and hands it to one shared scan with 0
 * as the fallback. Nothing is cached here, so an answer reflects the components as they stand at
 * the call.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class Getter>
float LayoutProperty(const RectTransform* rect, Getter getter, float fallback) {
    if (rect == nullptr || rect->GetGameObject() == nullptr) return fallback;
    float value = fallback;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    for (const auto& component : rect->GetGameObject()->Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (element == nullptr) continue;
        // Only scripts have an enabled state to check; an element that is not a script takes part
        // regardless.
        if (const auto* script = dynamic_cast<const Script*>(component.get());
            script != nullptr && !script->IsActiveAndEnabled()) {
            continue;
        }
        const int32_t priority = element->LayoutPriority();
        if (priority < bestPriority) continue;
        const float property = getter(*element);
        // A negative value means no opinion and is dropped before it can raise bestPriority. With
        // -1 at priority 2, and 30 and 50 at priority 1, the result is 50.
        if (property < 0.0f) continue;
        if (priority > bestPriority) {
            value = property;
            bestPriority = priority;
        } else if (property > value) {
            value = property;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return LayoutProperty(
            rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f);
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0) {
        // The two scans may be won by different elements, so a minimum of 80 lifts a preferred
        // width of 50 to 80.
        return Mathf::Max(GetMinSize(rect, 0),
                          LayoutProperty(
                              rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f));
    }
    return Mathf::Max(GetMinSize(rect, 1),
                      LayoutProperty(
                          rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return LayoutProperty(
            rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f);
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

}  // namespace engine
