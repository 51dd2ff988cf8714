/*
 * Builds drop shadows and outlines by duplicating a graphic's quads, shifting and tinting the
 * copies and putting them ahead of the originals in the list. Shadow passes one offset and the
 * outline four to the same helper. The setters mark the graphic's vertices dirty after storing a
 * value, while loading fields only stores.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// The list grows from n quads to n * (offsets + 1): 2 quads with 4 offsets become 10. Copies are
// grouped by offset, in the order of the offsets.
void PrependShifted(std::vector<UiQuad>& quads, const std::vector<Vector2>& offsets, const Color& color,
                    bool useGraphicAlpha) {
    const size_t count = quads.size();
    std::vector<UiQuad> out;
    out.reserve(count * (offsets.size() + 1));
    for (const Vector2& offset : offsets) {
        for (size_t i = 0; i < count; ++i) {
            UiQuad copy = quads[i];
            for (Vector2& corner : copy.corners)
                corner += offset;
            // Replaces the quad's own colour; its alpha survives only as a factor, so 0.5 on a
            // quad at 0.5 gives 0.25.
            copy.color =
                Color{color.r, color.g, color.b, useGraphicAlpha ? color.a * quads[i].color.a : color.a};
            out.push_back(std::move(copy));
        }
    }
    // The originals may be moved out only now, because each offset above copies from them again.
    for (UiQuad& quad : quads)
        out.push_back(std::move(quad));
    quads = std::move(out);
}

}  // namespace

void BaseMeshEffect::MarkGraphicDirty() {
    if (GameObject* owner = GetGameObject()) {
        if (Graphic* graphic = owner->GetComponent<Graphic>()) graphic->SetVerticesDirty();
    }
}

void Shadow::SetEffectColor(const Color& color) {
    effectColor_ = color;
    MarkGraphicDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
    effectDistance_ = distance;
    MarkGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool value) {
    useGraphicAlpha_ = value;
    MarkGraphicDirty();
}

void Shadow::ModifyMesh(std::vector<UiQuad>& quads) {
    PrependShifted(quads, {effectDistance_}, effectColor_, useGraphicAlpha_);
}

void Outline::ModifyMesh(std::vector<UiQuad>& quads) {
    AppendOutline(quads, EffectColor(), EffectDistance(), UseGraphicAlpha());
}

void AppendOutline(std::vector<UiQuad>& quads, const Color& color, const Vector2& distance,
                   bool useGraphicAlpha) {
    const float x = distance.x;
    const float y = distance.y;
    PrependShifted(quads, {{x, y}, {x, -y}, {-x, y}, {-x, -y}}, color, useGraphicAlpha);
}

void Shadow::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "effectColor", effectColor_, context);
    ReadField(fields, "effectDistance", effectDistance_, context);
    ReadField(fields, "useGraphicAlpha", useGraphicAlpha_, context);
}

}  // namespace engine
