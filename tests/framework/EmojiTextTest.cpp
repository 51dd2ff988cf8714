#include "framework/EmojiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/ui/UiTestObjects.h"
#include "framework/EmojiSpriteManger.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using EmojiText::TagData;
using EmojiText::TagType;

TEST(EmojiTextParse, TurnsEachTagIntoAPlaceholderWhereTheTagWas) {
    struct Case {
        const char* text;
        int32_t size;
        std::string expected;
        int32_t index;
        TagType type;
        float width;
        float height;
    };
    const Case cases[] = {
        {"a<t=1,em1>b", 30, "a<quad name=emoji@1 size=30 width=1 />b", 1, TagType::icon, 51.0f, 51.0f},
        {"<t=1,em5,1>", 20, "<quad name=emoji@0 size=20 width=1 />", 0, TagType::icon, 20.0f, 20.0f},
        {"xy<t=2,3>", 20, "xy<quad name=emoji@2 size=20 width=1.5 />", 2, TagType::emoji, 30.0f, 30.0f},
        {"<t=3,7>!", 24, "<quad name=emoji@0 size=24 width=2 />!", 0, TagType::button, 48.0f, 24.0f},
        {"go <t=4,here,ff0000>", 24, "go <color=#ff0000>here</color>", 3, TagType::hyperlink, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::map<int32_t, TagData> tags;
        EXPECT_EQ(EmojiText::EmojiText::Parse(c.text, c.size, tags), c.expected);
        ASSERT_EQ(tags.size(), 1u);
        const TagData& tag = tags.begin()->second;
        EXPECT_EQ(tags.begin()->first, c.index);
        EXPECT_EQ(tag._startIndex, c.index);
        EXPECT_EQ(tag.Type, c.type);
        EXPECT_FLOAT_EQ(tag.Width, c.width);
        EXPECT_FLOAT_EQ(tag.Height, c.height);
        EXPECT_EQ(tag.Length, static_cast<int32_t>(tag.PopulateText.size()));
    }
}

TEST(EmojiTextParse, IndexesLaterTagsByTheirPlaceInTheOutput) {
    std::map<int32_t, TagData> tags;
    const std::string out = EmojiText::EmojiText::Parse("é<t=1,em1>z<t=1,em2,1>", 10, tags);
    ASSERT_EQ(tags.size(), 2u);
    const int32_t second = 1 + tags.at(1).Length + 1;
    EXPECT_EQ(tags.count(second), 1u);
    EXPECT_EQ(tags.at(second).strName, "em2");
}

TEST(EmojiTextParse, LeavesTextWithoutTagsAndMalformedTagsAsWritten) {
    LogCapture log;
    const char* texts[] = {"plain text", "<t=9,x>", "<t=2,face>", "<t=1,em1,big>", "<t=>", "open <t=1,em1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::map<int32_t, TagData> tags;
        EXPECT_EQ(EmojiText::EmojiText::Parse(text, 20, tags), text);
        EXPECT_TRUE(tags.empty());
    }
    EXPECT_TRUE(log.Has("<t=9,x>"));
}

TEST(EmojiTextTagData, IconsOfScaleOneSitExactlyAtTheirStartPosition) {
    TagData scaleOne = *TagData::Create("1,em1,1", 20);
    EXPECT_EQ(scaleOne.TypeSize(), 20);
    EXPECT_FLOAT_EQ(scaleOne.TypeDeltaSize(), 0.0f);
    scaleOne.SetStartPosition({10.0f, 40.0f, 0.0f});
    EXPECT_FLOAT_EQ(scaleOne.StartPosition.y, 38.0f);

    const TagData standard = *TagData::Create("1,em1", 30);
    EXPECT_EQ(standard.TypeSize(), 51);
    EXPECT_FLOAT_EQ(standard.TypeDeltaSize(), 10.5f);
    const TagData button = *TagData::Create("3,2", 24);
    EXPECT_FLOAT_EQ(button.TypeDeltaSize(), -12.0f);
}

namespace {

class EmojiTextLayout : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Canvas* canvas = uitest::MakeCanvas();
        RectTransform* rect = uitest::MakeBox("Label", canvas->GetTransform(), {540, 960}, {600, 200});
        text_ = rect->GetGameObject()->AddComponent<EmojiText::EmojiText>();
        em1_ = std::make_shared<Sprite>("em1", std::make_shared<Texture2D>("em1", 4, 4), Rect{0, 0, 4, 4});
        em5_ = std::make_shared<Sprite>("em5", std::make_shared<Texture2D>("em5", 4, 4), Rect{0, 0, 4, 4});
        EmojiSpriteManger::m_Instance()->AddSprite("em1", em1_);
        EmojiSpriteManger::m_Instance()->AddSprite("em5", em5_);
    }

    // The mesh quads drawn with `texture`.
    std::vector<UiQuad> QuadsOf(const std::shared_ptr<Texture2D>& texture) {
        std::vector<UiQuad> found;
        for (const UiQuad& quad : text_->Mesh()) {
            if (quad.texture == texture) found.push_back(quad);
        }
        return found;
    }

    EmojiText::EmojiText* text_ = nullptr;
    std::shared_ptr<Sprite> em1_;
    std::shared_ptr<Sprite> em5_;
};

}  // namespace

TEST_F(EmojiTextLayout, DrawsEachIconOverTheRoomItsTagLeftInTheText) {
    text_->SetFontSize(30);
    text_->SetText("a<t=1,em5>b");
    const std::vector<UiQuad> icons = QuadsOf(em5_->Texture());
    ASSERT_EQ(icons.size(), 1u);
    const TagData& tag = text_->Tags().at(1);
    ASSERT_TRUE(tag.Valid);
    ASSERT_EQ(text_->CurrentLayout().quads.size(), 1u);
    const Rect room = text_->CurrentLayout().quads[0].rect;
    EXPECT_GT(room.x, 0.0f) << "the room follows the 'a'";
    EXPECT_FLOAT_EQ(tag.StartPosition.x, room.x);
    EXPECT_FLOAT_EQ(tag.StartPosition.y, room.y - 2.0f);
    float minX = icons[0].corners[0].x, maxX = minX, minY = icons[0].corners[0].y, maxY = minY;
    for (const Vector2& corner : icons[0].corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    EXPECT_NEAR(maxX - minX, 51.0f, 1e-3);
    EXPECT_NEAR(maxY - minY, 51.0f, 1e-3);
    // The 51-pixel icon is centred over the 30-pixel room.
    const Rect box = text_->GetRectTransform()->GetRect();
    EXPECT_NEAR(minX, box.x + room.x - 10.5f, 1e-3);
    EXPECT_NEAR(minY, box.y + room.y - 2.0f - 10.5f, 1e-3);
}

TEST_F(EmojiTextLayout, UnknownSpriteNamesDrawTheFallbackIcon) {
    text_->SetText("<t=1,nothere,1> and <t=1,em5,1>");
    EXPECT_EQ(QuadsOf(em1_->Texture()).size(), 1u);
    EXPECT_EQ(QuadsOf(em5_->Texture()).size(), 1u);
}

TEST_F(EmojiTextLayout, AFontSizeChangeReparsesAtTheNextFrame) {
    text_->SetFontSize(20);
    text_->SetText("<t=1,em1,1>");
    text_->SetFontSize(40);
    RunFrames(1);
    EXPECT_EQ(text_->GetText(), "<quad name=emoji@0 size=40 width=1 />");
    EXPECT_EQ(text_->LastText(), "<t=1,em1,1>");
    const std::vector<UiQuad> icons = QuadsOf(em1_->Texture());
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FLOAT_EQ(text_->Tags().at(0).Width, 40.0f);
}
