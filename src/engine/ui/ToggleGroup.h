#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off. Without allowSwitchOff one of them
// is always on (the first, when none was).
class ToggleGroup : public Script {
    LANEKEEP_COMPONENT(ToggleGroup)

public:
    ToggleGroup() = default;
    // A copy starts without members: its toggles register when they are enabled.
    ToggleGroup(const ToggleGroup& other) : Script(other), allowSwitchOff_(other.allowSwitchOff_) {}

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other member off (raising their callbacks when asked).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every member off, even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }
    // "allowSwitchOff", "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    void EnsureValidState();

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
