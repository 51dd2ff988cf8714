/*
 * Applies small edits to a scene object's transform and computes screen-fit rates, angles and text
 * tails, keeping no state between calls. The transform operations reach their target through
 * TransformOf, so a null object ends them after one warning. The single-axis setters hand a lambda
 * to one of three Edit templates, which read the vector, let the lambda change one component and
 * write the whole vector back. Both screen rates rest on ScreenAspect and return a fixed value
 * when a size is unusable. Both angle methods share UnsignedAngle and differ only in the sign.
 */
#include "framework/Extension.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/platform/Screen.h"
#include "framework/EventTriggerListener.h"

using namespace engine;

namespace {

// The standard portrait aspect (9:16) against which the percent rate measures a screen.
constexpr float kPortraitAspect = 0.5625f;
constexpr float kDegreesPerRadian = 57.29578f;

// Gives null after a warning that names the calling operation, so callers can fetch and test the
// transform in a single `if`.
Transform* TransformOf(GameObject* obj, const char* operation) {
    if (obj == nullptr) {
        Log::Warning(std::string("Extension.") + operation + ": the object is null");
        return nullptr;
    }
    return obj->GetTransform();
}

// Works on a copy: the other two components are written back with the values just read. The lambda
// must take its argument by reference, or its change would be lost before the setter runs.
template <class Edit>
void EditLocalPosition(GameObject* obj, const char* operation, Edit edit) {
    if (Transform* t = TransformOf(obj, operation)) {
        Vector3 p = t->LocalPosition();
        edit(p);
        t->SetLocalPosition(p);
    }
}

template <class Edit>
void EditLocalScale(GameObject* obj, const char* operation, Edit edit) {
    if (Transform* t = TransformOf(obj, operation)) {
        Vector3 s = t->LocalScale();
        edit(s);
        t->SetLocalScale(s);
    }
}

template <class Edit>
void EditLocalEuler(GameObject* obj, const char* operation, Edit edit) {
    if (Transform* t = TransformOf(obj, operation)) {
        Vector3 e = t->LocalEulerAngles();
        edit(e);
        t->SetLocalEulerAngles(e);
    }
}

// Width over height of the screen; -1 when the screen has no height (yet), which the screen fits read
// as a screen of standard shape.
float ScreenAspect() {
    // Tested before the division. No real aspect is negative, so callers recognise the fallback by
    // its sign.
    if (Screen::Height() <= 0) {
        Log::Warning("Extension: the screen has no height; fitting as for a standard screen");
        return -1.0f;
    }
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// The unsigned angle of the two directions in degrees; 0 when either is zero.
float UnsignedAngle(const Vector3& vec, const Vector3& otherVec) {
    // Normalising first makes the dot product the cosine itself. A zero direction would give
    // cosine 0 and so a misleading 90 degrees, hence the early return.
    const Vector3 a = vec.Normalized();
    const Vector3 b = otherVec.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return 0.0f;
    // Opposite or equal directions can leave [-1, 1] by rounding.
    const float cosine = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}

}  // namespace

void Extension::SetLocalPosX(GameObject* obj, float posX) {
    EditLocalPosition(obj, "SetLocalPosX", [posX](Vector3& p) { p.x = posX; });
}

void Extension::SetLocalPosY(GameObject* obj, float posY) {
    EditLocalPosition(obj, "SetLocalPosY", [posY](Vector3& p) { p.y = posY; });
}

void Extension::SetLocalPosZ(GameObject* obj, float posZ) {
    EditLocalPosition(obj, "SetLocalPosZ", [posZ](Vector3& p) { p.z = posZ; });
}

void Extension::SetLocalScaleX(GameObject* obj, float scaleX) {
    EditLocalScale(obj, "SetLocalScaleX", [scaleX](Vector3& s) { s.x = scaleX; });
}

void Extension::SetLocalScaleY(GameObject* obj, float scaleY) {
    EditLocalScale(obj, "SetLocalScaleY", [scaleY](Vector3& s) { s.y = scaleY; });
}

void Extension::SetLocalScaleZ(GameObject* obj, float scaleZ) {
    EditLocalScale(obj, "SetLocalScaleZ", [scaleZ](Vector3& s) { s.z = scaleZ; });
}

void Extension::SetLocalRotateX(GameObject* obj, float RotateX) {
    EditLocalEuler(obj, "SetLocalRotateX", [RotateX](Vector3& e) { e.x = RotateX; });
}

void Extension::SetLocalRotateY(GameObject* obj, float RotateY) {
    EditLocalEuler(obj, "SetLocalRotateY", [RotateY](Vector3& e) { e.y = RotateY; });
}

void Extension::SetLocalRotateZ(GameObject* obj, float RotateZ) {
    EditLocalEuler(obj, "SetLocalRotateZ", [RotateZ](Vector3& e) { e.z = RotateZ; });
}

void Extension::SetLocalScale(GameObject* obj, float scaleRate) {
    if (Transform* t = TransformOf(obj, "SetLocalScale")) t->SetLocalScale({scaleRate, scaleRate, scaleRate});
}

void Extension::NormalLize(GameObject* obj) {
    if (Transform* t = TransformOf(obj, "NormalLize")) {
        t->SetLocalScale(Vector3::One());
        t->SetLocalPosition(Vector3::Zero());
        t->SetLocalRotation(Quaternion::Identity());
    }
}

void Extension::SetParent(GameObject* obj, Transform* parent, bool isNormal) {
    // The engine's flag asks for the world position to be kept, the reverse of isNormal, hence the
    // negation.
    if (Transform* t = TransformOf(obj, "SetParent")) t->SetParent(parent, !isNormal);
}

void Extension::SetParent(GameObject* obj, GameObject* parent, bool isNormal) {
    // A null parent is passed on as a null transform without a warning; only a null obj is
    // reported.
    SetParent(obj, parent != nullptr ? parent->GetTransform() : nullptr, isNormal);
}

void Extension::SetParentInFirst(GameObject* obj, Transform* parent) {
    if (Transform* t = TransformOf(obj, "SetParentInFirst")) {
        // Reparenting comes first because sibling order belongs to the current parent; the other
        // way round, obj would be moved to the front under its old parent.
        t->SetParent(parent, false);
        t->SetAsFirstSibling();
    }
}

Transform* Extension::ExtFindChild(GameObject* obj, std::string_view path) {
    Transform* t = TransformOf(obj, "ExtFindChild");
    return t != nullptr ? t->Find(path) : nullptr;
}

// With a 1080 x 1920 standard (0.5625), a 1080 x 2400 screen (0.45) gives 0.45 / 0.5625 = 0.8,
// while a wider 1536 x 2048 screen (0.75) gives 1. The rate never enlarges.
float Extension::VerticalScreenGetScaleRate(float standWidth, float standHeight) {
    if (standWidth <= 0.0f || standHeight <= 0.0f) {
        Log::Warning("Extension.VerticalScreenGetScaleRate: the standard size has no area; no scaling");
        return 1.0f;
    }
    const float standAspect = standWidth / standHeight;
    const float aspect = ScreenAspect();
    // The -1 of a screen without height is below the standard aspect, so without this line the
    // result would be a negative rate.
    if (aspect < 0.0f) return 1.0f;
    return aspect < standAspect ? aspect / standAspect : 1.0f;
}

float Extension::VerticalScreenBetweenPercentRate(float standWidth, float standHeight, float aimWidth,
                                                  float aimHeight, bool withLimit) {
    if (standWidth <= 0.0f || standHeight <= 0.0f || aimWidth <= 0.0f || aimHeight <= 0.0f) {
        Log::Warning(
            "Extension.VerticalScreenBetweenPercentRate: a size has no area; the standard screen's 0 "
            "applies");
        return 0.0f;
    }
    // r is the aim's aspect relative to the standard's. A 1080 x 1920 standard and a 1080 x 2400
    // aim give 0.45 / 0.5625 = 0.8.
    const float r = (aimWidth / aimHeight) / (standWidth / standHeight);
    const float aspect = ScreenAspect();
    // A screen without height and one of 9:16 or wider both count as 1, which leads to rate 0
    // below.
    const float s = aspect >= 0.0f && aspect < kPortraitAspect ? aspect / kPortraitAspect : 1.0f;
    float rate = 0.0f;
    // Keeps the division below from running with a divisor of 0.
    if (r == 1.0f) {
        // The aim is the standard, so there is no band to lie in: a narrower screen is all the way there.
        rate = s < 1.0f ? 1.0f : 0.0f;
    } else {
        // With r = 0.8, a 1080 x 2160 screen has s = 0.5 / 0.5625 = 0.889, and the rate is 1 -
        // 0.089 / 0.2, about 0.56.
        rate = 1.0f - (s - r) / (1.0f - r);
    }
    // Without the limit the rate can leave 0..1: r = 0.8 and s = 0.7 give 1 + 0.1 / 0.2 = 1.5.
    return withLimit ? Mathf::Clamp01(rate) : rate;
}

float Extension::GetIncludedAngleInXZ(const Vector3& vec, const Vector3& otherVec) {
    const float angle = UnsignedAngle(vec, otherVec);
    // The y of the cross product is vec.z * otherVec.x - vec.x * otherVec.z, so the sign depends
    // on the x and z parts alone, while the size is the full 3D angle. From (0, 0, 1) to (1, 0, 0)
    // it is 1 and the result is +90; swapping the two gives -90.
    return Vector3::Cross(vec, otherVec).y < 0.0f ? -angle : angle;
}

float Extension::GetIncludedAngleInXZWithABS(const Vector3& vec, const Vector3& otherVec) {
    return UnsignedAngle(vec, otherVec);
}

std::string Extension::getSubStringBeginWithChar(const std::string& str, char spe) {
    const size_t at = str.find(spe);
    // "a_b_c" cut at '_' gives "b_c". A match in last place gives an empty string, since substr
    // accepts a start equal to the length.
    return at == std::string::npos ? str : str.substr(at + 1);
}

bool Extension::HasParameter(const Animator* animator, const std::string& parameterName) {
    if (animator == nullptr) {
        Log::Warning("Extension.HasParameter: the animator is null");
        return false;
    }
    return animator->HasParameter(parameterName);
}

void Extension::AttchKUILongPress(GameObject* obj, float coolTime, std::function<void(GameObject*)> cb) {
    // Does not go through TransformOf, so obj reaches Get unchecked; when Get gives no listener,
    // cb is dropped.
    if (EventTriggerListener* listener = EventTriggerListener::Get(obj))
        listener->OnLongPress(coolTime, std::move(cb));
}
