#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"

namespace engine {

class Camera;

// A sprite drawn in the world (HP bars, markers, flat units): `size` world units wide and high around
// the sprite's pivot, tinted by `color`. Flat, it lies in the object's x-y plane and turns, tilts and
// scales with the object; as a billboard it stays square to the camera at the object's position (the
// object's scale still applies). The frame's world pass draws every enabled one through the main camera.
// A dissolving sprite draws a picture derived from its texture at the dissolve's step (DerivedTextures).
class SpriteRenderer : public Script {
    LANEKEEP_COMPONENT(SpriteRenderer)

public:
    // Turns a sprite name from a scene or prefab file into the sprite (the content module installs it).
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
    static void SetSpriteResolver(SpriteResolver resolver);
    // Turns a material name from a prefab file ("material": "unit_dissolve") into the shared material it
    // draws with (the content module installs it).
    using MaterialResolver = std::function<std::shared_ptr<Material>(const std::string& name)>;
    static void SetMaterialResolver(MaterialResolver resolver);

    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    // Every renderer alive, enabled or not, in the order they were made.
    static const std::vector<SpriteRenderer*>& All();

    // The sprite; a name given by SetSpriteName is resolved on first use (and again after the resolver
    // changes). Null when there is none.
    std::shared_ptr<Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Width and height in world units (before the object's scale).
    const Vector2& Size() const { return size_; }
    void SetSize(const Vector2& size) { size_ = size; }
    // Lower orders draw first; within one order the farther sprite draws first.
    int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
    bool Billboard() const { return billboard_; }
    void SetBillboard(bool billboard) { billboard_ = billboard; }
    // The materials it draws with. The first one's "_Die_off" (above 0) dissolves the sprite along a
    // noise, its edge glowing in "_EdgeColor" (DissolveTexture).
    RendererMaterials& Materials() { return materials_; }
    const RendererMaterials& Materials() const { return materials_; }

    // The four corners in world space: bottom-left, top-left, top-right, bottom-right of the sprite.
    // A billboard faces `camera`.
    std::vector<Vector3> WorldCorners(const Camera& camera) const;
    // The screen quad this renderer draws for `camera`, or nothing when it draws nothing: no sprite,
    // fully transparent, on a layer the camera does not see, reaching behind the near plane, beyond the
    // far plane or off the screen.
    std::optional<DrawQuad> QuadFor(const Camera& camera) const;

    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    mutable std::shared_ptr<Sprite> sprite_;
    std::string spriteName_;
    mutable int32_t resolvedWith_ = -1;  // the resolver generation the name was last looked up with
    Color color_ = Color::White();
    Vector2 size_ = {1.0f, 1.0f};
    int32_t sortingOrder_ = 0;
    bool billboard_ = false;
    RendererMaterials materials_;
};

// A camera's sprites: every enabled sprite renderer on an active object whose layer the camera sees, by
// sorting order and then far to near, in the colour of the lights that reach its layer (Light).
void DrawWorldSprites(DrawList& list, const Camera& camera);
// The same through the main camera; nothing without one.
void DrawWorldSprites(DrawList& list);

}  // namespace engine
