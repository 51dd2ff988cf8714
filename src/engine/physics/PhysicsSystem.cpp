/*
 * Runs one physics step in Advance: it snapshots the colliders into entries_, sorts their extents
 * into sweep_, finds the touching pairs and compares them with contacts_ from the step before.
 * Particles then move against that same snapshot, so they must advance before it is cleared.
 * Scripts are called last, because a callback may destroy anything; from there on the code holds
 * Refs and fetches them again after each round of callbacks. Physics::OverlapSphere does not use
 * the snapshot and reads the live colliders.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A layer outside 0..31 has no bit and passes every mask; testing the range first also keeps the
// shift defined. Mask 5 (bits 0 and 2) admits layers 0 and 2 but not 1.
bool InMask(uint32_t mask, int32_t layer) {
    return layer < 0 || layer > 31 || ((mask >> layer) & 1u) != 0;
}

}  // namespace

// Tests one particle's move against the colliders of the running step and records what it touched.
class PhysicsSystem::ParticleToucher final : public ParticleSystem::Toucher {
public:
    explicit ParticleToucher(PhysicsSystem& physics) : physics_(physics) {}

    // Must be called before the moves of each system, since one toucher serves them all and
    // Touches reads the system and object id set here.
    void Begin(ParticleSystem& system) {
        system_ = &system;
        ownObjectId_ = system.GetGameObject()->GetInstanceID();
    }

    // Stops at the first hit in sweep order, which need not be the nearest along the path, and so
    // records at most one touch per move.
    bool Touches(const Vector3& from, const Vector3& to, float radius) override {
        const WorldShape ball = WorldShape::Sphere(to, radius);
        const Vector3 motion = to - from;
        const Aabb here = ball.Bounds();
        // The ball's box at the end of the move, merged with the same box at its start. A move
        // from x 0 to 3 with radius 0.5 joins 2.5..3.5 and -0.5..0.5 into -0.5..3.5.
        const Aabb bounds = here.Merged(here.Moved(-motion));
        // Sorted by the low end: none that starts before `start` reaches the particle, and none that
        // starts after its high end.
        const std::vector<SweepKey>& sweep = physics_.sweep_;
        // The keys are sorted by low end, not high end, so the search backs up by the longest
        // extent. With a low bound of 10 and a longest extent of 4 it starts at 6: a collider
        // starting at 5 ends at 9 at the latest.
        const float start = bounds.min[physics_.axis_] - physics_.longestExtent_;
        const float reach = bounds.max[physics_.axis_];
        auto key = std::lower_bound(sweep.begin(), sweep.end(), start,
                                    [](const SweepKey& k, float low) { return k.low < low; });
        for (; key != sweep.end() && key->low <= reach; ++key) {
            const Entry& entry = physics_.entries_[key->index];
            if (entry.objectId == ownObjectId_ || !entry.bounds.Overlaps(bounds)) continue;
            if (!InMask(system_->collidesWith, entry.layer)) continue;
            if (!Overlaps(ball, entry.shape, motion)) continue;
            // The entry's raw pointer is still good here, but the touch is delivered after trigger
            // callbacks, so it keeps Refs and ids instead.
            physics_.touches_.push_back(ParticleTouch{system_->GetInstanceID(), entry.objectId, Ref(system_),
                                                      Ref(entry.collider->GetGameObject())});
            return true;
        }
        return false;
    }

private:
    PhysicsSystem& physics_;
    ParticleSystem* system_ = nullptr;
    int32_t ownObjectId_ = 0;
};

PhysicsSystem& PhysicsSystem::Instance() {
    // Never destroyed, like the world: colliders still alive at exit must find it.
    static PhysicsSystem* system = new PhysicsSystem();
    return *system;
}

PhysicsSystem::PhysicsSystem()
    : colliders_(&Collider::systemIndex_), particleSystems_(&ParticleSystem::systemIndex_) {}

void PhysicsSystem::Add(Collider* collider) {
    colliders_.Add(*collider);
}

void PhysicsSystem::Remove(Collider* collider) {
    colliders_.Remove(*collider);
}

void PhysicsSystem::Add(ParticleSystem* system) {
    particleSystems_.Add(*system);
}

void PhysicsSystem::Remove(ParticleSystem* system) {
    particleSystems_.Remove(*system);
}

void PhysicsSystem::IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("Physics: layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                     " are not both within 0..31; the collision matrix is unchanged");
        return;
    }
    // Both rows are written to keep the matrix symmetric, which lets LayersCollide read a single
    // row whatever the order of its arguments. Layers 3 and 5 use bit 5 of row 3 and bit 3 of row
    // 5.
    const uint32_t bitA = 1u << layerA;
    const uint32_t bitB = 1u << layerB;
    if (ignore) {
        ignore_[layerA] |= bitB;
        ignore_[layerB] |= bitA;
    } else {
        ignore_[layerA] &= ~bitB;
        ignore_[layerB] &= ~bitA;
    }
}

bool PhysicsSystem::LayersCollide(int32_t layerA, int32_t layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
    return ((ignore_[layerA] >> layerB) & 1u) == 0;
}

void PhysicsSystem::Advance() {
    colliders_.Compact();
    particleSystems_.Compact();
    CollectColliders();
    found_.clear();
    FindPairs(found_);
    // FindPairs yields pairs in sweep order, which changes as colliders move; the merge below
    // needs them by instance ids.
    std::sort(found_.begin(), found_.end());

    // Both lists are sorted by pair, so one merge finds the enters, stays and exits in pair order.
    events_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        // The end checks come first so a finished list is never indexed. With old pairs 1-2, 1-4
        // and new pairs 1-4, 2-3, the loop gives exit 1-2, stay 1-4, enter 2-3.
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            events_.push_back(Event{EventKind::Exit, contacts_[i++], 0});
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            events_.push_back(Event{EventKind::Enter, found_[j], j});
            ++j;
        } else {
            events_.push_back(Event{EventKind::Stay, found_[j], j});
            ++i;
            ++j;
        }
    }
    // The indices stored in enter and stay events were places in found_ and now refer to
    // contacts_. That list must therefore keep its order and size until the events are delivered.
    contacts_.swap(found_);

    AdvanceParticles(Time::DeltaTime());
    // The next step sweeps from here.
    for (const Entry& entry : entries_) {
        // Colliders without a body are recorded too, so one that gains a body later has a centre
        // to be swept from.
        entry.collider->lastCentre_ = entry.centre;
        entry.collider->hasLastCentre_ = true;
    }
    entries_.clear();  // its pointers die with the first callback

    for (const Event& event : events_)
        Deliver(event);
    // Forgetting a pair whose enter was not sent makes it count as new next step if it still
    // touches, so scripts get no stay or exit without an enter.
    std::erase_if(contacts_, [](const Contact& c) { return c.dropped; });
    for (const ParticleTouch& touch : touches_)
        DeliverParticleTouch(touch);
    touches_.clear();
}

void PhysicsSystem::CollectColliders() {
    entries_.clear();
    // Reads shapes and calls no script, so nothing joins, leaves or dies during the pass.
    colliders_.ForEach([this](Collider& collider) {
        if (!collider.IsActiveAndEnabled()) return;
        Entry entry;
        entry.collider = &collider;
        entry.body = collider.AttachedRigidbody();
        entry.shape = collider.ToWorld();
        entry.centre = entry.shape.centre;
        // Without a body or a previous centre the motion stays zero and the shape is tested only
        // where it stands.
        if (entry.body != nullptr && collider.hasLastCentre_)
            entry.motion = entry.centre - collider.lastCentre_;
        const Aabb here = entry.shape.Bounds();
        entry.bounds = entry.motion == Vector3::Zero() ? here : here.Merged(here.Moved(-entry.motion));
        entry.id = collider.GetInstanceID();
        const GameObject* owner = collider.GetGameObject();
        entry.objectId = owner->GetInstanceID();
        entry.layer = owner->Layer();
        entry.trigger = collider.IsTrigger();
        entries_.push_back(entry);
    });
    // Sweep along the axis the colliders spread farthest on (a battle's lane runs along z), so the fewest
    // pairs overlap on it by chance.
    Vector3 sum;
    Vector3 sumOfSquares;
    for (const Entry& entry : entries_) {
        const Vector3 middle = (entry.bounds.min + entry.bounds.max) * 0.5f;
        sum += middle;
        sumOfSquares += Vector3::Scale(middle, middle);
    }
    const float count = entries_.empty() ? 1.0f : static_cast<float>(entries_.size());
    // Variance per axis: the mean of the squares minus the square of the mean. Middles at z 0 and
    // 10 give 50 - 25 = 25, while two at x 4 give 16 - 16 = 0, so z is chosen. A count of 1 for an
    // empty list avoids dividing by zero, and ties go to x, then y.
    const Vector3 spread = sumOfSquares / count - Vector3::Scale(sum / count, sum / count);
    axis_ = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    sweep_.clear();
    longestExtent_ = 0.0f;
    for (size_t k = 0; k < entries_.size(); ++k) {
        const Entry& entry = entries_[k];
        // Measured here for ParticleToucher, whose search would miss long colliders if this were
        // too small.
        longestExtent_ = std::max(longestExtent_, entry.bounds.max[axis_] - entry.bounds.min[axis_]);
        sweep_.push_back(
            SweepKey{entry.bounds.min[axis_], entry.bounds.max[axis_], entry.id, static_cast<uint32_t>(k)});
    }
    // The id settles equal low ends. Particles end at the first hit in this order, so without it
    // the object they report could vary.
    std::sort(sweep_.begin(), sweep_.end(), [](const SweepKey& a, const SweepKey& b) {
        return a.low != b.low ? a.low < b.low : a.id < b.id;
    });
}

bool PhysicsSystem::PairQualifies(const Entry& a, const Entry& b) const {
    if (a.objectId == b.objectId) return false;
    if (!a.trigger && !b.trigger) return false;
    if (a.body == nullptr && b.body == nullptr) return false;
    // Two null bodies were turned away above, so equality here means two colliders under one
    // Rigidbody.
    if (a.body == b.body) return false;
    return LayersCollide(a.layer, b.layer);
}

// Sort and sweep: a pair can touch only when the later one's low end along the axis is within the earlier
// one's high end.
void PhysicsSystem::FindPairs(std::vector<Contact>& found) const {
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Entry& a = entries_[sweep_[i].index];
        const float reach = sweep_[i].high;
        // Later keys start no lower, so the first one beyond the reach ends the search. If this
        // one spans 0..3 and the next start at 1, 3 and 4, those at 1 and 3 are tested. Starting
        // at i + 1 visits each pair once.
        for (size_t j = i + 1; j < sweep_.size() && sweep_[j].low <= reach; ++j) {
            const Entry& b = entries_[sweep_[j].index];
            if (!a.bounds.Overlaps(b.bounds) || !PairQualifies(a, b)) continue;
            // The relative motion lets the test treat b as standing still. Two shapes that both
            // moved 5 the same way are compared with zero motion.
            if (!Overlaps(a.shape, b.shape, a.motion - b.motion)) continue;
            // Ordering by id gives a pair the same key whichever collider comes first in the
            // sweep. Otherwise two that swapped places along the axis would report an exit and an
            // enter instead of a stay.
            const bool aLow = a.id < b.id;
            const Entry& low = aLow ? a : b;
            const Entry& high = aLow ? b : a;
            found.push_back(Contact{low.id, high.id, Ref(low.collider), Ref(high.collider), false});
        }
    }
}

void PhysicsSystem::AdvanceParticles(float dt) {
    touches_.clear();
    ParticleToucher toucher(*this);
    ForEachParticleSystem([&](ParticleSystem& system) {
        toucher.Begin(system);
        system.Simulate(dt, system.collision ? &toucher : nullptr);
    });
    // Sorting sets delivery order and puts duplicates side by side, as unique removes only
    // neighbours. Touches 7-3, 5-9, 7-3 become 5-9, 7-3, however many particles hit the object.
    std::sort(touches_.begin(), touches_.end(), [](const ParticleTouch& a, const ParticleTouch& b) {
        return a.systemId != b.systemId ? a.systemId < b.systemId : a.touchedId < b.touchedId;
    });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const ParticleTouch& a, const ParticleTouch& b) {
                                   return a.systemId == b.systemId && a.touchedId == b.touchedId;
                               }),
                   touches_.end());
}

// All scripts are gathered before the first call, so one added by a callback is not called this
// time, and one destroyed or disabled by an earlier callback is skipped.
template <class Hook>
void PhysicsSystem::Notify(GameObject* receiver, Hook&& hook) {
    // Indices, not iterators: a callback may query the physics world, which may grow the buffer.
    const size_t start = receivers_.size();
    for (Component* component : receiver->ComponentsWithRole(ComponentRole::Script))
        receivers_.emplace_back(static_cast<Script*>(component));
    const size_t end = receivers_.size();
    for (size_t k = start; k < end; ++k) {
        Script* script = receivers_[k].Get();
        if (script != nullptr && script->IsActiveAndEnabled()) hook(*script);
    }
    // Removes only what this call added, so a Notify already running further up the stack keeps
    // its own part of the buffer.
    receivers_.resize(start);
}

void PhysicsSystem::Deliver(const Event& event) {
    Collider* low = event.contact.low.Get();
    Collider* high = event.contact.high.Get();
    const bool exit = event.kind == EventKind::Exit;
    // An exit names a collider that may be disabled by now; enter and stay need both still in play.
    if (low == nullptr || high == nullptr ||
        (!exit && (!low->IsActiveAndEnabled() || !high->IsActiveAndEnabled()))) {
        // Only an enter marks its contact. A skipped stay leaves the contact in the list, so its
        // exit can still be sent in a later step.
        if (event.kind == EventKind::Enter) contacts_[event.index].dropped = true;
        return;
    }
    const auto send = [kind = event.kind](Script& script, Collider* other) {
        switch (kind) {
            case EventKind::Enter:
                script.OnTriggerEnter(other);
                break;
            case EventKind::Stay:
                script.OnTriggerStay(other);
                break;
            case EventKind::Exit:
                script.OnTriggerExit(other);
                break;
        }
    };
    Notify(low->GetGameObject(), [&](Script& script) { send(script, high); });
    // The first side's callbacks may have destroyed either collider.
    low = event.contact.low.Get();
    high = event.contact.high.Get();
    if (low == nullptr || high == nullptr) return;
    Notify(high->GetGameObject(), [&](Script& script) { send(script, low); });
}

void PhysicsSystem::DeliverParticleTouch(const ParticleTouch& touch) {
    ParticleSystem* system = touch.system.Get();
    GameObject* touched = touch.touched.Get();
    // Only destruction cancels a touch here; Notify leaves out scripts that are inactive or
    // disabled.
    if (system == nullptr || touched == nullptr) return;
    Notify(system->GetGameObject(), [&](Script& script) { script.OnParticleCollision(touched); });
    // Fetched again because the first side's scripts may have destroyed the system or the object
    // it touched.
    system = touch.system.Get();
    touched = touch.touched.Get();
    if (system == nullptr || touched == nullptr) return;
    GameObject* emitter = system->GetGameObject();
    Notify(touched, [&](Script& script) { script.OnParticleCollision(emitter); });
}

// Checks every registered collider at its present shape, so a script sees moves made since the
// last step. The caller gets plain pointers, which do not keep the colliders alive.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    // A negative radius is treated as zero, which leaves a test of the centre point.
    const WorldShape ball = WorldShape::Sphere(center, std::max(radius, 0.0f));
    std::vector<Collider*> found;
    PhysicsSystem::Instance().colliders_.ForEach([&](Collider& collider) {
        if (!collider.IsActiveAndEnabled() || !InMask(layerMask, collider.GetGameObject()->Layer())) return;
        if (Overlaps(ball, collider.ToWorld())) found.push_back(&collider);
    });
    // The list is walked in enable order; sorting by id makes the result independent of it.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return found;
}

}  // namespace engine
