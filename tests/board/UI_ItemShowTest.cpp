// The army display tiles: portraits by level, the weighted power, the mean army level and the unlock
// refresh on home entry.
#include "board/UI_ItemShow.h"

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "data/PlayerDate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// Four tiles shaped as the home panel's "CompositeBG/Root_itemShow".
class ItemShowTest : public BoardFixture {
protected:
    GameObject* BuildTiles() {
        GameObject* root = Child("Root_itemShow", BoardCanvas()->GetTransform());
        for (int32_t i = 0; i < 4; ++i) {
            GameObject* tile = Child("Item" + std::to_string(i), root->GetTransform());
            GameObject* badge = Child("Img_hint", tile->GetTransform());
            badge->AddComponent<Image>();
            Child("Txt_level", badge->GetTransform())->AddComponent<Text>();
            Child("Txt_coin", tile->GetTransform())->AddComponent<Text>();
            GameObject* heart = Child("Root_heart", tile->GetTransform());
            Child("Txt_power", heart->GetTransform())->AddComponent<Text>();
            Child("Img_heartHui", heart->GetTransform())->AddComponent<Image>();
            Child("Img_heart", heart->GetTransform())->AddComponent<Image>();
            Child("eff_lihua", tile->GetTransform());
        }
        return root;
    }
    // Guner and Sorcerer locked (one unlocked type beyond the first two) or all unlocked.
    static void LockLastTwoTypes(bool locked) { PlayerDate::mEventValueMaxLevel = locked ? 0 : 100; }
};

}  // namespace

TEST(CompositeShowItemPortrait, ChangesEveryFifteenLevelsAndStopsAtSix) {
    struct Case {
        int32_t level;
        int32_t number;
    };
    for (const Case c :
         {Case{1, 1}, Case{14, 1}, Case{15, 2}, Case{44, 3}, Case{89, 6}, Case{90, 6}, Case{150, 6}}) {
        EXPECT_EQ(CompositeShowItem::PortraitNumber(c.level), c.number) << "level " << c.level;
    }
}

TEST(CompositeShowItemPower, WeighsInSinglePrecisionBeforeTheCut) {
    struct Case {
        int32_t power;
        float weight;
        int32_t shown;
    };
    // 340 x 0.7 cut in double precision would show 237.
    for (const Case c : {Case{340, 0.7f, 238}, Case{340, 1.0f, 340}, Case{100, 0.9f, 90}, Case{0, 0.7f, 0}}) {
        EXPECT_EQ(CompositeShowItem::WeightedPower(c.power, c.weight), c.shown)
            << c.power << " x " << c.weight;
    }
}

TEST_F(ItemShowTest, TheMeanArmyLevelCountsLockedTypesToo) {
    LockLastTwoTypes(true);
    Model().itemMaxLevelAry = {10, 5, 1, 1};
    UI_ItemShow tiles(BuildTiles());
    EXPECT_FLOAT_EQ(tiles.GetShowListAverageLVAll(), 4.25f);
}

TEST_F(ItemShowTest, EachTileTakesItsTypesLevelAndPortrait) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {3, 20, 50, 95};
    UI_ItemShow tiles(BuildTiles());
    ASSERT_EQ(tiles.showItemList.size(), 4u);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Level(), 20);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->GetIconName(), "army2_4sp");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Sorcerer)->GetIconName(), "army3_6sp");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->levelTxt->GetText(), "20");
    EXPECT_FLOAT_EQ(tiles.Tile(NewCompositeType::Civilian)->mUIShowPowerScale, 0.7f);
}

TEST_F(ItemShowTest, ALockedTypeShowsTheGreyHeartOnly) {
    LockLastTwoTypes(true);
    UI_ItemShow tiles(BuildTiles());
    const CompositeShowItem* guner = tiles.Tile(NewCompositeType::Guner);
    EXPECT_EQ(guner->Img_heartHui->LocalScale(), Vector3::One());
    EXPECT_EQ(guner->Img_heart->GetTransform()->LocalScale(), Vector3::Zero());
    EXPECT_EQ(guner->Img_hint->LocalScale(), Vector3::Zero());
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Img_heartHui->LocalScale(), Vector3::Zero());
}

TEST_F(ItemShowTest, UnlockingATypeKeepsTheLevelItEarnedWhileLocked) {
    LockLastTwoTypes(true);
    Model().itemMaxLevelAry = {4, 4, 1, 0};
    UI_ItemShow tiles(BuildTiles());
    // An end-of-battle reward raised the locked mage; the type unlocks before the next home entry.
    Model().itemMaxLevelAry[2] = 7;
    LockLastTwoTypes(false);
    tiles.JudeLock();
    EXPECT_EQ(Model().itemMaxLevelAry[2], 7);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->Level(), 7);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->levelTxt->GetText(), "7");
    EXPECT_EQ(tiles.Tile(NewCompositeType::Guner)->Img_heartHui->LocalScale(), Vector3::Zero());
    // A type that never had a level starts at 1.
    EXPECT_EQ(Model().itemMaxLevelAry[3], 1);
    EXPECT_EQ(tiles.Tile(NewCompositeType::Sorcerer)->levelTxt->GetText(), "1");
}

TEST_F(ItemShowTest, TheUnlockRefreshLeavesAnUnlockedTileAlone) {
    LockLastTwoTypes(false);
    Model().itemMaxLevelAry = {4, 9, 2, 2};
    UI_ItemShow tiles(BuildTiles());
    Model().itemMaxLevelAry[1] = 12;
    tiles.JudeLock();
    EXPECT_EQ(tiles.Tile(NewCompositeType::Civilian)->Level(), 9);
}
