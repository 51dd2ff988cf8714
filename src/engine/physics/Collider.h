#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Script.h"

namespace engine {

class Rigidbody;

// A shape of a game object that the physics step tests for contacts while it is enabled on an active
// object. Its layer and tag are its object's. A trigger reports contacts to scripts (see PhysicsSystem);
// the engine has no collision response, so two solid colliders never report anything.
// The shape follows the object's transform: its position and turn, and its scale, where radii take the
// largest scale axis (a sensible stand-in for a non-uniformly scaled sphere or capsule).
// The body is looked up on the object and its ancestors and kept until a body is made or destroyed
// anywhere, the collider's object changes parent, or the collider is enabled again; an ancestor that
// changes parent under an enabled collider is not noticed until then.
class Collider : public Script {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }
    // Offset of the shape's centre from the object, in the object's axes.
    Vector3 Center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }

    // The body that carries this collider: one on its object or on the nearest ancestor; null when none.
    Rigidbody* AttachedRigidbody() const;
    // The shape in world space now.
    virtual WorldShape ToWorld() const = 0;

protected:
    // The object's world axes with the scale along each, and the shape's centre, from one walk up the
    // hierarchy.
    struct Placement {
        Vector3 centre;
        Vector3 axes[3];  // unit length
        Vector3 scale;    // along each axis
        float LargestScale() const;
    };
    Placement Place() const;

public:
    void OnEnable() override;
    void OnDisable() override;
    // "isTrigger", "center", "enabled"; shapes add their own.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    friend class PhysicsSystem;

    Vector3 center_;
    bool isTrigger_ = false;
    int32_t systemIndex_ = -1;  // place in the PhysicsSystem's list while enabled
    // Where the shape's centre was at the last physics step, for the swept test of a moving body; unset
    // when the collider was enabled since, so a pooled shot taken out far away sweeps nothing.
    Vector3 lastCentre_;
    bool hasLastCentre_ = false;
    // The body as last looked up, with what the lookup depended on (see the class comment).
    mutable Ref<Rigidbody> body_;
    mutable const Transform* bodyParent_ = nullptr;
    mutable uint64_t bodyGeneration_ = 0;  // 0: not looked up
};

// A ball of `radius` around the centre.
class SphereCollider final : public Collider {
    LANEKEEP_COMPONENT(SphereCollider)

public:
    float Radius() const { return radius_; }
    // Negative values are taken as 0.
    void SetRadius(float radius);
    WorldShape ToWorld() const override;
    // "radius" besides the collider's own.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    float radius_ = 0.5f;
};

// A box of full extents `size` around the centre, in the object's axes.
class BoxCollider final : public Collider {
    LANEKEEP_COMPONENT(BoxCollider)

public:
    Vector3 Size() const { return size_; }
    // Negative parts are taken as 0.
    void SetSize(const Vector3& size);
    WorldShape ToWorld() const override;
    // "size" besides the collider's own.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

// A capsule around the centre along one of the object's axes: `height` end to end (caps included),
// `radius` thick. A height below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
    LANEKEEP_COMPONENT(CapsuleCollider)

public:
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }
    WorldShape ToWorld() const override;
    // "radius", "height" and "direction" (0 for x, 1 for y, 2 for z) besides the collider's own.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

// What a physics body says about its colliders: they move, so the step sweeps them from where they were
// at the last step to where they are now, and triggers report contacts with them. The battle moves its
// objects by script only, so a body is always kinematic: the step never moves it (no gravity, no
// response); `isKinematic` is kept for files that say so.
class Rigidbody final : public Component {
    LANEKEEP_COMPONENT(Rigidbody)

public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Counts the bodies made and destroyed, so colliders know when to look theirs up again.
    static uint64_t Generation() { return generation_; }

    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    // "isKinematic"; other members ("useGravity", "mass") are ignored, since nothing falls.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    static inline uint64_t generation_ = 1;
    bool isKinematic_ = true;
};

}  // namespace engine
