/*
 * Follows inline tags such as <t=1,em1> from raw text to objects on screen. Parse swaps each valid
 * tag for a quad placeholder or coloured text and records a TagData under its index in the output.
 * Layout then measures the placeholder, and a later frame puts an icon, face, button or link area
 * over it. These objects come from pools shared between texts and return there when no longer
 * needed. The first tests check parsing and pooling alone; the EmojiTextLayout ones run the whole
 * path in a headless world.
 */
#include "framework/EmojiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../engine/ui/UiTestObjects.h"
#include "engine/ui/UiComponents.h"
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
    // An icon without a scale is drawn at 1.7 times the font size (30 gives 51) although its
    // placeholder keeps width 1; a scale of 1 gives the font size itself. A face is 1.5 times the
    // size both ways (20 gives 30), and a button is twice as wide as high (48 by 24). A link has
    // no size of its own. Each index is the number of output characters before the tag, such as 3
    // after "go ".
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
        // Length covers the replacement text, not the tag as typed, as later indexes depend on it.
        EXPECT_EQ(tag.Length, static_cast<int32_t>(tag.PopulateText.size()));
    }
}

TEST(EmojiTextParse, IndexesLaterTagsByTheirPlaceInTheOutput) {
    std::map<int32_t, TagData> tags;
    const std::string out = EmojiText::EmojiText::Parse("é<t=1,em1>z<t=1,em2,1>", 10, tags);
    ASSERT_EQ(tags.size(), 2u);
    // The accented letter takes two bytes in UTF-8 but counts as one character, so the first tag
    // has index 1. The second follows that placeholder and the "z".
    const int32_t second = 1 + tags.at(1).Length + 1;
    EXPECT_EQ(tags.count(second), 1u);
    EXPECT_EQ(tags.at(second).strName, "em2");
}

TEST(EmojiTextParse, LeavesTextWithoutTagsAndMalformedTagsAsWritten) {
    LogCapture log;
    // In order: an unknown type, a face that is not a number, a scale that is not a number, an
    // empty tag and a tag that is not closed. None may be dropped, since the user would lose typed
    // text.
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
    // Setting the start position lowers y by 2, from 40 to 38, also for an icon that needs no
    // centring.
    EXPECT_FLOAT_EQ(scaleOne.StartPosition.y, 38.0f);

    const TagData standard = *TagData::Create("1,em1", 30);
    EXPECT_EQ(standard.TypeSize(), 51);
    // Half of what the icon exceeds the font size by: (51 - 30) / 2 = 10.5. Drawing shifts the
    // icon by this much to centre it. For the button below the value is negative, minus half of
    // 24.
    EXPECT_FLOAT_EQ(standard.TypeDeltaSize(), 10.5f);
    const TagData button = *TagData::Create("3,2", 24);
    EXPECT_FLOAT_EQ(button.TypeDeltaSize(), -12.0f);
}

TEST(EmojiTextTagData, ALinkNeedsAColourTheTextCanRead) {
    // Six hex digits are accepted, and eight with alpha; a colour name or a missing colour makes
    // the tag invalid.
    EXPECT_TRUE(TagData::Create("4,here,ff0000", 20).has_value());
    EXPECT_TRUE(TagData::Create("4,here,ff000080", 20).has_value());
    EXPECT_FALSE(TagData::Create("4,here,red", 20).has_value());
    EXPECT_FALSE(TagData::Create("4,here", 20).has_value());
}

TEST(EmojiTextPools, AnObjectPoolReusesWhatWasReleasedAndCountsWhatItMade) {
    LogCapture log;
    int gets = 0;
    // The first function runs on every Get, for new and reused objects alike; the second runs on
    // Release, so a list is emptied before it waits in the pool.
    EmojiText::ObjectPool<std::vector<int>> pool([&gets](std::vector<int>&) { ++gets; },
                                                 [](std::vector<int>& l) { l.clear(); });
    std::shared_ptr<std::vector<int>> list = pool.Get();
    list->push_back(3);
    pool.Release(list);
    EXPECT_TRUE(list->empty());
    // The same object comes back, so countAll stays at 1 while the get function has run twice.
    EXPECT_EQ(pool.Get(), list);
    EXPECT_EQ(pool.countAll, 1);
    EXPECT_EQ(gets, 2);
    pool.Release(list);
    EXPECT_FALSE(log.Has("already released"));
    // The pool already holds this list. Accepting it again would hand one object to two users.
    pool.Release(list);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Internal error. Trying to destroy object that is already released to pool."));
}

namespace {

// World-space box of a picture: (min x, min y, max x, max y).
Vector4 WorldBox(const RectTransform* rect) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Starting from a real corner rather than zeros keeps the origin out of the box when the
    // picture lies away from it.
    Vector4 box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector3& c : corners) {
        box = {std::min(box.x, c.x), std::min(box.y, c.y), std::max(box.z, c.x), std::max(box.w, c.y)};
    }
    return box;
}

class EmojiTextLayout : public HeadlessWorld {
protected:
    void SetUp() override {
        // The world must exist before the UI is installed and the canvas and label are made in it.
        HeadlessWorld::SetUp();
        InstallUi();
        canvas_ = uitest::MakeCanvas();
        text_ = MakeText("Label", {540, 960});
        em1_ = std::make_shared<Sprite>("em1", std::make_shared<Texture2D>("em1", 4, 4), Rect{0, 0, 4, 4});
        em5_ = std::make_shared<Sprite>("em5", std::make_shared<Texture2D>("em5", 4, 4), Rect{0, 0, 4, 4});
        // Texts look sprites up in the shared manager, so they are registered there. "em1" is also
        // the fallback for unknown names.
        EmojiSpriteManger::m_Instance()->AddSprite("em1", em1_);
        EmojiSpriteManger::m_Instance()->AddSprite("em5", em5_);
    }

    // The box is 600 wide, which decides where long texts wrap.
    EmojiText::EmojiText* MakeText(const std::string& name, Vector2 center) {
        RectTransform* rect = uitest::MakeBox(name, canvas_->GetTransform(), center, {600, 200});
        return rect->GetGameObject()->AddComponent<EmojiText::EmojiText>();
    }

    // Sets the text and lets the layout and the next frame's pictures happen.
    void Show(EmojiText::EmojiText* text, const std::string& value) {
        text->SetText(value);
        RunFrames(2);
    }

    // The sprites of the icons `text` shows, in tag order.
    static std::vector<std::shared_ptr<Sprite>> IconSprites(const EmojiText::EmojiText* text) {
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (const auto& item : text->ShownImages())
            sprites.push_back(item->image->GetSprite());
        return sprites;
    }

    Canvas* canvas_ = nullptr;
    EmojiText::EmojiText* text_ = nullptr;
    std::shared_ptr<Sprite> em1_;
    std::shared_ptr<Sprite> em5_;
};

}  // namespace

TEST_F(EmojiTextLayout, DrawsEachIconOverTheRoomItsTagLeftInTheText) {
    text_->SetFontSize(30);
    Show(text_, "a<t=1,em5>b");
    ASSERT_EQ(text_->ShownImages().size(), 1u);
    const EmojiText::CacheImage& icon = *text_->ShownImages()[0];
    EXPECT_EQ(icon.image->GetSprite(), em5_);
    EXPECT_EQ(icon.RectTrans->Parent(), text_->GetTransform());
    const TagData& tag = text_->Tags().at(1);
    ASSERT_TRUE(tag.Valid);
    ASSERT_EQ(text_->CurrentLayout().quads.size(), 1u);
    const Rect room = text_->CurrentLayout().quads[0].rect;
    EXPECT_GT(room.x, 0.0f) << "the room follows the 'a'";
    EXPECT_FLOAT_EQ(tag.StartPosition.x, room.x);
    // The recorded start is the room's corner after the drop of 2, relative to the label and not
    // to the screen.
    EXPECT_FLOAT_EQ(tag.StartPosition.y, room.y - 2.0f);
    const Vector4 box = WorldBox(icon.RectTrans.Get());
    EXPECT_NEAR(box.z - box.x, 51.0f, 1e-3);
    EXPECT_NEAR(box.w - box.y, 51.0f, 1e-3);
    // The 51-pixel icon is centred over the 30-pixel room.
    const Vector4 label = WorldBox(text_->GetRectTransform());
    // The icon is 21 wider than its room, so it sticks out by 10.5 on each side. Adding the
    // label's corner turns the local position into a world one.
    EXPECT_NEAR(box.x, label.x + room.x - 10.5f, 1e-3);
    EXPECT_NEAR(box.y, label.y + room.y - 2.0f - 10.5f, 1e-3);
}

TEST_F(EmojiTextLayout, UnknownSpriteNamesDrawTheFallbackIcon) {
    Show(text_, "<t=1,nothere,1> and <t=1,em5,1>");
    EXPECT_EQ(IconSprites(text_), (std::vector<std::shared_ptr<Sprite>>{em1_, em5_}));
}

TEST_F(EmojiTextLayout, AFontSizeChangeReparsesAtTheNextFrame) {
    text_->SetFontSize(20);
    Show(text_, "<t=1,em1,1>");
    text_->SetFontSize(40);
    RunFrames(2);
    // The text was expanded for size 20, and its tag is no longer in it. The new placeholder has
    // to be made from LastText, which keeps the raw input.
    EXPECT_EQ(text_->GetText(), "<quad name=emoji@0 size=40 width=1 />");
    EXPECT_EQ(text_->LastText(), "<t=1,em1,1>");
    ASSERT_EQ(text_->ShownImages().size(), 1u);
    EXPECT_FLOAT_EQ(text_->Tags().at(0).Width, 40.0f);
    EXPECT_EQ(text_->ShownImages()[0]->RectTrans->SizeDelta(), (Vector2{40, 40}));
}

TEST_F(EmojiTextLayout, ATextWithoutTagsShowsNoPictures) {
    Show(text_, "plain <b>text</b>");
    // Rich-text markup is not a tag of this kind and passes through unchanged.
    EXPECT_EQ(text_->GetText(), "plain <b>text</b>");
    EXPECT_TRUE(text_->ShownImages().empty());
    EXPECT_EQ(text_->GetTransform()->ChildCount(), 0);
}

TEST_F(EmojiTextLayout, PicturesATextNoLongerNeedsAreHiddenAndReusedByAnother) {
    Show(text_, "<t=1,em1,1><t=1,em5,1>");
    // Plain pointers are kept to recognise the same objects later, so the test relies on pooling
    // not destroying them.
    std::vector<GameObject*> made;
    for (const auto& item : text_->ShownImages())
        made.push_back(item->Go.Get());
    ASSERT_EQ(made.size(), 2u);

    Show(text_, "no icons now");
    EXPECT_TRUE(text_->ShownImages().empty());
    // The pool list is static, so images given up by one text can serve any other.
    ASSERT_EQ(EmojiText::EmojiText::_imagePoolList.size(), 2u);
    GameObject* holder = GameObject::Find("EmojiTextPool/Image");
    ASSERT_NE(holder, nullptr);
    for (GameObject* go : made)
        EXPECT_EQ(go->GetTransform()->Parent(), holder->GetTransform()) << "hidden, not destroyed";

    EmojiText::EmojiText* other = MakeText("Other", {540, 400});
    Show(other, "<t=1,em5,1> and <t=1,em1,1>");
    ASSERT_EQ(other->ShownImages().size(), 2u);
    for (const auto& item : other->ShownImages()) {
        EXPECT_NE(std::find(made.begin(), made.end(), item->Go.Get()), made.end()) << "no new image made";
        EXPECT_EQ(item->RectTrans->Parent(), other->GetTransform());
    }
    // The sprites come out in the new order, so a reused image must be given its sprite again and
    // may not keep the old one.
    EXPECT_EQ(IconSprites(other), (std::vector<std::shared_ptr<Sprite>>{em5_, em1_}));
    EXPECT_TRUE(EmojiText::EmojiText::_imagePoolList.empty());

    // The other text has emptied the pool, so a new image has to be made here.
    Show(text_, "<t=1,em1,1>");
    ASSERT_EQ(text_->ShownImages().size(), 1u);
    EXPECT_EQ(std::find(made.begin(), made.end(), text_->ShownImages()[0]->Go.Get()), made.end())
        << "the two made are both in use by the other text";
}

TEST_F(EmojiTextLayout, AButtonTagShowsAClickablePictureButton) {
    LogCapture log;
    text_->SetFontSize(24);
    Show(text_, "x<t=3,7>");
    EXPECT_EQ(text_->GetText(), "x<quad name=emoji@1 size=24 width=2 />");
    ASSERT_EQ(text_->ShownButtons().size(), 1u);
    const EmojiText::CacheButton& button = *text_->ShownButtons()[0];
    EXPECT_EQ(button.RectTrans->SizeDelta(), (Vector2{48, 24}));
    const TagData& tag = text_->Tags().at(1);
    EXPECT_EQ(button.RectTrans->AnchoredPosition(), (Vector2{tag.StartPosition.x, tag.StartPosition.y}));

    const Vector4 box = WorldBox(button.RectTrans.Get());
    // A tap in the middle goes through the real input path, so it also shows that nothing covers
    // the button.
    uitest::Tap({(box.x + box.z) / 2, (box.y + box.w) / 2});
    EXPECT_TRUE(log.Has(LogLevel::Error, "OnClick:7"));

    // Taken again from the pool, the button carries only its new number's action.
    Show(text_, "x");
    Show(text_, "x<t=3,9>");
    ASSERT_EQ(text_->ShownButtons().size(), 1u);
    // If the old listener stayed on a reused button, one click would report both 7 and 9.
    EXPECT_EQ(text_->ShownButtons()[0]->button->onClick.Count(), 1u);
}

TEST_F(EmojiTextLayout, FacesArePooledByTheirNumber) {
    Show(text_, "<t=2,4><t=2,5>");
    ASSERT_EQ(text_->ShownEmoji().size(), 2u);
    GameObject* four = text_->ShownEmoji()[0]->Go.Get();
    EXPECT_EQ(text_->ShownEmoji()[0]->Key, 4);
    EXPECT_EQ(text_->ShownEmoji()[0]->RectTrans->SizeDelta(), (Vector2{36, 36}));

    // The numbers swap places, and the object made for 4 moves with its number to the second
    // position. Unlike images, faces cannot stand in for one another, so each number has its own
    // pool.
    Show(text_, "<t=2,5><t=2,4>");
    ASSERT_EQ(text_->ShownEmoji().size(), 2u);
    EXPECT_EQ(text_->ShownEmoji()[1]->Go.Get(), four);
    EXPECT_TRUE(four->ActiveSelf());
    Show(text_, "none");
    EXPECT_FALSE(four->ActiveSelf()) << "a hidden face is switched off";
    EXPECT_EQ(EmojiText::EmojiText::_emojiDict.at(4)->size(), 1u);
}

TEST_F(EmojiTextLayout, ALinkOverTwoLinesGetsAClickAreaPerLineAndLaterTagsAreStillFound) {
    LogCapture log;
    text_->SetFontSize(30);
    Show(text_, "see <t=4,one two three four five six seven eight nine ten,00ff00> <t=1,em5,1>");
    // The link starts after the four characters of "see ".
    const TagData& link = text_->Tags().at(4);
    // The link wraps inside the 600-wide box. One rectangle around both lines would also cover
    // text outside the link, so each line gets its own, stored as min x, min y, max x, max y.
    ASSERT_EQ(link._boundList.size(), 2u);
    const Vector4 first = link._boundList[0];
    const Vector4 second = link._boundList[1];
    // y grows upwards, so the lower edge of the first line is compared with the upper edge of the
    // second, with 1 unit of overlap allowed.
    EXPECT_GT(first.y, second.w - 1.0f) << "the second line lies below the first";
    EXPECT_GT(first.x, second.x) << "the first line starts after 'see '";
    ASSERT_EQ(text_->ShownLinkAreas().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Vector4& b = link._boundList[i];
        const RectTransform* area = text_->ShownLinkAreas()[i]->RectTrans.Get();
        // A click area is placed by its lower left corner and sized by the differences, with no
        // further offset.
        EXPECT_EQ(area->AnchoredPosition(), (Vector2{b.x, b.y}));
        EXPECT_EQ(area->SizeDelta(), (Vector2{b.z - b.x, b.w - b.y}));
    }
    // The link's colour markup stands before the icon's placeholder in the text, and the icon must
    // still be matched to its own tag.
    EXPECT_EQ(IconSprites(text_), (std::vector<std::shared_ptr<Sprite>>{em5_}));

    const Vector4 area = WorldBox(text_->ShownLinkAreas()[1]->RectTrans.Get());
    // Tapping the second line reports the whole link, not just the words on that line, and the
    // reported text includes its colour markup.
    uitest::Tap({(area.x + area.z) / 2, (area.y + area.w) / 2});
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "OnHyperlinkClick:<color=#00ff00>one two three four five six seven "
                        "eight nine ten</color>"));
}
