// The fixed tables of the skin screen, the preview, the blind-box cards and the shop: prices, model
// names, scales and placement, the card's states, depth and selection, the shop's pack amounts in
// single precision and the blind box's countdown texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/MyKUIBlindBoxItem.h"
#include "meta/ShopItem.h"
#include "meta/SkinModeShowManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks fixed values mostly by calling static functions with a number and comparing the result
// with a table written out here. The rows favour the places where a rule changes: the step from
// coins to gems, numbers outside the range, the free packs and times with zero parts. The last
// test is different: it builds three cards from game objects and drives one through its states, so
// there the order of calls and the frames run between them matter.
class SkinsShopTablesTest : public HeadlessWorld {};

TEST_F(SkinsShopTablesTest, SkinPricesFollowTheIndexInCoinsThenGems) {
    struct Case {
        int32_t skin;
        const char* price;
        bool gems;
    };
    // Coins up to skin 3, gems from skin 4 on. The prices are compared as text.
    const Case cases[] = {{0, "0", false},  {1, "64800", false}, {2, "288000", false}, {3, "288000", false},
                          {4, "270", true}, {5, "270", true},    {6, "540", true},     {8, "540", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(KUI_SkinPanel::SkinPrice(c.skin), c.price) << c.skin;
        EXPECT_EQ(KUI_SkinPanel::PaidInGems(c.skin), c.gems) << c.skin;
    }
}

TEST_F(SkinsShopTablesTest, ModelNamesScalesAndPlacesComeFromTheFixedTablesWithClampedNumbers) {
    struct Case {
        int32_t army, skin;
        const char* name;
        float scale;
    };
    // Armies 1 to 3 number their models from 1, so skin 2 is play_sword3, while the tower uses the
    // skin index itself. The last two rows are out of range: army 0 with skin -3 becomes army 1
    // with skin 0, and army 9 with skin 12 becomes army 4 with skin 8.
    const Case cases[] = {{1, 0, "play_sword1", 1.0f},       {1, 2, "play_sword3", 1.0f},
                          {1, 4, "play_sword5", 0.95f},      {2, 8, "play_shooter9", 1.0f},
                          {3, 0, "play_master1", 0.85f},     {3, 8, "play_master9", 0.9f},
                          {4, 0, "eff_jianta_army_0", 0.3f}, {4, 4, "eff_jianta_army_4", 0.3f},
                          {0, -3, "play_sword1", 1.0f},      {9, 12, "eff_jianta_army_8", 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SkinModeShowManager::ModelName(c.army, c.skin), c.name);
        const int32_t army = std::clamp(c.army, 1, 4);
        // ModelScale takes the number at the end of the model name, not the skin index: skin 4 of
        // army 1 asks for 5 and gets 0.95.
        const int32_t n = army == 4 ? std::clamp(c.skin, 0, 8) : std::clamp(c.skin, 0, 8) + 1;
        EXPECT_FLOAT_EQ(SkinModeShowManager::ModelScale(army, n), c.scale);
    }
    struct Place {
        int32_t army;
        float rate, y;
    };
    // The model sinks by 0.2 times the rate, with the rate held between 0 and 1. At 0.5 army 1
    // goes from -0.4 to -0.5. A rate of 2 gives the same place as 1, and a rate of -1 the same as
    // 0.
    const Place places[] = {{1, 0.0f, -0.4f},  {1, 0.5f, -0.5f},  {2, 1.0f, -0.6f},  {3, 2.0f, -0.6f},
                            {4, 0.0f, -0.37f}, {4, 0.5f, -0.47f}, {4, -1.0f, -0.37f}};
    for (const Place& p : places) {
        const Vector3 at = SkinModeShowManager::ModelPosition(p.army, p.rate);
        EXPECT_NEAR(at.y, p.y, 1e-5f) << p.army << " at " << p.rate;
        EXPECT_FLOAT_EQ(at.z, 10002.0f);
    }
}

TEST_F(SkinsShopTablesTest, TheGemPacksPayInSinglePrecisionAndTheFreeRowsCostNoGems) {
    const float d = 3333.0f;
    struct Case {
        int32_t id;
        int32_t gems;
        int64_t coins;
    };
    // The expected coins repeat the float multiplications in the same order. Worked out in double,
    // a product close to a whole number could be truncated to a different count.
    const Case cases[] = {{0, 0, 0},
                          {3, 0, 0},
                          {4, 5, static_cast<int64_t>(d * 5.0f)},
                          {5, 10, static_cast<int64_t>(d * 10.0f * 1.1f)},
                          {6, 50, static_cast<int64_t>(d * 50.0f * 1.15f)},
                          {7, 100, static_cast<int64_t>(d * 100.0f * 1.2f)},
                          {8, 500, static_cast<int64_t>(d * 500.0f * 1.25f)},
                          {9, 1000, static_cast<int64_t>(d * 1000.0f * 1.3f)}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShopItem::PackGems(c.id), c.gems) << c.id;
        EXPECT_EQ(ShopItem::PackCoins(c.id, d), c.coins) << c.id;
    }
    // The first pack has no factor, and the products are truncated.
    EXPECT_EQ(ShopItem::PackCoins(4, 1000.5f), 5002);
}

TEST_F(SkinsShopTablesTest, TheRefreshTextLeavesOutHoursAndMinutesThatAreZero) {
    struct Case {
        int64_t seconds;
        const char* en;
        const char* zh;
    };
    // Seconds are shown even at zero: 3600 gives 1H0S with the minutes left out. 299 is 4 x 60 +
    // 59, and a time already past counts as 0.
    const Case cases[] = {{299, "4M59Sto refresh", "4分59秒后刷新"},
                          {59, "59Sto refresh", "59秒后刷新"},
                          {3600, "1H0Sto refresh", "1时0秒后刷新"},
                          {3661, "1H1M1Sto refresh", "1时1分1秒后刷新"},
                          {-5, "0Sto refresh", "0秒后刷新"}};
    for (const Case& c : cases) {
        EXPECT_EQ(KUI_BlindBox::RefreshText(c.seconds, false), c.en);
        EXPECT_EQ(KUI_BlindBox::RefreshText(c.seconds, true), c.zh);
    }
    EXPECT_EQ(KUI_BlindBox::GetName(3, false), "Mage");
    // Unit 0 has no name and gives an empty text.
    EXPECT_EQ(KUI_BlindBox::GetName(0, true), "");
}

TEST_F(SkinsShopTablesTest, ACardStacksByDepthTintsWhenNotCentredAndOpensToItsSkinOrItsShards) {
    GameObject* parent = GameObject::Create("EnhanceScrollView");
    std::vector<MyKUIBlindBoxItem*> views;
    for (int32_t i = 1; i <= 3; ++i) {
        GameObject* go = GameObject::Create("Item" + std::to_string(i));
        go->GetTransform()->SetParent(parent->GetTransform());
        go->AddComponent<Image>();
        // The test does not assign the card's Card or DebrisBG fields, so the component has to
        // find these children itself. They are therefore made before it is added.
        for (const char* child : {"Ren", "Card", "DebrisBG"}) {
            GameObject* part = GameObject::Create(child);
            part->GetTransform()->SetParent(go->GetTransform());
            part->AddComponent<Image>();
        }
        views.push_back(go->AddComponent<MyKUIBlindBoxItem>());
    }
    // Lets the new components start up before their methods are called.
    RunFrames(2);
    MyKUIBlindBoxItem* card = views[0];
    // Of three siblings, the deeper value puts the card last, at index 2, where it is drawn over
    // the others; 0.2 puts it first, behind them.
    card->SetItemDepth(0.7f, 5, 3);
    EXPECT_EQ(card->GetTransform()->GetSiblingIndex(), 2);
    card->SetItemDepth(0.2f, 5, 3);
    EXPECT_EQ(card->GetTransform()->GetSiblingIndex(), 0);
    views[1]->SetSelectState(false);
    // 0.5019608 is 128 / 255, half transparent in an 8-bit colour channel.
    EXPECT_FLOAT_EQ(views[1]->GetGameObject()->GetComponent<Image>()->GetColor().a, 0.5019608f);
    EXPECT_EQ(views[1]->GetTransform()->GetSiblingIndex(), 2) << "the last call draws on top";
    views[0]->SetSelectState(true);
    EXPECT_FLOAT_EQ(views[0]->GetGameObject()->GetComponent<Image>()->GetColor().a, 1.0f);
    int32_t clicked = 0;
    card->onClick.emplace_back([&clicked](int32_t index) { clicked = index; });
    // The handler receives this value, not the card's place among its siblings.
    card->Index = 3;
    card->OnCenter();
    EXPECT_EQ(clicked, 3) << "a drag that ends on the card selects it";
    struct Case {
        bool debris;
        const char* state;
        bool badge;
    };
    // Both rows go through the same order, closed, peeking, then open. The flag decides which open
    // state is played and whether the shard badge shows.
    for (const Case& c : {Case{false, "Boxopen", false}, Case{true, "BoxDebrisBG", true}}) {
        card->HideContent();
        EXPECT_EQ(card->PlayedState(), "Boxclose");
        card->ShowContent();
        EXPECT_EQ(card->PlayedState(), "Boxpeek");
        card->ShowOpen(c.debris, 4);
        EXPECT_EQ(card->PlayedState(), c.state);
        EXPECT_EQ(card->DebrisBG->GetGameObject()->ActiveSelf(), c.badge);
        // Gives the shrinking of the face time to finish; it is not hidden at once by ShowOpen.
        RunSeconds(0.4);
        EXPECT_FALSE(card->Card->GetGameObject()->ActiveSelf()) << "the face shrinks away";
        // Switched off by hand, so that a badge from this opening is not carried into the next.
        card->DebrisBG->GetGameObject()->SetActive(false);
    }
    // Opening a card whose face is already hidden only sets the picture and the state.
    card->ShowOpen(false, 0);
    EXPECT_EQ(card->PlayedState(), "Boxopen");
    // The clips reach the card's methods by message.
    EXPECT_TRUE(card->GetGameObject()->SendMessage("ShowClickAnim"));
    // SendMessage finds the method by its name and returning true shows that a receiver exists;
    // the state shows that it ran.
    EXPECT_EQ(card->PlayedState(), "Boxdianji");
}

}  // namespace
