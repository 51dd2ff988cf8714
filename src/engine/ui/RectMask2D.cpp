/*
 * Loads the enabled state, the one setting this mask reads.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/UiFields.h"

namespace engine {

void RectMask2D::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
}

}  // namespace engine
