/*
 * Connects the engine's modules to the game in one call: component types, asset loaders and
 * navigation come first, then the resolver hooks and animated-property binders, then the UI,
 * animation, tween and world-rendering systems. The two resolvers turn reference strings from
 * assets into controllers and sprites. The binders hold no state: each lambda looks up its
 * component on the target at every call.
 */
#include "framework/EngineSetup.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorProperties.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/AssetBundle.h"
#include "engine/nav/NavComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "framework/ABManagerDepend.h"

using namespace engine;

namespace {

std::shared_ptr<AnimatorController> ResolveController(const std::string& reference) {
    // The first colon splits the reference, so "hero:run:fast" asks bundle "hero" for "run:fast".
    const size_t colon = reference.find(':');
    if (colon != std::string::npos) {
        return ABManagerDepend::m_Instance()->GetResource<AnimatorController>(reference.substr(0, colon),
                                                                              reference.substr(colon + 1));
    }
    // A name without a colon is looked up in the bundle being loaded at that moment; with none
    // loading, the result is null.
    if (const AssetBundle* loading = AssetBundle::Loading())
        return loading->Find<AnimatorController>(reference);
    return nullptr;
}

std::shared_ptr<Sprite> ResolveSprite(const std::string& reference) {
    return ABManagerDepend::m_Instance()->ResolveSprite(reference);
}

}  // namespace

void InstallEngineModules() {
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterRenderComponents();
    RegisterNavComponents();
    RegisterAnimAssetLoaders();
    InstallNavigation();

    Image::SetSpriteResolver(ResolveSprite);
    SpriteRenderer::SetSpriteResolver(ResolveSprite);
    Animator::SetControllerResolver(ResolveController);
    // Animated alpha fades a canvas group when the object has one, else the graphic's own colour.
    FloatPropertyBinder alpha;
    alpha.set = [](GameObject* target, std::string_view, float value) {
        if (auto* group = target->GetComponent<CanvasGroup>()) {
            group->SetAlpha(value);
        } else if (auto* graphic = target->GetComponent<Graphic>()) {
            Color c = graphic->GetColor();
            c.a = value;
            graphic->SetColor(c);
        }
    };
    // Searches in the same order as the setter, so a read returns the value the setter wrote; an
    // object with neither component gives no value.
    alpha.get = [](GameObject* target, std::string_view) -> std::optional<float> {
        if (auto* group = target->GetComponent<CanvasGroup>()) return group->Alpha();
        if (auto* graphic = target->GetComponent<Graphic>()) return graphic->GetColor().a;
        return std::nullopt;
    };
    AnimatorProperties::Register("alpha", alpha);
    ColorPropertyBinder color;
    // Replaces the whole colour, alpha included, so on a graphic without a canvas group this
    // binder and "alpha" write the same channel.
    color.set = [](GameObject* target, std::string_view, const Color& value) {
        if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetColor(value);
    };
    color.get = [](GameObject* target, std::string_view) -> std::optional<Color> {
        if (auto* graphic = target->GetComponent<Graphic>()) return graphic->GetColor();
        return std::nullopt;
    };
    AnimatorProperties::Register("color", color);

    InstallUi();
    InstallAnimation();
    InstallTweens();
    InstallWorldRendering();
}
