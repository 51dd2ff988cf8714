/*
 * Loads the base script's fields first, then the curve itself.
 */
#include "framework/CurveMono.h"

void CurveMono::LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) {
    Script::LoadFields(fields, context);
    engine::ReadCurve(fields, "curve", curve, context);
}
