#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Script.h"

// A curve set on its scene object for other components to evaluate: the HP bars of the battle screen and
// the coin flights of the home screen feed it an interpolator's rate.
class CurveMono : public engine::Script {
    LANEKEEP_COMPONENT(CurveMono)

public:
    float GetCurveValue(float curTime) const { return curve.Evaluate(curTime); }

    // "curve": the curve in its JSON form.
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    engine::AnimationCurve curve;
};
