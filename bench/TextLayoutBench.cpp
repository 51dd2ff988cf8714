// What laying out one paragraph of mixed Chinese and Latin text costs: with every glyph already in
// the cache (a text that relays out after a resize) and with an empty cache (the first time a panel
// shows a text), plus a best-fit box, which lays the paragraph out at each size it tries.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
