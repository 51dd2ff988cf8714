/*
 * Connects the UI to the rest of the engine in two steps. RegisterUiComponents fills the
 * registries that map names to component types and asset kinds to loader functions. InstallUi
 * attaches the input and rendering systems to the current world and supplies the function that
 * takes screenshots.
 */
#include "engine/ui/UiComponents.h"

#include <cmath>

#include "engine/content/AssetBundle.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShapeSprite.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// A new UI component needs its header above and a line here. The string is the key, separate from
// the C++ name: a class can be renamed without touching content, while changing the string breaks
// content that uses the old one.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Shadow>("Shadow");
    ComponentRegistry::Register<Outline>("Outline");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Scrollbar>("Scrollbar");
    ComponentRegistry::Register<Mask>("Mask");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    // Asset loaders are plain functions keyed by the asset's kind, in a registry apart from the
    // components.
    AssetLoaders::Register("shape", LoadShapeAsset);
    AssetLoaders::Register("bitmapfont", LoadBitmapFontAsset);
}

void InstallUi() {
    // Static because the world is handed bare addresses: locals would be gone when this function
    // returns, leaving the world with dangling pointers. Calling again creates no second pair; it
    // attaches the same two objects to whichever world is current then.
    static EventSystem eventSystem;
    static FrameRenderer frameRenderer;
    World::Current().Attach(FrameStage::Input, &eventSystem);
    World::Current().Attach(FrameStage::LayoutAndRender, &frameRenderer);
    ScreenCapture::SetProvider([](const std::string& path) {
        // Checked before anything is allocated or rendered, so a build without an encoder fails
        // early with a warning and a false result.
        if (!ImageCodec::CanEncode()) {
            Log::Warning("Screenshot " + path + ": no PNG encoder in this build");
            return false;
        }
        // The size is read when the screenshot is taken, not when the provider is installed, so it
        // follows later changes of the screen size. The frame is drawn afresh into this temporary
        // texture, which lasts only until the file is written, and the encoder's result becomes
        // the provider's.
        Texture2D image("screenshot", Screen::Width(), Screen::Height());
        FrameRenderer::RenderFrame(image, 1.0f);
        return ImageCodec::EncodePng(image, path);
    });
}

}  // namespace engine
