#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

struct AssetLoadContext;

// The description of a placeholder picture: the game's stand-in art until real images exist.
// SharedShapeSprite tells descriptions apart by every member: a new member joins its key too.
struct ShapeSpec {
    std::string name = "shape";
    // "rect", "roundrect", "circle" (an ellipse when not square), "diamond", "hexagon", "star", "arrow"
    // (pointing right).
    std::string shape = "rect";
    int32_t width = 64;
    int32_t height = 64;
    Color fill = Color::White();
    Color outline = Color::Black();
    // Pixels of outline inside the shape's edge; 0 draws none.
    float outlineWidth = 0.0f;
    // Of "roundrect"; clamped to half the shorter side.
    float cornerRadius = 12.0f;
    // Drawn centred (wrapped to the width) when not empty.
    std::string label;
    Color labelColor = Color::Black();
    int32_t labelSize = 24;
    // Left, bottom, right, top pixels that a sliced image keeps unscaled.
    Vector4 border{};
    Vector2 pivot{0.5f, 0.5f};
};

// Draws the shape into a new texture (anti-aliased edges, straight alpha) and wraps it as a sprite of
// the whole texture, named after the desc.
std::shared_ptr<Sprite> MakeShapeSprite(const ShapeSpec& desc);

// A sprite of the shape whose texture is drawn the first time the description is asked for and shared
// after: a bundle loaded again (a panel preloaded anew) finds its placeholder art ready. Each call gives
// a sprite of its own over the shared texture, whose pixels nobody may change. Content describes a
// bounded set of shapes, so the textures stay for the rest of the run.
std::shared_ptr<Sprite> SharedShapeSprite(const ShapeSpec& desc);

// Reads "name", "shape", "width", "height", "fill" (or "color"), "outline", "outlineWidth",
// "cornerRadius", "label", "labelColor", "labelSize", "border" [l, b, r, t] and "pivot" [x, y]. A
// member of the wrong type, an unknown shape or a size outside 1..4096 is logged with the file and
// keeps its default.
ShapeSpec ShapeSpecFromJson(const nlohmann::json& json, const LoadContext& context);

// The bundle loader of "shape" entries: the entry's own members (over those of a JSON "file", when it
// names one) describe the shape; gives its texture and then its sprite, both named after the entry. The
// texture is shared with every other load of the same description (SharedShapeSprite).
std::vector<std::shared_ptr<Asset>> LoadShapeAsset(const AssetLoadContext& context);

}  // namespace engine
