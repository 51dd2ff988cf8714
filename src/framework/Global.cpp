/*
 * Starts the managers, hands each frame on to them and turns world points into canvas points. The
 * two conversions get their objects differently: ShowPos2DUI uses cached lookups that are renewed
 * when needed, while showPosView relies on the references InitInfo stored. Both return the zero
 * vector when a required object is missing, which callers cannot tell from a real position at the
 * origin.
 */
#include "framework/Global.h"

#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameIconArmyManager.h"
#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"

// The other managers come up before the base class's own Init, and the result is true in every
// case.
bool Global::Init(const ParamArray& pParas) {
    InitInfo();
    BaseManager<Global>::Init(pParas);
    return true;
}

// The manager start-up order: the bundle loader first (every later step may load content), the panel
// manager before the battle controller, the icon texts last.
void Global::InitInfo() {
    ABManagerDepend::m_Instance()->Init({});
    ArmyManager::m_Instance()->Init({});
    ABUIManagerDepend::m_Instance()->Init({});
    ModeLogicManager::m_Instance()->Init({});
    GameModeManager::m_Instance()->Init();
    TaskManager::m_Instance()->Init();
    ABManagerDepend::m_Instance()->LoadAssetBundle("chatinfo", true, false);
    // The scene must already contain "Canvas" at this point. Otherwise rectCanvas is not set here,
    // and showPosView has no later lookup to make up for it.
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
        rectCanvas =
            engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(canvas->GetTransform()));
    }
    worldCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    GameIconArmyManager::m_Instance()->Init();
    engine::Log::Info("start-up: managers ready");
}

// The order is fixed: changes ModeLogicManager makes in this frame are in place when the panels
// and the remaining managers run.
void Global::Update(float SecTime, float unscaledDeltaTime) {
    ModeLogicManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    ABUIManagerDepend::m_Instance()->Update(SecTime, unscaledDeltaTime);
    TaskManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    SignInManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
    SkinManager::m_Instance()->Update(SecTime, unscaledDeltaTime);
}

namespace {

// A function-local static is built on the first call, so it cannot be used before its
// construction. The reference lets mCanvasPos fill the cache in place.
engine::Ref<engine::RectTransform>& CanvasCache() {
    static engine::Ref<engine::RectTransform> cache;
    return cache;
}

engine::Ref<engine::Camera>& UiCameraCache() {
    static engine::Ref<engine::Camera> cache;
    return cache;
}

}  // namespace

engine::RectTransform* Global::mCanvasPos() {
    // While no canvas exists, the search by name is repeated on each call and null is returned.
    if (!CanvasCache()) {
        if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
            CanvasCache() = engine::Ref<engine::RectTransform>(
                dynamic_cast<engine::RectTransform*>(canvas->GetTransform()));
        }
    }
    return CanvasCache().Get();
}

engine::Camera* Global::mUiCamera() {
    if (!UiCameraCache()) {
        if (engine::GameObject* camera = engine::GameObject::Find("Canvas/UICamera")) {
            // An object without a Camera component leaves the cache empty, so the next call
            // searches again.
            UiCameraCache() = engine::Ref<engine::Camera>(camera->GetComponent<engine::Camera>());
        }
    }
    return UiCameraCache().Get();
}

engine::Vector2 Global::ShowPos2DUI(const engine::Vector3& Pos3D) {
    engine::Camera* main = engine::Camera::Main();
    engine::RectTransform* canvas = mCanvasPos();
    if (main == nullptr || canvas == nullptr) return engine::Vector2{};
    // Two steps: the main camera gives a screen point, then the UI camera maps that point into the
    // canvas.
    const engine::Vector3 screen = main->WorldToScreenPoint(Pos3D);
    engine::Vector2 local{};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        canvas, engine::Vector2{screen.x, screen.y}, mUiCamera(), local);
    return local;
}

engine::Vector2 Global::showPosView(const engine::Vector3& pos) {
    if (!worldCamera || !rectCanvas) return engine::Vector2{};
    const engine::Vector3 viewport = worldCamera->WorldToViewportPoint(pos);
    const engine::Rect rect = rectCanvas->GetRect();
    // Viewport coordinates run from 0 to 1 across the view, so subtracting 0.5 moves the origin to
    // the centre. On a canvas 1000 wide and 600 high, (0.75, 0.5) becomes (250, 0).
    return engine::Vector2{(viewport.x - 0.5f) * rect.width, (viewport.y - 0.5f) * rect.height};
}
