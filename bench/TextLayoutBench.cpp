// What laying out one paragraph of mixed Chinese and Latin text costs: with every glyph already in
// the cache (a text that relays out after a resize) and with an empty cache (the first time a panel
// shows a text), plus a best-fit box, which lays the paragraph out at each size it tries. Then the texts
// of a shop panel, with counters for the textures their glyphs draw from and the draw calls a renderer
// that batches quads of one texture makes for them, beside what one texture per glyph cost.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace {

// About 200 code points, the length of a long help or reward text.
const std::string kParagraph =
    "合成两个相同的塔可以得到更强的塔。Merge two towers of the same kind to build a stronger one, "
    "then <color=#FFD700>hold the lane</color> until the last wave. 每一波敌人都会变得更强，"
    "记得升级<b>金币</b>产出 <quad name=coin size=28/> and use skills wisely. "
    "Good luck, 守卫者！";

engine::TextSettings ParagraphBox() {
    engine::TextSettings settings;
    settings.fontSize = 28;
    settings.extents = {600.0f, 400.0f};
    settings.alignment = engine::TextAnchor::MiddleCenter;
    return settings;
}

void ClearGlyphCaches(const engine::FontFace& face) {
    for (const auto& font : face.Fonts())
        font->ClearCache();
}

void BM_LayoutParagraphWarmCache(benchmark::State& state) {
    const engine::FontFace& face = engine::FontLibrary::Default();
    const engine::TextSettings settings = ParagraphBox();
    engine::LayoutText(kParagraph, settings, face);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LayoutText(kParagraph, settings, face));
    state.counters["codePoints"] = static_cast<double>(engine::CodePointCount(kParagraph));
}
BENCHMARK(BM_LayoutParagraphWarmCache);

void BM_LayoutParagraphColdCache(benchmark::State& state) {
    const engine::FontFace& face = engine::FontLibrary::Default();
    const engine::TextSettings settings = ParagraphBox();
    for (auto _ : state) {
        state.PauseTiming();
        ClearGlyphCaches(face);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::LayoutText(kParagraph, settings, face));
    }
}
BENCHMARK(BM_LayoutParagraphColdCache);

void BM_LayoutParagraphBestFitWarmCache(benchmark::State& state) {
    const engine::FontFace& face = engine::FontLibrary::Default();
    engine::TextSettings settings = ParagraphBox();
    settings.bestFit = true;
    settings.extents = {400.0f, 200.0f};
    const int used = engine::LayoutText(kParagraph, settings, face).fontSizeUsed;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LayoutText(kParagraph, settings, face));
    state.counters["fontSizeUsed"] = used;
}
BENCHMARK(BM_LayoutParagraphBestFitWarmCache);

// The texts of a shop panel in the sizes and styles the game's panels use, in draw order.
struct PanelText {
    const char* text;
    int size;
    bool bold;
    float width;
};
const PanelText kPanelTexts[] = {
    {"商店 Shop", 44, true, 600.0f},
    {"合成两个相同的塔可以得到更强的塔。Merge two towers of the same kind to build a stronger one.", 28,
     false, 600.0f},
    {"金币 Coins", 32, false, 300.0f},
    {"12,450", 30, false, 200.0f},
    {"钻石 Gems", 32, false, 300.0f},
    {"380", 30, false, 200.0f},
    {"购买 Buy", 36, true, 240.0f},
    {"1,250", 30, false, 200.0f},
    {"升级 Upgrade", 36, true, 240.0f},
    {"Lv.12 → Lv.13", 30, false, 200.0f},
    {"免费 Free x3", 36, true, 240.0f},
    {"每日刷新 Refreshes daily at 05:00", 28, false, 600.0f},
    {"Shop", 32, false, 160.0f},
    {"Home", 32, false, 160.0f},
    {"Upgrade", 32, false, 160.0f},
};

std::vector<engine::TextLayoutResult> LayoutPanel(const engine::FontFace& face) {
    std::vector<engine::TextLayoutResult> layouts;
    for (const PanelText& text : kPanelTexts) {
        engine::TextSettings settings;
        settings.fontSize = text.size;
        settings.bold = text.bold;
        settings.extents = {text.width, 0.0f};
        layouts.push_back(engine::LayoutText(text.text, settings, face));
    }
    return layouts;
}

void BM_LayoutPanelTexts(benchmark::State& state) {
    const engine::FontFace& face = engine::FontLibrary::Default();
    ClearGlyphCaches(face);
    const std::vector<engine::TextLayoutResult> layouts = LayoutPanel(face);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutPanel(face));

    // A glyph bitmap is known by its page's name and its place there (a grown page keeps its name).
    using Bitmap = std::tuple<std::string, int, int>;
    std::set<const engine::Texture2D*> pages;
    std::set<Bitmap> bitmaps;
    size_t quads = 0;
    size_t pageBatches = 0;
    size_t bitmapBatches = 0;
    const engine::Texture2D* lastPage = nullptr;
    Bitmap lastBitmap;
    for (const engine::TextLayoutResult& layout : layouts)
        for (const engine::PlacedGlyph& glyph : layout.glyphs) {
            const Bitmap bitmap{glyph.page->Name(), glyph.pageRect.x, glyph.pageRect.y};
            ++quads;
            pages.insert(glyph.page.get());
            bitmaps.insert(bitmap);
            if (glyph.page.get() != lastPage) ++pageBatches;
            if (quads == 1 || bitmap != lastBitmap) ++bitmapBatches;
            lastPage = glyph.page.get();
            lastBitmap = bitmap;
        }
    state.counters["glyphQuads"] = static_cast<double>(quads);
    state.counters["texturesPerGlyph"] = static_cast<double>(bitmaps.size());
    state.counters["drawCallsPerGlyph"] = static_cast<double>(bitmapBatches);
    state.counters["texturesAtlas"] = static_cast<double>(pages.size());
    state.counters["drawCallsAtlas"] = static_cast<double>(pageBatches);
}
BENCHMARK(BM_LayoutPanelTexts);

}  // namespace
