#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/Monsigle.h"

// Blurs the picture behind a pop-up: callers switch it on and call RenderChange when a pop-up opens,
// and switch it off when it closes. It reduces the frame by 2^DownSampleNum each way and blurs it in
// BlurIterations rounds of the three-pass blur shader.
//
// What it blurs: the frame as drawn before the object set with SetBlurBehind (the pop-up), or the world
// alone when none is set. A request blurs one rendered frame; with keepBlurredPicture (the default) that
// picture then stays behind the pop-up, unchanged, until the component is switched off or asked again,
// since the frame behind a pop-up is meant to hold still.
class RapidBlurEffect : public Monsigle<RapidBlurEffect> {
    LANEKEEP_COMPONENT(RapidBlurEffect)

public:
    // The software blur shader registered under the default ShaderName.
    static constexpr const char* kDefaultShaderName = "Learning Orvel Shader/Lecture 15/RapidBlurEffect";

    RapidBlurEffect();
    // A copy makes its own material and holds no picture.
    RapidBlurEffect(const RapidBlurEffect& other);

    // The next rendered frame is blurred.
    void RenderChange();
    // The material of the blur shader, made on first use (null without a shader).
    std::shared_ptr<engine::Material> material();

    // One rendered frame: source S into destination D. Returns false when D was not written (no shader).
    bool OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination);

    void SetBlurBehind(engine::GameObject* popUp) { blurBehind_ = engine::Ref<engine::GameObject>(popUp); }
    engine::GameObject* BlurBehind() const { return blurBehind_.Get(); }
    // A blurred picture is kept and drawn behind the pop-up.
    bool HoldsPicture() const { return heldPicture_ != nullptr; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // "ShaderName", "DownSampleNum", "BlurSpreadSize", "BlurIterations", "keepBlurredPicture".
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    std::string ShaderName = kDefaultShaderName;
    const engine::ImageEffects::ImageShader* CurShader = nullptr;
    std::shared_ptr<engine::Material> CurMaterial;
    int32_t DownSampleNum = 8;
    float BlurSpreadSize = 0.0f;
    int32_t BlurIterations = 0;
    bool isRenderChange = false;
    bool keepBlurredPicture = true;

    // The shared copy of the three settings: every instance takes them each frame.
    static inline int32_t ChangeValue = 8;
    static inline float ChangeValue2 = 0.0f;
    static inline int32_t ChangeValue3 = 0;

private:
    void RenderInPlace(engine::Texture2D& image);

    engine::Ref<engine::GameObject> blurBehind_;
    std::shared_ptr<const engine::Texture2D> heldPicture_;
    int32_t effectId_ = 0;
};
