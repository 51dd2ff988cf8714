/*
 * Keeps the list of registered toggles and makes one exclusive by switching the others off. It
 * does so through the toggles' own setters, which call back into this group and may run listeners,
 * so the loops that switch members walk copies of the list. Toggles add and remove themselves as
 * they are enabled and disabled.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"
#include "engine/ui/UiFields.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    const Ref<Toggle> ref(toggle);
    // Registering twice keeps a single entry. The order of registration matters: EnsureValidState
    // favours the earliest member.
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(toggles_, Ref<Toggle>(toggle));
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A listener may enable, disable or destroy toggles and so change toggles_ during the loop.
    // The copy keeps the iteration valid, and the null check below covers members that are gone.
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& ref : members) {
        Toggle* other = ref.Get();
        if (other == nullptr || other == toggle) continue;
        if (sendCallback) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* toggle = ref.Get(); toggle != nullptr && toggle->IsOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    // Without this the last toggle on would find no other on and switch itself back on. The
    // group's own setting is restored after the loop.
    allowSwitchOff_ = true;
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& ref : members) {
        Toggle* toggle = ref.Get();
        if (toggle == nullptr) continue;
        if (sendCallback) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so front() below yields a live toggle.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        Toggle* first = toggles_.front().Get();
        first->SetIsOn(true);
        // SetIsOn notifies the group only when both it and the toggle are active; the direct call
        // covers the remaining cases.
        NotifyToggleOn(first);
    }
    const std::vector<Toggle*> on = ActiveToggles();
    // Starts at 1 to keep the earliest registered: with A, C and D on, C and D go off. With none
    // or one on, nothing happens.
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void ToggleGroup::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "allowSwitchOff", allowSwitchOff_, context);
}

}  // namespace engine
