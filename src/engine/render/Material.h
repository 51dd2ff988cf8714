#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

// Named shader values for drawing: floats ("_Die_off", "_LuminosityAmount", "_Darken"), colours
// ("_Color") and the main texture's offset and scale (a scrolling image). A material from content is
// shared by every renderer that uses it; a renderer that changes its values works on its own copy
// (Instantiate, or RendererMaterials::Get), so one unit's dissolve never shows on another.
//
// JSON form (asset type "material"):
//   {"shader": "Dissolve", "texture": "unit_atlas", "textureOffset": [0, 0], "textureScale": [1, 1],
//    "floats": {"_Die_off": 0}, "colors": {"_Color": "#FFFFFFFF", "_EdgeColor": [1, 0.5, 0, 1]}}
class Material final : public Asset {
public:
    explicit Material(std::string name, std::string shader = "Default");

    // Reads the JSON form; members of the wrong shape are logged with the file and left at their
    // defaults. Null only when the document is not an object.
    static std::shared_ptr<Material> FromJson(std::string name, const nlohmann::json& doc,
                                              const std::string& file);
    // Reads a material file below the content root; null (logged) when missing or unusable.
    static std::shared_ptr<Material> Load(std::string name, const std::string& contentPath);
    nlohmann::json ToJson() const;

    // A copy with the same values, named "<name> (Instance)", that changes independently.
    std::shared_ptr<Material> Instantiate() const;
    bool IsInstance() const { return isInstance_; }

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);

    // A float or colour of that name is set.
    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 when the material has no such float.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    // Clear (0, 0, 0, 0) when the material has no such colour.
    Color GetColor(std::string_view name) const;
    // The main colour, "_Color"; white when unset.
    Color MainColor() const;
    void SetMainColor(const Color& value) { SetColor(kMainColor, value); }

    // The main texture by asset name, its offset (in texture sizes: 1 scrolls it all the way) and scale.
    const std::string& TextureName() const { return textureName_; }
    void SetTextureName(std::string name);
    Vector2 TextureOffset() const { return textureOffset_; }
    void SetTextureOffset(const Vector2& offset);
    Vector2 TextureScale() const { return textureScale_; }
    void SetTextureScale(const Vector2& scale);

    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    // Grows with every change, so a renderer can tell that what it drew is stale.
    uint64_t Version() const { return version_; }

    static constexpr std::string_view kMainColor = "_Color";

private:
    std::string shader_;
    std::string textureName_;
    Vector2 textureOffset_{0.0f, 0.0f};
    Vector2 textureScale_{1.0f, 1.0f};
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    uint64_t version_ = 0;
    bool isInstance_ = false;
};

// The materials of one renderer: the shared ones it was given and, once something asks to change one
// (Get), its own copy of it. Copying a renderer copies its own copies too, so the two stay apart.
class RendererMaterials {
public:
    RendererMaterials() = default;
    RendererMaterials(const RendererMaterials& other);
    RendererMaterials& operator=(const RendererMaterials& other);
    RendererMaterials(RendererMaterials&&) = default;
    RendererMaterials& operator=(RendererMaterials&&) = default;

    size_t Count() const { return slots_.size(); }
    // Sets the shared material of a slot (growing the list as needed) and drops that slot's own copy.
    void SetShared(std::shared_ptr<Material> material, size_t index = 0);
    void SetSharedAll(std::vector<std::shared_ptr<Material>> materials);
    // The shared material (null when the slot is empty or out of range).
    const std::shared_ptr<Material>& Shared(size_t index = 0) const;
    // This renderer's own copy, made from the shared one on first use; null for an empty slot.
    Material* Get(size_t index = 0);
    // The same own copy as a shared handle, for whoever changes it over time (a dissolve routine) and
    // must keep it while it runs; null for an empty slot.
    std::shared_ptr<Material> Instance(size_t index = 0);
    // What to draw with: the own copy when there is one, else the shared material.
    const Material* ForDrawing(size_t index = 0) const;
    bool HasInstance(size_t index = 0) const;

private:
    struct Slot {
        std::shared_ptr<Material> shared;
        std::shared_ptr<Material> instance;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
