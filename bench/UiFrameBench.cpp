// One UI frame of a panel with 500 widgets (images with labels, every third one a button): the layout
// step, a pointer raycast and the draw list the canvases give, beside the software rasterization of that
// draw list at half size (what a screenshot or the offscreen window costs on top). The same frame while
// a widget moves shows what a frame costs when the canvas traversal has to be built again.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kWidgets = 500;

RectTransform* MakeRect(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A full-screen canvas with a panel whose grid holds the widgets: 20 columns of 48 x 70 cells.
struct UiScene {
    UiScene() {
        World::Current().Scenes().CreateScene("Bench");
        RectTransform* root = MakeRect("Canvas", nullptr);
        root->GetGameObject()->AddComponent<Canvas>();
        root->GetGameObject()->AddComponent<CanvasScaler>();

        ShapeSpec panelShape;
        panelShape.shape = "roundrect";
        panelShape.width = 96;
        panelShape.height = 96;
        panelShape.fill = Color{0.16f, 0.2f, 0.3f, 1.0f};
        panelShape.outline = Color{0.9f, 0.8f, 0.4f, 1.0f};
        panelShape.outlineWidth = 4;
        panelShape.border = {24, 24, 24, 24};
        ShapeSpec iconShape;
        iconShape.shape = "circle";
        iconShape.fill = Color{0.95f, 0.75f, 0.2f, 1.0f};
        iconShape.outline = Color{0.5f, 0.3f, 0.1f, 1.0f};
        iconShape.outlineWidth = 3;
        const std::shared_ptr<Sprite> panelSprite = MakeShapeSprite(panelShape);
        const std::shared_ptr<Sprite> iconSprite = MakeShapeSprite(iconShape);

        panel = MakeRect("Panel", root);
        panel->SetLayout({0, 0}, {1, 1}, Vector2::Zero(), {-40, -40});
        auto* background = panel->GetGameObject()->AddComponent<Image>();
        background->SetSprite(panelSprite);
        background->SetType(Image::Type::Sliced);
        auto* grid = panel->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid->SetPadding({20, 20, 20, 20});
        grid->SetCellSize({48, 70});
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(20);

        for (int i = 0; i < kWidgets; ++i) {
            RectTransform* cell = MakeRect("Widget" + std::to_string(i), panel);
            auto* icon = cell->GetGameObject()->AddComponent<Image>();
            icon->SetSprite(iconSprite);
            icon->SetPreserveAspect(true);
            if (i % 3 == 0) cell->GetGameObject()->AddComponent<Button>();
            RectTransform* label = MakeRect("Label", cell);
            label->SetLayout({0, 0}, {1, 0}, {0, 10}, {0, 20});
            auto* text = label->GetGameObject()->AddComponent<Text>();
            text->SetText(std::to_string(i * 37 % 1000));
            text->SetFontSize(16);
            text->SetAlignment(TextAnchor::MiddleCenter);
            text->SetRaycastTarget(false);
            if (i == 0) firstLabel = text;
            if (i == kWidgets / 2) movingLabel = label;
        }
        World::Current().Step();
    }

    RectTransform* panel = nullptr;
    Text* firstLabel = nullptr;
    RectTransform* movingLabel = nullptr;
    EventSystem events;
};

UiScene& Scene() {
    static UiScene scene;
    return scene;
}

void BM_UiFrame(benchmark::State& state) {
    UiScene& scene = Scene();
    int64_t frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        // A label that changes each frame makes its quads again, as a live counter does.
        scene.firstLabel->SetText(std::to_string(frame++));
        Canvas::UpdateCanvases();
        benchmark::DoNotOptimize(scene.events.RaycastAll({540, 960}));
        const DrawList& list = FrameRenderer::FrameDrawList();
        quads = list.Size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

void BM_UiFrameWhileAWidgetMoves(benchmark::State& state) {
    UiScene& scene = Scene();
    int64_t frame = 0;
    size_t quads = 0;
    for (auto _ : state) {
        scene.firstLabel->SetText(std::to_string(frame));
        // A label that bobs up and down, as a tween would move it.
        scene.movingLabel->SetAnchoredPosition({0.0f, 10.0f + static_cast<float>(frame++ % 8)});
        Canvas::UpdateCanvases();
        benchmark::DoNotOptimize(scene.events.RaycastAll({540, 960}));
        const DrawList& list = FrameRenderer::FrameDrawList();
        quads = list.Size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_UiFrameWhileAWidgetMoves)->Unit(benchmark::kMillisecond);

void BM_RasterizeUiFrameAtHalfSize(benchmark::State& state) {
    Scene();
    const DrawList& list = FrameRenderer::FrameDrawList();
    Texture2D target("frame", 540, 960);
    for (auto _ : state) {
        Rasterize(list, target, 0.5f, Color::Black());
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.counters["quads"] = static_cast<double>(list.Size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.Size()));
}
BENCHMARK(BM_RasterizeUiFrameAtHalfSize)->Unit(benchmark::kMillisecond);

}  // namespace
