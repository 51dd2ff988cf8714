#pragma once

#include "engine/scene/Script.h"

namespace engine {

// Clips what its children draw, and where they can be hit, to its own rect; needs no graphic (scroll
// view viewports).
class RectMask2D : public Script {
    LANEKEEP_COMPONENT(RectMask2D)

public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;

    ComponentRoles Roles() const override { return Script::Roles() | RoleBit(ComponentRole::RectMask); }

    // "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;
};

}  // namespace engine
