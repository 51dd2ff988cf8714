/*
 * Holds an on/off value, lets the toggle's group settle each change, then fades the check graphic
 * and tells the listeners. Clicks and both public setters end in Set. The graphic and the group
 * are looked up on demand from paths relative to this object and cached, while joined_ separately
 * records the group this toggle is registered with, from enabling until disabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

constexpr float kFadeSeconds = 0.1f;

}  // namespace

// The references are copied as they are, so graphic_ and group_ refer to the source's objects
// until RemapReferences is applied.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      IPointerClickHandler(other),
      isOn_(other.isOn_),
      toggleTransition_(other.toggleTransition_),
      graphic_(other.graphic_),
      graphicPath_(other.graphicPath_),
      group_(other.group_),
      groupPath_(other.groupPath_) {}

ToggleGroup* Toggle::Group() const {
    if (ToggleGroup* group = group_.Get()) return group;
    if (groupPath_.empty() || GetTransform() == nullptr) return nullptr;
    Transform* found = FindRelative(GetTransform(), groupPath_);
    ToggleGroup* group = found != nullptr ? found->GetGameObject()->GetComponent<ToggleGroup>() : nullptr;
    // A failed search stores an empty reference, so the next call searches again and can find a
    // group that appears later.
    group_ = Ref<ToggleGroup>(group);
    return group;
}

void Toggle::SetGroup(ToggleGroup* group) {
    group_ = Ref<ToggleGroup>(group);
    // Without clearing the path, setting a null group would be undone by the next Group() call,
    // which would resolve the path again.
    groupPath_.clear();
    if (IsActiveAndEnabled()) JoinGroup(group);
    if (group != nullptr && isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::JoinGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one, so two groups never both count this toggle
    // through here. A null group means just leaving.
    if (ToggleGroup* old = joined_.Get(); old != nullptr && old != group) old->UnregisterToggle(this);
    joined_ = Ref<ToggleGroup>(group);
    if (group != nullptr) group->RegisterToggle(this);
}

Graphic* Toggle::CheckGraphic() const {
    if (Graphic* graphic = graphic_.Get()) return graphic;
    if (graphicPath_.empty() || GetTransform() == nullptr) return nullptr;
    Transform* found = FindRelative(GetTransform(), graphicPath_);
    Graphic* graphic = found != nullptr ? found->GetGameObject()->GetComponent<Graphic>() : nullptr;
    graphic_ = Ref<Graphic>(graphic);
    return graphic;
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    graphicPath_.clear();
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
    // An unchanged value stops here, without a callback, which also ends the recursion when a
    // group switches its members off.
    if (isOn_ == value) return;
    // Stored before the group is asked, because the group reads it. Turning B on while A is on
    // makes the group call Set(false) on A; A then finds B on and may go off. Turning A off when
    // it is the only one on finds none left, so A goes back on unless the group allows switching
    // off.
    isOn_ = value;
    ToggleGroup* group = joined_.Get();
    if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle of a group that must keep one on stays on.
        if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    // Raised last, once the group has settled. When B replaces A, A's listeners hear false before
    // B's hear true.
    if (sendCallback) onValueChanged.Raise(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* graphic = CheckGraphic();
    if (graphic == nullptr) return;
    graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Joining has to come before the notification. Members being switched off ask the group
    // whether another toggle is on, and would refuse if this one were not yet registered. When
    // several toggles start on, the one enabled last therefore stays on.
    JoinGroup(Group());
    if (ToggleGroup* group = joined_.Get(); group != nullptr && isOn_) group->NotifyToggleOn(this);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // A disabled toggle is neither counted nor switched by the group, but keeps isOn_ and claims
    // its place again when enabled.
    JoinGroup(nullptr);
    Selectable::OnDisable();
}

void Toggle::RemapReferences(const RefRemap& remap) {
    Selectable::RemapReferences(remap);
    remap.Apply(graphic_);
    remap.Apply(group_);
}

void Toggle::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Selectable::LoadFields(fields, context);
    ReadField(fields, "isOn", isOn_, context);
    ReadEnumField(fields, "toggleTransition", toggleTransition_,
                  {{"None", ToggleTransition::None}, {"Fade", ToggleTransition::Fade}}, context);
    // Dropping the cached reference makes the next lookup use the new path instead of the object
    // found before.
    if (ReadField(fields, "graphic", graphicPath_, context)) graphic_.Reset();
    if (ReadField(fields, "group", groupPath_, context)) group_.Reset();
}

}  // namespace engine
