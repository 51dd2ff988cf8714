/*
 * Holds layout sizes that are set by hand and tells the layout system when one of them changes.
 * Each setter stores its value and then goes through SetDirty, which hands the object's rect to
 * LayoutRebuilder. Nothing is measured or moved here: a later layout pass reads the stored values
 * back through the getters.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/JsonFields.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

// This only queues work, and the queue holds a root once, so several setters called in a row still
// lead to one rebuild.
void LayoutElement::SetDirty() {
    if (auto* rect = AsRectTransform(GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutElement::SetIgnoreLayout(bool value) {
    ignoreLayout_ = value;
    SetDirty();
}

void LayoutElement::SetMinWidth(float value) {
    minWidth_ = value;
    SetDirty();
}

void LayoutElement::SetMinHeight(float value) {
    minHeight_ = value;
    SetDirty();
}

void LayoutElement::SetPreferredWidth(float value) {
    preferredWidth_ = value;
    SetDirty();
}

void LayoutElement::SetPreferredHeight(float value) {
    preferredHeight_ = value;
    SetDirty();
}

void LayoutElement::SetFlexibleWidth(float value) {
    flexibleWidth_ = value;
    SetDirty();
}

void LayoutElement::SetFlexibleHeight(float value) {
    flexibleHeight_ = value;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int32_t value) {
    layoutPriority_ = value;
    SetDirty();
}

// The values go straight into the members rather than through the setters.
void LayoutElement::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "ignoreLayout", ignoreLayout_, context);
    ReadField(fields, "minWidth", minWidth_, context);
    ReadField(fields, "minHeight", minHeight_, context);
    ReadField(fields, "preferredWidth", preferredWidth_, context);
    ReadField(fields, "preferredHeight", preferredHeight_, context);
    ReadField(fields, "flexibleWidth", flexibleWidth_, context);
    ReadField(fields, "flexibleHeight", flexibleHeight_, context);
    ReadField(fields, "layoutPriority", layoutPriority_, context);
}

}  // namespace engine
