#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/nav/NavFootprint.h"
#include "engine/scene/Script.h"

namespace engine {

// Something agents walk around while it is enabled on an active object: a round post (`radius`) or a
// box (`size`, its full extents), centred `center` from the object in its own axes, standing on the
// ground. The object's turn about the vertical and its scale apply; its height does not matter. Agents
// keep their radius clear of it and steer round it toward their destination; disabled, it blocks nothing.
class NavMeshObstacle final : public Script {
    LANEKEEP_COMPONENT(NavMeshObstacle)

public:
    enum class Shape { Capsule, Box };

    NavMeshObstacle() = default;
    NavMeshObstacle(const NavMeshObstacle& other);
    ~NavMeshObstacle() override;

    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    // The capsule's radius; negative values are taken as 0.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // The box's full extents in the object's axes (y unused); negative parts are taken as 0.
    Vector3 Size() const { return size_; }
    void SetSize(const Vector3& size);
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }

    // Where it stands on the ground now.
    NavFootprint Footprint() const;

    void OnEnable() override;
    void OnDisable() override;
    // "shape" ("Capsule" or "Box"), "radius", "size", "center", "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    friend class NavigationSystem;

    Shape shape_ = Shape::Capsule;
    float radius_ = 0.5f;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    Vector3 center_;
    int32_t systemIndex_ = -1;  // place in the NavigationSystem's list while enabled
};

}  // namespace engine
