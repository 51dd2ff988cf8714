#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"

namespace engine {

// A quad over the camera's whole view whose material changes the world drawn behind it, as a
// full-screen quad with a shader would; the canvases draw over it unchanged. Its material's shader
// names an image shader (ImageEffects::FindShader); the built-in one is the grey screen, kGreyShader
// ("_LuminosityAmount" greys, "_Darken" darkens: ImageEffects::GreyShader).
//
// Needs:   the same picture in the window and in headless screenshots, and no cost while the quad is
//          hidden or at rest.
// How:     while enabled on an active object it installs an image effect without a boundary, which
//          works on the world alone. Its work in a frame: none while the material is at rest (grey 0,
//          darken 1) or names no shader; Process when the material's values differ from those of the
//          picture it holds (the world is drawn into an image at half the frame's size, read back on a
//          GPU, and changed in software); else Hold that picture. A fade thus processes one frame per change,
//          and a finished one costs one full-screen quad, while the world behind holds still as it does
//          behind a blurred pop-up. Hiding the quad drops the picture.
class BackdropQuad : public Script {
    LANEKEEP_COMPONENT(BackdropQuad)

public:
    static constexpr std::string_view kGreyShader = "Grey";
    // The world behind is greyed at half the frame's size each way: a quarter of the pixels to draw,
    // read back, grey and upload while a fade runs, for a picture that is dimmed anyway.
    static constexpr int32_t kDownSample = 1;

    BackdropQuad();
    // A copy has the same materials (its own copies of them) and holds no picture.
    BackdropQuad(const BackdropQuad& other);

    // The first material is the one it draws with.
    RendererMaterials& Materials() { return materials_; }
    const RendererMaterials& Materials() const { return materials_; }
    // A picture made with the material's current values stands in for the world.
    bool HoldsPicture() const { return held_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    // "material": the material in its JSON form (Material::FromJson).
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    EffectWork Work();
    void Process(Texture2D& image);

    RendererMaterials materials_;
    std::shared_ptr<const Texture2D> held_;
    // What the held picture was made with.
    std::string heldShader_;
    std::map<std::string, float, std::less<>> heldFloats_;
    int32_t effectId_ = 0;
    bool warnedShader_ = false;
};

}  // namespace engine
