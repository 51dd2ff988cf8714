// The content of the skin screen, the blind box and the shop: every panel opens without a missing
// widget, the skin models of every army and skin are reachable with their idle state and choose effect,
// the atlas has the pictures the panels compose, the cards play every state their view asks for, and the
// shop holds its ten rows in order.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_ShopPanel.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/MyKUIBlindBoxItem.h"
#include "meta/ShopItem.h"
#include "meta/SkinModeShowManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class SkinsShopContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
};

TEST_F(SkinsShopContentTest, EveryPanelOpensWithEveryWidgetItReads) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    for (const char* name :
         {KUI_SkinPanel::kPanelName, KUI_BlindBox::kPanelName, KUI_ShopPanel::kPanelName}) {
        SCOPED_TRACE(name);
        // Stops at the first panel that does not open, since the checks after the loop need all of
        // them to have been opened once.
        ASSERT_NE(panels->OpenUI(name, true, nullptr, 1.0f, true, {}), nullptr);
        RunSeconds(0.5);
        // Nothing here clears the log between the panels, so an error from an earlier panel also
        // fails the later rounds. The first name that is reported is the one to look at.
        EXPECT_FALSE(Log().Has(LogLevel::Error, "missing")) << "no widget, model or row is missing";
        panels->CloseUI(name, true, false, nullptr, 1.0f, {});
        RunSeconds(0.3);
    }
    // The loop has already closed the skin panel, so this lookup must also find objects of a
    // closed panel. The two string pieces join into one path, and "Item0 (1)" is the tile of skin
    // 1 of the first army.
    EXPECT_NE(FindAny("Canvas/UI/KUI_SkinPanel/Root_Bottom/Root_Item/ContentBg/BgMask/SkinItemList0/"
                      "Content_SkinArmy/Item0 (1)"),
              nullptr);
    KUI_ShopPanel* shop = KUI_ShopPanel::Current();
    ASSERT_NE(shop, nullptr);
    // The row number, the object name and the order must agree, because callers pick a shop row by
    // its number alone.
    for (int32_t id = 0; id < ShopItem::kRows; ++id) {
        ASSERT_NE(shop->Row(id), nullptr);
        EXPECT_EQ(shop->Row(id)->GetGameObject()->Name(), "Item" + std::to_string(id));
    }
}

TEST_F(SkinsShopContentTest, EverySkinModelIsThereWithItsIdleStateAndChooseEffect) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (int32_t army = 1; army <= 4; ++army) {
        // Armies count from 1 in the model names. Armies 1 to 3 have nine skins and army 4 has
        // five, so the loops visit 3 * 9 + 5 = 32 models, the number that is checked after them.
        for (int32_t skin = 0; skin < (army == 4 ? 5 : 9); ++skin) {
            const std::string name = SkinModeShowManager::ModelName(army, skin);
            SCOPED_TRACE(name);
            const std::string key = std::string(SkinModeShowManager::path) + name;
            loader->LoadAssetBundleWithKeyPath(key, false);
            auto prefab = loader->GetResource<PrefabAsset>(key, name);
            ASSERT_NE(prefab, nullptr);
            const GameObject* model = prefab->Template();
            // The choose effect is looked up on the loaded template, before any copy of the model
            // is put on the stage.
            EXPECT_NE(model->GetTransform()->Find("eff_skin"), nullptr);
            // On the stage the model plays its idle state.
            SkinModeShowManager* preview = SkinModeShowManager::m_Instance();
            // Shows the model as the skin screen does. The animator is then taken from the shown
            // object and not from the template, so a model that loads but does not reach the stage
            // fails here.
            preview->ShowSkinMode(army, skin);
            ASSERT_NE(preview->mCurShow.Get(), nullptr);
            const auto* animator = preview->mCurShow->GetComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->HasState(0, "Idle"));
        }
    }
    // Reaches 32 only when each model shown above stays in the cache under its own entry and
    // nothing else was added to it.
    EXPECT_EQ(SkinModeShowManager::m_Instance()->CachedModels(), 32u);
    EXPECT_FALSE(Log().Has(LogLevel::Error, "missing model"));
}

TEST_F(SkinsShopContentTest, TheAtlasHasEveryPictureThePanelsCompose) {
    std::vector<std::string> names{"Skin_Item4sp", "Skin_Coinsp", "Skin_Hidesp",   "Skin_Trialsp",
                                   "zhuanshisp",   "jingbisp",    "saizisp",       "saizi_yingsp",
                                   "Card_greensp", "Card_bluesp", "Card_purplesp", "Card_yellowsp"};
    // Tile and info backgrounds come in numbers 0 to 3, two pictures each. Skin_Item4sp has no
    // matching info background and therefore stands in the fixed list above.
    for (int32_t c = 0; c < 4; ++c) {
        names.push_back("Skin_Item" + std::to_string(c) + "sp");
        names.push_back("Skin_ItemInfoBg" + std::to_string(c) + "sp");
    }
    // Every army, the fourth included, needs nine pictures and nine locked ones, although army 4
    // has only five models. That makes 4 * 9 * 2 = 72 names, and with the 12 fixed and 8
    // background names 92 in all.
    for (int32_t army = 1; army <= 4; ++army) {
        for (int32_t skin = 0; skin < 9; ++skin) {
            names.push_back("army" + std::to_string(army) + "_" + std::to_string(skin) + "sp");
            names.push_back("army" + std::to_string(army) + "_" + std::to_string(skin) + "_Locksp");
        }
    }
    for (const std::string& name : names)
        EXPECT_NE(ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name), nullptr)
            << name;
}

TEST_F(SkinsShopContentTest, TheCardsPlayEveryStateTheirViewAsks) {
    ABUIManagerDepend::m_Instance()->OpenUI(KUI_BlindBox::kPanelName, true, nullptr, 1.0f, true, {});
    RunSeconds(0.5);
    KUI_BlindBox* box = KUI_BlindBox::Current();
    ASSERT_NE(box, nullptr);
    // CardView counts the cards from 1, unlike Items(), which is indexed from 0.
    for (int32_t index = 1; index <= 3; ++index) {
        MyKUIBlindBoxItem* card = box->CardView(index);
        ASSERT_NE(card, nullptr);
        const Animator* animator = card->_animator.Get();
        ASSERT_NE(animator, nullptr);
        // Checks only that the animator knows each state, without playing it, so a state renamed
        // in the content is noticed before the view asks for it.
        for (const char* state : {"Boxclose", "Boxpeek", "Boxopen", "BoxDebrisBG", "Boxdianji"})
            EXPECT_TRUE(animator->HasState(0, state)) << state;
        // Half a second after opening, the cards have already gone on from closing to the peek.
        EXPECT_EQ(card->PlayedState(), "Boxpeek") << "the closing clip reveals the face";
    }
}

}  // namespace
