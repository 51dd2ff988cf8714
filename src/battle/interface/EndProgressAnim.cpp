/*
 * Scrolls the texture of the image on its own object. The offset is worked out from the total
 * elapsed time, not added up per frame, so it does not depend on the frame rate: at speed 0.2,
 * five seconds give -1.0.
 */
#include "battle/interface/EndProgressAnim.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Image.h"

using namespace engine;

void EndProgressAnim::Update() {
    Image* image = GetGameObject()->GetComponent<Image>();
    if (image == nullptr) {
        if (!warned_)
            Log::Warning("EndProgressAnim on '" + GetGameObject()->Name() + "': no image to scroll");
        // Stays set, so the warning does not repeat with every update.
        warned_ = true;
        return;
    }
    image->GetMaterial()->SetTextureOffset({-(Time::Elapsed() * mProgressAnimSpeed), 0.0f});
}

void EndProgressAnim::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    ReadField(fields, "speed", mProgressAnimSpeed, context);
}
