/*
 * Blurs a frame on request through hooks that OnEnable registers with ImageEffects. The process
 * hook leads through RenderInPlace to OnRenderImage, which serves the request and clears it; the
 * result may be kept in heldPicture_, which the held hook hands out. The three blur settings
 * travel through static members: Start publishes this instance's values and Update copies the
 * shared ones back into each instance. Start also looks up CurShader, and a request rendered while
 * that is null is dropped.
 */
#include "framework/RapidBlurEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/JsonFields.h"

using namespace engine;

namespace {

// Registers only when the name is free, so a shader already registered under it stays in place.
void EnsureDefaultShader() {
    if (ImageEffects::FindShader(RapidBlurEffect::kDefaultShaderName) == nullptr)
        ImageEffects::RegisterShader(RapidBlurEffect::kDefaultShaderName,
                                     ImageEffects::SeparableBlurShader());
}

}  // namespace

RapidBlurEffect::RapidBlurEffect() {
    EnsureDefaultShader();
}

// effectId_ stays 0 in the copy: the registration belongs to the source, and a shared id would let
// the copy's OnDisable remove the source's hooks.
RapidBlurEffect::RapidBlurEffect(const RapidBlurEffect& other)
    : Monsigle<RapidBlurEffect>(other),
      ShaderName(other.ShaderName),
      CurShader(other.CurShader),
      DownSampleNum(other.DownSampleNum),
      BlurSpreadSize(other.BlurSpreadSize),
      BlurIterations(other.BlurIterations),
      isRenderChange(other.isRenderChange),
      keepBlurredPicture(other.keepBlurredPicture),
      blurBehind_(other.blurBehind_) {}

void RapidBlurEffect::RenderChange() {
    isRenderChange = true;
}

std::shared_ptr<Material> RapidBlurEffect::material() {
    if (CurMaterial == nullptr && CurShader != nullptr)
        CurMaterial = std::make_shared<Material>("RapidBlurEffect", ShaderName);
    return CurMaterial;
}

// The instance that starts last decides the settings for all of them, since the shared values are
// overwritten here.
void RapidBlurEffect::Start() {
    ChangeValue = DownSampleNum;
    ChangeValue2 = BlurSpreadSize;
    ChangeValue3 = BlurIterations;
    CurShader = ImageEffects::FindShader(ShaderName);
    if (CurShader == nullptr)
        Log::Warning("RapidBlurEffect: no shader named \"" + ShaderName + "\"; blur requests are dropped");
    if (!ImageEffects::SupportsImageEffects()) SetEnabled(false);
}

// A value written straight to DownSampleNum lasts only until the next Update; a lasting change has
// to go through ChangeValue, and likewise for the other two.
void RapidBlurEffect::Update() {
    DownSampleNum = ChangeValue;
    BlurSpreadSize = ChangeValue2;
    BlurIterations = ChangeValue3;
}

void RapidBlurEffect::OnEnable() {
    // The hooks capture a Ref and test it on each call, so one that runs after the component is
    // gone does nothing.
    const Ref<RapidBlurEffect> self(this);
    ImageEffects::Hooks hooks;
    hooks.process = [self](Texture2D& image) {
        if (RapidBlurEffect* effect = self.Get()) effect->RenderInPlace(image);
    };
    hooks.boundary = [self]() -> GameObject* { return self ? self->blurBehind_.Get() : nullptr; };
    // Idle (no request, no kept picture) the frame draws as if there were no blur at all.
    hooks.work = [self] {
        const RapidBlurEffect* effect = self.Get();
        if (effect == nullptr) return EffectWork::None;
        if (effect->isRenderChange) return EffectWork::Process;
        return effect->heldPicture_ != nullptr ? EffectWork::Hold : EffectWork::None;
    };
    hooks.held = [self]() -> std::shared_ptr<const Texture2D> { return self ? self->heldPicture_ : nullptr; };
    effectId_ = ImageEffects::Add(std::move(hooks));
}

// isRenderChange is not cleared, so a request still pending here is served after the next
// OnEnable.
void RapidBlurEffect::OnDisable() {
    ImageEffects::Remove(effectId_);
    effectId_ = 0;
    CurMaterial.reset();
    heldPicture_.reset();
}

void RapidBlurEffect::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "ShaderName", ShaderName, context);
    ReadField(fields, "DownSampleNum", DownSampleNum, context);
    ReadField(fields, "BlurSpreadSize", BlurSpreadSize, context);
    ReadField(fields, "BlurIterations", BlurIterations, context);
    ReadField(fields, "keepBlurredPicture", keepBlurredPicture, context);
}

bool RapidBlurEffect::OnRenderImage(const Texture2D& source, Texture2D& destination) {
    if (!isRenderChange) {
        ImageEffects::Blit(source, destination);
        return true;
    }
    // The request is cleared here too; otherwise the work hook would go on reporting Process.
    if (CurShader == nullptr) {
        isRenderChange = false;
        return false;
    }
    const std::shared_ptr<Material> blur = material();
    // The clamp keeps the shift inside a 32-bit int. With DownSampleNum 2, f is 0.25, so a
    // BlurSpreadSize of 4 gives an offset of 1.
    const float f = 1.0f / static_cast<float>(1 << std::clamp(DownSampleNum, 0, 30));
    blur->SetFloat("_DownSampleValue", BlurSpreadSize * f);
    const int32_t w = ImageEffects::ReducedSize(source.Width(), DownSampleNum);
    const int32_t h = ImageEffects::ReducedSize(source.Height(), DownSampleNum);
    auto reduced = std::make_unique<Texture2D>("RapidBlurEffect R", w, h);
    (*CurShader)(source, *reduced, 0, *blur);
    // Each round raises the offset by one: starting from 1, three rounds use 1, 2 and 3. With
    // BlurIterations 0 only pass 0 and the final Blit shape the picture.
    for (int32_t i = 0; i < BlurIterations; ++i) {
        blur->SetFloat("_DownSampleValue", BlurSpreadSize * f + static_cast<float>(i));
        Texture2D across("RapidBlurEffect T", w, h);
        (*CurShader)(*reduced, across, 1, *blur);
        reduced = std::make_unique<Texture2D>("RapidBlurEffect R", w, h);
        (*CurShader)(across, *reduced, 2, *blur);
    }
    ImageEffects::Blit(*reduced, destination);
    isRenderChange = false;
    return true;
}

void RapidBlurEffect::RenderInPlace(Texture2D& image) {
    if (!isRenderChange) return;
    // The frame is copied first because OnRenderImage reads its source while writing image. When
    // it returns false, image still holds the frame as drawn and an earlier held picture stays.
    Texture2D source("RapidBlurEffect S", image.Width(), image.Height());
    source.Pixels() = image.Pixels();
    if (!OnRenderImage(source, image)) return;
    if (keepBlurredPicture) {
        auto held = std::make_shared<Texture2D>("RapidBlurEffect held", image.Width(), image.Height());
        held->Pixels() = image.Pixels();
        heldPicture_ = std::move(held);
    }
}
