#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click flips it (a group may refuse to switch its last toggle off) and its
// graphic (the check mark) fades in when on and out when off.
class Toggle : public Selectable, public IPointerClickHandler {
    LANEKEEP_COMPONENT(Toggle)

public:
    enum class ToggleTransition { None, Fade };

    Toggle() = default;
    // A copy has no listeners and joins its group when it is enabled.
    Toggle(const Toggle& other);

    bool IsOn() const { return isOn_; }
    // Sets the value and raises onValueChanged (also when a group kept it on).
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* graphic);
    ToggleTransition GetToggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition transition) { toggleTransition_ = transition; }

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const RefRemap& remap) override;
    // "isOn", "toggleTransition" ("None", "Fade"), "graphic" and "group" (paths from this object, such
    // as "Checkmark" or ".."), and the selectable's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

    // Raised with the new value.
    Signal<bool> onValueChanged;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* group);

    bool isOn_ = false;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    mutable Ref<Graphic> graphic_;
    std::string graphicPath_;
    mutable Ref<ToggleGroup> group_;
    std::string groupPath_;
    // The group this toggle is registered with right now.
    Ref<ToggleGroup> joined_;
};

}  // namespace engine
