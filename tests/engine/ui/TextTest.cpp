#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiTestObjects.h"
#include "engine/ui/ContentSizeFitter.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class TextTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        canvas_ = uitest::MakeCanvas();
        rect_ = uitest::MakeBox("Label", canvas_->GetTransform(), {540, 960}, {400, 100});
        text_ = rect_->GetGameObject()->AddComponent<Text>();
        text_->SetFontSize(32);
    }

    Canvas* canvas_ = nullptr;
    RectTransform* rect_ = nullptr;
    Text* text_ = nullptr;
};

}  // namespace

TEST_F(TextTest, DrawsOneTintedQuadPerVisibleGlyph) {
    text_->SetText("Hi there");
    text_->SetColor(Color::Red());
    const std::vector<UiQuad>& mesh = text_->Mesh();
    ASSERT_EQ(mesh.size(), 7u) << "no quad for the space";
    for (const UiQuad& quad : mesh) {
        EXPECT_NE(quad.texture, nullptr);
        EXPECT_EQ(quad.color, Color::Red());
        EXPECT_GE(quad.corners[0].x, -200.0f);
        EXPECT_LE(quad.corners[2].y, 50.0f);
    }
    text_->SetText("Hi <color=#00FF00>there</color>");
    text_->SetColor(Color::Blue());
    EXPECT_EQ(text_->Mesh().front().color, Color::Blue());
    EXPECT_EQ(text_->Mesh().back().color, Color::Green()) << "rich-text colours stay";
    text_->SetText("Hi there");
    text_->SetColor(Color::Red());
    text_->SetOutline(Color::Black(), {2, 2});
    EXPECT_EQ(text_->Mesh().size(), 35u);
    EXPECT_EQ(text_->Mesh().front().color, Color::Black()) << "the outline is drawn first, behind the glyphs";
    EXPECT_EQ(text_->Mesh().back().color, Color::Red());
}

TEST_F(TextTest, PrefersItsUnwrappedWidthAndItsWrappedHeight) {
    text_->SetText("word");
    const float oneWord = text_->PreferredWidth();
    const float oneLine = text_->PreferredHeight();
    EXPECT_GT(oneWord, 0.0f);
    text_->SetText("word word word word word word word word word word word word word word word word");
    EXPECT_GT(text_->PreferredWidth(), 400.0f);
    EXPECT_GT(text_->PreferredHeight(), 2.0f * oneLine) << "wrapped to the 400 px rect";
    text_->SetHorizontalOverflow(HorizontalWrap::Overflow);
    EXPECT_FLOAT_EQ(text_->PreferredHeight(), oneLine);
}

TEST_F(TextTest, AFitterFollowsTheTextInTheNextLayoutPass) {
    auto* fitter = rect_->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text_->SetHorizontalOverflow(HorizontalWrap::Overflow);
    text_->SetText("short");
    RunFrames(1);
    const float shortWidth = rect_->GetRect().width;
    EXPECT_FLOAT_EQ(shortWidth, text_->PreferredWidth());
    text_->SetText("a much longer label");
    RunFrames(1);
    EXPECT_GT(rect_->GetRect().width, shortWidth);
}

TEST_F(TextTest, ReadsItsFieldsFromFiles) {
    Text loaded;
    loaded.LoadFields(nlohmann::json::parse(R"({"text": "Go", "fontSize": 40, "alignment": "MiddleCenter",
                                                "color": "#FF0000", "outlineColor": [0, 0, 0, 1],
                                                "outlineDistance": [1, -1], "lineSpacing": "wide"})"),
                      {"hud.json", "Hud/Label"});
    EXPECT_EQ(loaded.GetText(), "Go");
    EXPECT_EQ(loaded.FontSize(), 40);
    EXPECT_EQ(loaded.Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(loaded.GetColor(), Color::Red());
    EXPECT_TRUE(loaded.HasOutline());
    EXPECT_FLOAT_EQ(loaded.LineSpacing(), 1.0f);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "hud.json: Hud/Label: 'lineSpacing'"));
}
