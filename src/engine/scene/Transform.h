#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, local to its parent, and the parent-child structure:
// the children themselves are owned by the game object, in sibling order.
class Transform : public Component {
    LANEKEEP_COMPONENT(Transform)

public:
    Transform() = default;
    // A copy (Instantiate) is new to its tree: the canvas pass walks it once (see RectTransform).
    Transform(const Transform& other);

    // True for a RectTransform; lets the UI passes tell the two apart without a type test.
    virtual bool IsRect() const { return false; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 LossyScale() const;

    Matrix4x4 LocalMatrix() const { return CachedLocalMatrix(); }
    Matrix4x4 LocalToWorldMatrix() const { return CachedWorldMatrix(); }
    Matrix4x4 WorldToLocalMatrix() const { return CachedInverseWorldMatrix(); }
    Vector3 TransformPoint(const Vector3& p) const { return CachedWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const {
        return CachedInverseWorldMatrix().MultiplyPoint3x4(p);
    }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return CachedWorldMatrix().MultiplyVector(v); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns the forward axis toward the target point; nothing happens when the target is here.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::Up());

    Transform* Parent() const;
    // Null moves the object to the root of its scene. With `worldPositionStays` the world position,
    // rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int32_t ChildCount() const;
    // Null (and a log line) for an index out of range.
    Transform* GetChild(int32_t index) const;
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The descendant at a '/'-separated path of child names (inactive ones included); null when absent.
    Transform* Find(std::string_view path) const;

    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    // Called after any change of the local values or of the parent (rect transforms re-lay themselves).
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Scene;

    // The matrices and the world rotation are derived once and kept until a change makes them stale.
    // Every change of a transform's local values or of its parent takes a new stamp from one counter;
    // a world value kept at stamp s still holds while neither this transform nor an ancestor has a
    // stamp past s. A change costs nothing below it, and a reading walks up the parents only.
    static uint64_t NextStamp() { return ++stampCount_; }
    void NoteChanged();
    bool UnchangedSince(uint64_t stamp) const;
    const Matrix4x4& CachedLocalMatrix() const;
    // Composed from the root down to this transform's own local matrix, exactly as the values would be
    // worked out afresh.
    const Matrix4x4& CachedWorldMatrix() const;
    const Matrix4x4& CachedInverseWorldMatrix() const;

    // Tells the ancestors that this object, or one below it, waits for the canvas pass: they keep a flag
    // on the way down to it, so the pass skips every subtree without one.
    void NotePendingLayout();
    bool HasPendingLayout() const { return layoutPending_ || layoutPendingBelow_; }

    Vector3 localPosition_ = Vector3::Zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    // This object's rect waits to be re-applied inside its parent's (set by rect transforms only).
    bool layoutPending_ = false;
    // Some object below this one waits for the canvas pass.
    bool layoutPendingBelow_ = false;

    static inline uint64_t stampCount_ = 0;
    // When the local values or the parent last changed (a copy starts with a stamp of its own).
    uint64_t changedAt_ = NextStamp();
    mutable bool localMatrixValid_ = false;
    // Stamps the kept values were derived at; 0 for none yet.
    mutable uint64_t worldMatrixAt_ = 0;
    mutable uint64_t inverseWorldMatrixAt_ = 0;
    mutable uint64_t rotationAt_ = 0;
    mutable Matrix4x4 localMatrix_;
    mutable Matrix4x4 worldMatrix_;
    mutable Matrix4x4 inverseWorldMatrix_;
    mutable Quaternion rotation_;
};

}  // namespace engine
