#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"

namespace engine {

struct UiQuad;

// Changes the quads of the graphic on the same object after it made them (drop shadows, outlines).
// Enabling, disabling or changing an effect rebuilds the graphic's quads.
class BaseMeshEffect : public Script {
public:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect& other) = default;

    virtual void ModifyMesh(std::vector<UiQuad>& quads) = 0;

    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }

protected:
    void MarkGraphicDirty();
};

// Draws a copy of the graphic's quads behind it, offset by the distance, in the effect colour (its
// alpha multiplied by each quad's own when `useGraphicAlpha`).
class Shadow : public BaseMeshEffect {
    LANEKEEP_COMPONENT(Shadow)

public:
    Shadow() = default;
    Shadow(const Shadow& other) = default;

    const Color& EffectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color);
    Vector2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(const Vector2& distance);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(std::vector<UiQuad>& quads) override;
    // "effectColor", "effectDistance" [x, y], "useGraphicAlpha", "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

// Four shadows, one towards each diagonal, so the graphic gets an even rim.
class Outline : public Shadow {
    LANEKEEP_COMPONENT(Outline)

public:
    Outline() = default;
    Outline(const Outline& other) = default;

    void ModifyMesh(std::vector<UiQuad>& quads) override;
};

// The shared outline drawing: copies of the quads in `color` at the four diagonal offsets, placed before
// the originals so that they show only around them.
void AppendOutline(std::vector<UiQuad>& quads, const Color& color, const Vector2& distance,
                   bool useGraphicAlpha);

}  // namespace engine
