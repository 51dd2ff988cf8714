#pragma once

#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"

namespace engine {

// Clips what its children draw, and where they can be hit, to its own rect (the screen-aligned bounds of
// it when rotated). The object's own graphic draws unless showMaskGraphic is off; it is hit either way.
class Mask : public Script {
    LANEKEEP_COMPONENT(Mask)

public:
    Mask() = default;
    Mask(const Mask& other) = default;

    ComponentRoles Roles() const override { return Script::Roles() | RoleBit(ComponentRole::Mask); }

    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool show) {
        showMaskGraphic_ = show;
        SceneRevision::Bump();  // the canvas traversal bakes it in
    }

    // "showMaskGraphic", "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
