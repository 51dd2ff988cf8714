#include "engine/EngineModules.h"

#include <optional>
#include <string_view>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorProperties.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"

namespace engine {

namespace {

// The animator reaches the ui module's alpha and colour through these binders, so that the anim module
// does not depend on the ui module.
void RegisterUiProperties() {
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
    alpha.get = [](GameObject* target, std::string_view) -> std::optional<float> {
        if (auto* group = target->GetComponent<CanvasGroup>()) return group->Alpha();
        if (auto* graphic = target->GetComponent<Graphic>()) return graphic->GetColor().a;
        return std::nullopt;
    };
    AnimatorProperties::Register("alpha", alpha);
    ColorPropertyBinder color;
    color.set = [](GameObject* target, std::string_view, const Color& value) {
        if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetColor(value);
    };
    color.get = [](GameObject* target, std::string_view) -> std::optional<Color> {
        if (auto* graphic = target->GetComponent<Graphic>()) return graphic->GetColor();
        return std::nullopt;
    };
    AnimatorProperties::Register("color", color);
}

}  // namespace

void InstallModules() {
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterRenderComponents();
    RegisterNavComponents();
    RegisterPhysicsComponents();
    RegisterAnimAssetLoaders();
    InstallNavigation();
    // The world's sprites before the particles: both are drawn for each camera in the order installed.
    InstallWorldRendering();
    InstallPhysics();

    Image::SetSpriteResolver(FindInLoadingBundle<Sprite>);
    Image::SetMaterialResolver(FindInLoadingBundle<Material>);
    SpriteRenderer::SetSpriteResolver(FindInLoadingBundle<Sprite>);
    SpriteRenderer::SetMaterialResolver(FindInLoadingBundle<Material>);
    Animator::SetControllerResolver(FindInLoadingBundle<AnimatorController>);
    RegisterUiProperties();

    InstallUi();
    InstallAnimation();
    InstallTweens();
}

}  // namespace engine
