#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EnabledList.h"
#include "engine/core/Ref.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class Rigidbody;

// Trigger contacts
// Needs:   enter, stay and exit reach the scripts of both objects after the step, in an order that one
//          seed always repeats; callbacks may destroy, disable, move or spawn anything; a shot that moves
//          farther in a frame than a hit box is wide still hits it.
// Rule:    two enabled colliders on active objects are in contact when their shapes touch (touching
//          surfaces count), at least one of them is a trigger, at least one has a body (Rigidbody on its
//          object or an ancestor), they are on different objects and not on the same body, and their
//          layers collide (Physics::IgnoreLayerCollision; all do by default). Two solid colliders report
//          nothing: there is no collision response. So a trigger hit box meets a shot with a kinematic
//          body, and a ground trigger without a body meets shots too, but two bodiless hit boxes never do.
// How:     each step takes every collider's world shape, swept from its last-step centre when it has a
//          body; sorts their bounds along the axis they spread farthest on and sweeps for overlapping pairs;
//          tests each candidate pair exactly; sorts the pairs by the colliders' instance ids and diffs them
//          with last step's list: enter (new), stay (both), exit (gone). Events go out in that pair order, to
//          the lower id's object first. A pair whose collider was destroyed since is dropped without an exit
//          (there is nothing left to name); one whose collider was disabled or deactivated gets its exit.
//          Events of a collider that a callback disabled or destroyed earlier in the same delivery are
//          skipped.
// Particles: every enabled particle system advances in the same stage, after the contacts are found
//          and before they are delivered; its touches go out after the trigger events, by the system's
//          and then the touched object's instance id.
class PhysicsSystem final : public FrameSystem {
public:
    static PhysicsSystem& Instance();

    void Advance() override;

    size_t ColliderCount() const { return colliders_.Count(); }
    size_t ParticleSystemCount() const { return particleSystems_.Count(); }
    // Contacts found by the last step (those whose enter was delivered, or that stayed).
    size_t ContactCount() const { return contacts_.size(); }

    // Calls `fn(ParticleSystem&)` for every enabled particle system on an active object, in enable order.
    template <class Fn>
    void ForEachParticleSystem(Fn&& fn) {
        particleSystems_.ForEach([&fn](ParticleSystem& system) {
            if (system.IsActiveAndEnabled()) fn(system);
        });
    }

    // The layer collision matrix; layers outside 0..31 collide with every layer.
    void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore);
    bool LayersCollide(int32_t layerA, int32_t layerB) const;

private:
    friend class Collider;
    friend class ParticleSystem;
    friend class Physics;
    class ParticleToucher;

    PhysicsSystem();
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

    // A collider as this step sees it; the pointer is good until the first callback.
    struct Entry {
        Collider* collider = nullptr;
        const Rigidbody* body = nullptr;
        WorldShape shape;
        Aabb bounds;     // swept bounds for a moving body
        Vector3 motion;  // how far the shape moved since the last step (bodies only)
        Vector3 centre;  // where it is now
        int32_t id = 0;  // the collider's instance id
        int32_t objectId = 0;
        int32_t layer = 0;
        bool trigger = false;
    };
    struct Contact {
        int32_t lowId = 0;
        int32_t highId = 0;
        Ref<Collider> low;
        Ref<Collider> high;
        bool dropped = false;  // its enter never went out; forgotten after the delivery
        friend bool operator<(const Contact& a, const Contact& b) {
            return a.lowId != b.lowId ? a.lowId < b.lowId : a.highId < b.highId;
        }
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind = EventKind::Enter;
        Contact contact;
        size_t index = 0;  // in contacts_ (enter and stay)
    };
    struct ParticleTouch {
        int32_t systemId = 0;
        int32_t touchedId = 0;  // the touched object's instance id
        Ref<ParticleSystem> system;
        Ref<GameObject> touched;
    };

    void CollectColliders();
    void FindPairs(std::vector<Contact>& found) const;
    bool PairQualifies(const Entry& a, const Entry& b) const;
    void AdvanceParticles(float dt);
    void Deliver(const Event& event);
    void DeliverParticleTouch(const ParticleTouch& touch);
    // Calls `hook` on every active and enabled script of `receiver`, over a snapshot of them.
    template <class Hook>
    void Notify(GameObject* receiver, Hook&& hook);

    EnabledList<Collider> colliders_;
    EnabledList<ParticleSystem> particleSystems_;
    uint32_t ignore_[32] = {};       // bit b of row a: layers a and b do not collide
    std::vector<Contact> contacts_;  // by pair of instance ids
    // Reused by every step.
    // The entries' extents along the sweep axis, sorted by their low end (then id) for the sweep.
    struct SweepKey {
        float low = 0.0f;
        float high = 0.0f;
        int32_t id = 0;
        uint32_t index = 0;  // in entries_
    };
    std::vector<Entry> entries_;  // in enable order
    std::vector<SweepKey> sweep_;
    int axis_ = 0;                // the sweep axis of this step: 0 x, 1 y, 2 z
    float longestExtent_ = 0.0f;  // of the entries along it
    std::vector<Contact> found_;
    std::vector<Event> events_;
    std::vector<ParticleTouch> touches_;
    std::vector<Ref<Script>> receivers_;
};

// The queries scripts make of the physics world, on the colliders as they stand now.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Every enabled collider on an active object, triggers included, on a layer in `layerMask`
    // (layers outside 0..31 always pass), that touches the ball; by instance id.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = kAllLayers);

    static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true) {
        PhysicsSystem::Instance().IgnoreLayerCollision(layerA, layerB, ignore);
    }
    static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) {
        return !PhysicsSystem::Instance().LayersCollide(layerA, layerB);
    }
};

}  // namespace engine
