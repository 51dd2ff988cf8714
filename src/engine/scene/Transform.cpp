/*
 * Derives world placement from local position, rotation and scale by walking up the parent chain,
 * and edits the object tree. The world setters convert into the parent's space and end in the
 * local setters, which stamp the change before calling the hook. Readers compare their cached
 * stamp with those of the object and its ancestors, so a moved parent needs no push to its
 * children. Parent links and child lists live in the game objects, so reordering and reparenting
 * move an owning pointer between lists.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/World.h"

namespace engine {

// The caches and stamps are left to their member initializers, so a copy derives its own matrices.
// IsRect is asked of the source because a virtual call on the object under construction would
// still reach the base version.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      layoutPending_(other.IsRect()),
      layoutPendingBelow_(true) {}

// Climbs only to the first ancestor already flagged, relying on the rule that a flagged ancestor
// has flagged ancestors too. Clearing a flag in the middle of a chain would therefore hide later
// requests from the pass.
void Transform::NotePendingLayout() {
    if (!HasPendingLayout()) return;
    for (Transform* p = Parent(); p != nullptr && !p->layoutPendingBelow_; p = p->Parent())
        p->layoutPendingBelow_ = true;
}

// The stamp comes before the hook, so an override that reads world values derives them from the
// new position.
void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    NoteChanged();
    SceneRevision::Bump();
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    NoteChanged();
    SceneRevision::Bump();
    OnTransformChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    NoteChanged();
    SceneRevision::Bump();
    OnTransformChanged();
}

// Looked up through the owner each time, so there is no second parent pointer to keep in step.
// Null for a root and for a transform without an owner.
Transform* Transform::Parent() const {
    GameObject* owner = GetGameObject();
    return owner != nullptr && owner->parent_ != nullptr ? owner->parent_->GetTransform() : nullptr;
}

// Descendants are not touched here; they notice the newer stamp when they next walk up.
void Transform::NoteChanged() {
    changedAt_ = NextStamp();
    localMatrixValid_ = false;
}

// With a value kept at stamp 7, a parent that then moves takes stamp 8, and 8 > 7 makes the value
// stale. A change stamped exactly 7 was already included. Stamp 0 means nothing was derived yet.
bool Transform::UnchangedSince(uint64_t stamp) const {
    if (stamp == 0) return false;
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t->changedAt_ > stamp) return false;
    }
    return true;
}

const Matrix4x4& Transform::CachedLocalMatrix() const {
    if (!localMatrixValid_) {
        localMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localMatrixValid_ = true;
    }
    return localMatrix_;
}

// Parents multiply from the left, so a point passes through the local matrix first and the root's
// last.
const Matrix4x4& Transform::CachedWorldMatrix() const {
    if (!UnchangedSince(worldMatrixAt_)) {
        Matrix4x4 m = CachedLocalMatrix();
        for (const Transform* p = Parent(); p != nullptr; p = p->Parent())
            m = p->CachedLocalMatrix() * m;
        worldMatrix_ = m;
        // Takes the global counter rather than this object's own changedAt_, since an ancestor may
        // carry a later stamp. Storing the smaller one would make the matrix look stale on each
        // read.
        worldMatrixAt_ = stampCount_;
    }
    return worldMatrix_;
}

// Has its own stamp, so the inversion is paid for only when an inverse is read after a change.
const Matrix4x4& Transform::CachedInverseWorldMatrix() const {
    if (!UnchangedSince(inverseWorldMatrixAt_)) {
        inverseWorldMatrix_ = CachedWorldMatrix().Inverse();
        inverseWorldMatrixAt_ = stampCount_;
    }
    return inverseWorldMatrix_;
}

// The local position is expressed in the parent's space, so the parent's matrix is used, not this
// transform's own.
Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

// Composed from the quaternions alone, so scale in the chain cannot distort the result as it could
// if read back from a matrix.
Quaternion Transform::Rotation() const {
    if (!UnchangedSince(rotationAt_)) {
        Quaternion q = localRotation_;
        for (const Transform* p = Parent(); p != nullptr; p = p->Parent())
            q = p->localRotation_ * q;
        rotation_ = q;
        rotationAt_ = stampCount_;
    }
    return rotation_;
}

// World rotation is parent * local, so the local one is the parent's inverse * world.
void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

// Multiplies per axis and ignores rotation: a local x of 3 under a parent x of 2 gives 6. Skew
// from a rotated, unevenly scaled parent cannot be expressed this way.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent())
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(Position() + delta);
    } else {
        // Turns the delta without scaling it, so the distance moved is in world units even for a
        // scaled object.
        SetPosition(Position() + TransformDirection(delta));
    }
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        const Quaternion world = Rotation();
        SetRotation(turn * world);
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 forward = target - Position();
    // The limit is on the squared length, so targets nearer than about 1e-6 units give no usable
    // direction.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr) LookAt(target->Position(), worldUp);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return const_cast<Transform*>(t);
}

// Counts the transform itself as its own child; SetParent depends on that to refuse an object as
// its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int32_t Transform::ChildCount() const {
    const GameObject* owner = GetGameObject();
    return owner != nullptr ? static_cast<int32_t>(owner->children_.size()) : 0;
}

Transform* Transform::GetChild(int32_t index) const {
    const GameObject* owner = GetGameObject();
    if (owner == nullptr || index < 0 || index >= static_cast<int32_t>(owner->children_.size())) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of '" + Name() + "'");
        return nullptr;
    }
    return owner->children_[static_cast<size_t>(index)]->GetTransform();
}

int32_t Transform::GetSiblingIndex() const {
    const GameObject* owner = GetGameObject();
    if (owner == nullptr) return 0;
    if (owner->parent_ != nullptr) {
        const auto& siblings = owner->parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == owner) return static_cast<int32_t>(i);
        }
        return 0;
    }
    return owner->scene_ != nullptr ? owner->scene_->RootIndexOf(owner) : 0;
}

// The index counts positions after the object is taken out, so it is also the final position:
// moving A to 2 in A B C D leaves B C D, then B C A D.
void Transform::SetSiblingIndex(int32_t index) {
    GameObject* owner = GetGameObject();
    if (owner == nullptr) return;
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (owner->parent_ != nullptr) {
        list = &owner->parent_->children_;
    } else if (owner->scene_ != nullptr) {
        list = &owner->scene_->roots_;
    }
    if (list == nullptr) return;
    auto it = std::find_if(list->begin(), list->end(), [owner](const auto& p) { return p.get() == owner; });
    if (it == list->end()) return;
    // Ownership is taken out before the erase; erasing the slot while it still held the object
    // would destroy it.
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    // Clamped against the shortened list, so the largest allowed value appends at the end.
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(list->size()));
    list->insert(list->begin() + clamped, std::move(self));
    SceneRevision::Bump();
    OnTransformChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int32_t>::max());
}

// Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives this transform. Among
// children of the same name the first in sibling order is followed, without trying the others if
// the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : current->GetGameObject()->children_) {
            if (child->Name() == part) {
                next = child->GetTransform();
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* owner = GetGameObject();
    if (owner == nullptr || parent == Parent()) return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("Transform '" + owner->Name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values and the active state are read while the old parents are still attached;
    // afterwards they could not be recovered.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = owner->ActiveInHierarchy();

    std::unique_ptr<GameObject> self = owner->Detach();
    if (parent != nullptr) {
        GameObject* newParent = parent->GetGameObject();
        owner->parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        owner->SetSceneRecursive(newParent->scene_);
    } else {
        // An object with no scene joins the active one when it becomes a root.
        Scene* scene = owner->scene_ != nullptr ? owner->scene_ : World::Current().Scenes().ActiveScene();
        owner->parent_ = nullptr;
        owner->SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(self));
    }
    // The chain above has changed, so values derived through the old parent must go stale even
    // when the local values stay.
    NoteChanged();

    // The new ancestors may not be flagged yet, and the layout pass skips subtrees without a flag.
    NotePendingLayout();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Transform* p = Parent();
        if (p != nullptr) {
            // Undoes LossyScale per axis: a world scale of 6 under a parent scale of 2 becomes 3.
            // A parent axis of 0 gives 0 instead of a division by zero.
            const Vector3 ps = p->LossyScale();
            localScale_ =
                Vector3{ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                        ps.z != 0 ? worldScale.z / ps.z : 0.0f};
        } else {
            localScale_ = worldScale;
        }
        NoteChanged();
    }
    OnTransformChanged();

    // Only a real change of state triggers a call, and it comes last, with the object already in
    // its new place.
    const bool nowActive = owner->ActiveInHierarchy();
    if (!wasActive && nowActive) owner->Activate();
    if (wasActive && !nowActive) owner->Deactivate();
}

void Transform::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "position", localPosition_, context);
    // Starts from the current angles, and the quaternion is rebuilt only if ReadField reports
    // true, which avoids a needless round trip through Euler angles.
    Vector3 euler = localRotation_.EulerAngles();
    if (ReadField(fields, "rotation", euler, context))
        localRotation_ = Quaternion::Euler(euler.x, euler.y, euler.z);
    ReadField(fields, "scale", localScale_, context);
    NoteChanged();
}

}  // namespace engine
