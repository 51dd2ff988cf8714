#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
}

// Short stateless operations on scene objects and their transforms that panels and units use
// everywhere. A null object is logged and the operation does nothing (or gives null).
class Extension {
public:
    // Each replaces one component of the local position, scale or Euler rotation (degrees), keeping the
    // others.
    static void SetLocalPosX(engine::GameObject* obj, float posX);
    static void SetLocalPosY(engine::GameObject* obj, float posY);
    static void SetLocalPosZ(engine::GameObject* obj, float posZ);
    static void SetLocalScaleX(engine::GameObject* obj, float scaleX);
    static void SetLocalScaleY(engine::GameObject* obj, float scaleY);
    static void SetLocalScaleZ(engine::GameObject* obj, float scaleZ);
    static void SetLocalRotateX(engine::GameObject* obj, float RotateX);
    static void SetLocalRotateY(engine::GameObject* obj, float RotateY);
    static void SetLocalRotateZ(engine::GameObject* obj, float RotateZ);
    static void SetLocalScale(engine::GameObject* obj, float scaleRate);
    // Unit scale, zero position, no rotation: the object sits exactly on its parent's origin.
    static void NormalLize(engine::GameObject* obj);

    // isNormal true keeps the local values (the object takes its place relative to the new parent),
    // false keeps the world position.
    static void SetParent(engine::GameObject* obj, engine::Transform* parent, bool isNormal);
    static void SetParent(engine::GameObject* obj, engine::GameObject* parent, bool isNormal);
    // A child of parent with its local values kept, first among its siblings.
    static void SetParentInFirst(engine::GameObject* obj, engine::Transform* parent);
    // The descendant at a '/'-separated path below obj; null when absent.
    static engine::Transform* ExtFindChild(engine::GameObject* obj, std::string_view path);

    // Screen aspect / standard aspect on screens narrower than the standard, else 1.
    static float VerticalScreenGetScaleRate(float standWidth, float standHeight);
    // Where the screen lies between a 9:16 screen (0) and the aim's aspect (1); clamped to 0..1 when
    // withLimit.
    static float VerticalScreenBetweenPercentRate(float standWidth, float standHeight, float aimWidth,
                                                  float aimHeight, bool withLimit);

    // The angle in degrees between the two directions, negative when the y of vec x otherVec is
    // negative; 0 when either direction is zero.
    static float GetIncludedAngleInXZ(const engine::Vector3& vec, const engine::Vector3& otherVec);
    static float GetIncludedAngleInXZWithABS(const engine::Vector3& vec, const engine::Vector3& otherVec);

    // The text after the first `spe`; the whole text when `spe` does not occur.
    static std::string getSubStringBeginWithChar(const std::string& str, char spe);

    // True when the animator has a parameter of that name; false for a null animator.
    static bool HasParameter(const engine::Animator* animator, const std::string& parameterName);
    // Installs on obj's pointer listener a callback repeating every coolTime seconds while obj is held.
    static void AttchKUILongPress(engine::GameObject* obj, float coolTime,
                                  std::function<void(engine::GameObject*)> cb);
};
