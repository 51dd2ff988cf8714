/*
 * Loads the mask's settings from JSON, writing the flag straight to the member without the
 * setter's revision bump.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/UiFields.h"

namespace engine {

void Mask::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "showMaskGraphic", showMaskGraphic_, context);
}

}  // namespace engine
