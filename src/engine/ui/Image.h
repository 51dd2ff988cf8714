#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// A sprite drawn into a rect, tinted by the colour; without a sprite a solid rect of the colour.
// Simple stretches the sprite (optionally keeping its aspect), Sliced keeps the sprite's borders unscaled
// and stretches the middle, Tiled repeats the sprite at its pixel size, Filled shows only part of it
// (fill amount 0..1) along a direction or round a centre. A Simple image with a material draws its sprite
// shifted by the material's main texture offset and repeated by its scale, wrapping round within the
// sprite, so a scrolling texture is a material whose offset changes over time.
class Image : public Graphic, public ILayoutElement {
    LANEKEEP_COMPONENT(Image)

public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
    // corner round which it turns, 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180: the
    // edge whose middle it turns round, 0 bottom, 1 left, 2 top, 3 right. Radial360: where the sweep
    // starts, 0 bottom, 1 right, 2 top, 3 left.

    // Finds sprites by name for prefab files ("sprite": "name"); the bundle loader installs it.
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
    static void SetSpriteResolver(SpriteResolver resolver);
    // Null when there is no resolver or it knows no sprite of that name.
    static std::shared_ptr<Sprite> ResolveSprite(const std::string& name);

    Image() = default;
    Image(const Image& other) = default;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int32_t FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int32_t origin);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills only: the sweep runs clockwise from the origin (else counter-clockwise).
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

    // The material as loaded or set (shared with every image that uses it); null for none.
    const std::shared_ptr<Material>& SharedMaterial() const { return materials_.Shared(); }
    void SetMaterial(std::shared_ptr<Material> material);
    // This image's own material, copied from the shared one (or made plain) on first use; changing it
    // changes this image only.
    Material* GetMaterial();
    // Finds materials by name for prefab files ("material": "name"); the bundle loader installs it.
    using MaterialResolver = std::function<std::shared_ptr<Material>(const std::string& name)>;
    static void SetMaterialResolver(MaterialResolver resolver);

    // Rebuilds the quads when the material's texture offset or scale changed since the last build.
    void Populate(DrawList& list, const DrawContext& context) override;

    // Makes the rect the sprite's pixel size (the anchors meet at anchorMin).
    void SetNativeSize();

    float MinWidth() const override;
    float PreferredWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override;

    // "sprite" (a name, found through the sprite resolver), "imageType" ("Simple", "Sliced", "Tiled",
    // "Filled"; "type" is the component's own name in files), "fillMethod" ("Horizontal", "Vertical",
    // "Radial90", "Radial180", "Radial360"), "fillOrigin", "fillAmount", "fillClockwise", "fillCenter",
    // "preserveAspect", "material" (a name, found through the material resolver), and the graphic's.
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    void OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect) override;

private:
    // The sprite's region of its texture as a uv rect (v of the lower edge, height negative).
    Rect SpriteUv() const;
    Rect AspectFitted(const Rect& rect) const;
    void SimpleMesh(std::vector<UiQuad>& quads, const Rect& rect) const;
    // The Simple mesh with the material's texture offset and scale: one piece per repeat of the sprite.
    void ScrolledMesh(std::vector<UiQuad>& quads, const Rect& rect, const Material& material) const;
    void SlicedMesh(std::vector<UiQuad>& quads, const Rect& rect) const;
    void TiledMesh(std::vector<UiQuad>& quads, const Rect& rect) const;
    void FilledMesh(std::vector<UiQuad>& quads, const Rect& rect);
    // The sprite with everything outside the radial sweep faded out, anti-aliased along the sweep's
    // edges; cached until the fill or the sprite changes.
    std::shared_ptr<const Texture2D> RadialTexture(const Rect& rect);

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int32_t fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    RendererMaterials materials_;
    // The material version the quads were built with.
    uint64_t builtMaterialVersion_ = 0;

    struct RadialKey {
        const Texture2D* texture = nullptr;
        Rect spriteRect;
        FillMethod method = FillMethod::Radial360;
        int32_t origin = 0;
        bool clockwise = true;
        float amount = -1.0f;
        int32_t width = 0;
        int32_t height = 0;
        friend bool operator==(const RadialKey&, const RadialKey&) = default;
    };
    RadialKey radialKey_;
    std::shared_ptr<const Texture2D> radialTexture_;
};

}  // namespace engine
