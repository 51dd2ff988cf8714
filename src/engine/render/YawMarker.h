#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Script.h"

namespace engine {

class Camera;

// A pointer on the ground at its object's feet along the object's forward (its yaw): a flat model that
// always faces the camera shows which way it is turned by it. A shaft from the object's position to
// `length` ahead, with a diamond at its tip, in `color`, lying flat on the object's ground plane.
class YawMarker : public Script {
    LANEKEEP_COMPONENT(YawMarker)

public:
    YawMarker();
    YawMarker(const YawMarker& other);
    ~YawMarker() override;

    // Every marker alive, in the order they were made.
    static const std::vector<YawMarker*>& All();

    float Length() const { return length_; }
    float Width() const { return width_; }
    const Color& GetColor() const { return color_; }

    // The marker's quads as `camera` sees them (nothing when it does not see the layer, or a corner
    // lies behind the camera), appended to `list`.
    void AppendQuads(DrawList& list, const Camera& camera) const;

    // "color", "length" and "width" (world units, above 0).
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    Color color_ = Color{1.0f, 0.85f, 0.2f, 1.0f};
    float length_ = 1.0f;
    float width_ = 0.15f;
};

// Every enabled marker that `camera` sees: a camera pass drawn before the sprites.
void DrawYawMarkers(DrawList& list, const Camera& camera);

}  // namespace engine
