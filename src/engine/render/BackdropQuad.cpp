/*
 * Changes the picture of the world behind a quad through an image effect that exists only between
 * enabling and disabling. The effect's hooks lead back here: Work picks what a frame needs from
 * the material's current values, and Process runs the material's shader and keeps the result with
 * the values that made it. Work compares against those values, so an unchanged material reuses the
 * picture.
 */
#include "engine/render/BackdropQuad.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

constexpr std::string_view kLuminosityAmount = "_LuminosityAmount";
constexpr std::string_view kDarken = "_Darken";

// Looks the name up first, so later quads leave a shader already registered under it in place.
void EnsureGreyShader() {
    if (ImageEffects::FindShader(BackdropQuad::kGreyShader) == nullptr)
        ImageEffects::RegisterShader(std::string(BackdropQuad::kGreyShader), ImageEffects::GreyShader());
}

}  // namespace

BackdropQuad::BackdropQuad() {
    EnsureGreyShader();
}

// The effect id stays 0, so disabling the copy cannot remove the original's effect.
BackdropQuad::BackdropQuad(const BackdropQuad& other) : Script(other), materials_(other.materials_) {}

void BackdropQuad::OnEnable() {
    // The hooks hold a Ref and test it on each call, as the quad may be gone by then.
    const Ref<BackdropQuad> self(this);
    ImageEffects::Hooks hooks;
    hooks.process = [self](Texture2D& image) {
        if (BackdropQuad* quad = self.Get()) quad->Process(image);
    };
    hooks.work = [self] {
        BackdropQuad* quad = self.Get();
        return quad != nullptr ? quad->Work() : EffectWork::None;
    };
    hooks.held = [self]() -> std::shared_ptr<const Texture2D> { return self ? self->held_ : nullptr; };
    hooks.downSample = kDownSample;
    effectId_ = ImageEffects::Add(std::move(hooks));
}

void BackdropQuad::OnDisable() {
    ImageEffects::Remove(effectId_);
    effectId_ = 0;
    // Without a held picture Work cannot answer Hold, so enabling again starts from a fresh one.
    held_.reset();
}

EffectWork BackdropQuad::Work() {
    const Material* material = materials_.ForDrawing(0);
    if (material == nullptr) return EffectWork::None;
    if (ImageEffects::FindShader(material->Shader()) == nullptr) {
        if (!warnedShader_) {
            warnedShader_ = true;
            Log::Warning("BackdropQuad on '" + Name() + "': no image shader named '" + material->Shader() +
                         "'; the world behind it draws as it is");
        }
        return EffectWork::None;
    }
    if (material->Shader() == kGreyShader && material->GetFloat(kLuminosityAmount) <= 0.0f &&
        material->GetFloat(kDarken) <= 1.0f)
        return EffectWork::None;
    // Any float that differs forces a new picture: a fade from 0.5 to 0.6 processes again, a
    // second frame at 0.6 holds.
    if (held_ != nullptr && material->Shader() == heldShader_ && material->Floats() == heldFloats_)
        return EffectWork::Hold;
    return EffectWork::Process;
}

void BackdropQuad::Process(Texture2D& image) {
    const Material* material = materials_.ForDrawing(0);
    const ImageEffects::ImageShader* shader =
        material != nullptr ? ImageEffects::FindShader(material->Shader()) : nullptr;
    if (shader == nullptr) return;
    // The shader reads one image and writes another; copying the pixels back shows the result in
    // this frame too.
    auto picture = std::make_shared<Texture2D>("BackdropQuad held", image.Width(), image.Height());
    (*shader)(image, *picture, 0, *material);
    image.Pixels() = picture->Pixels();
    held_ = std::move(picture);
    heldShader_ = material->Shader();
    heldFloats_ = material->Floats();
}

void BackdropQuad::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    const auto found = fields.find("material");
    if (found == fields.end()) return;
    std::shared_ptr<Material> material =
        Material::FromJson(GetGameObject() != nullptr ? GetGameObject()->Name() : std::string("material"),
                           *found, context.file + ": " + context.objectPath + ": BackdropQuad.material");
    // A null result leaves the present materials in place.
    if (material) materials_.SetShared(std::move(material));
}

}  // namespace engine
