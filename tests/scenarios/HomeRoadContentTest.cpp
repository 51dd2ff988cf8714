// The content of the home's road into a battle against what the home reads: the stamina pop-up's parts,
// the six slots of the level strip with their icons, the ten nodes of the chapter path with their
// marks, the bonus rows of one to four icons, the strip's animator state, every sprite the road asks
// the atlas for and the road's texts in both languages.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "meta/UI_NoEnoughVits.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Starts the game, lets it run for half a second and then looks up objects of the live scene below
// this prefix. The first test walks the home's hierarchy by path and by child index, so both the
// names and the order of siblings count. The other two ask the resource loader and the language
// table for fixed names. They make no load call of their own and rely on the start made in SetUp.
const std::string kHome = "Canvas/UI/KUI_CompoundPanel/";

class HomeRoadContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
    // Gives null for a path that does not exist, so a test can check that a part is absent as well
    // as present.
    Transform* At(const std::string& path) {
        GameObject* o = FindAny(kHome + path);
        return o != nullptr ? o->GetTransform() : nullptr;
    }
};

TEST_F(HomeRoadContentTest, ThePopUpTheStripThePathAndTheBonusRowsHaveTheirParts) {
    for (const char* path : UI_NoEnoughVits::kWidgetPaths)
        EXPECT_NE(At(std::string("Root_NoEnoughVits/") + path), nullptr) << path;
    // Comparing presence with the condition makes a surplus part fail as well as a missing one.
    // Slot 0 has neither mark, slots 1 and 5 have only the award, and slots 2, 3 and 4 have the
    // award and the chest.
    for (int32_t k = 0; k < 6; ++k) {
        const std::string slot = "Root_Level/Item" + std::to_string(k);
        ASSERT_NE(At(slot + "/txt_level"), nullptr) << slot;
        EXPECT_NE(At(slot + "/txt_level")->GetGameObject()->GetComponent<Text>(), nullptr);
        EXPECT_EQ(At(slot + "/txt_level/level_award") != nullptr, k >= 1) << slot;
        EXPECT_EQ(At(slot + "/Image/baoxiang") != nullptr, k >= 2 && k <= 4) << slot;
    }
    Transform* nodes = At("Root_Lv/Content");
    ASSERT_NE(nodes, nullptr);
    // The exact count also keeps GetChild(n) below within range.
    ASSERT_EQ(nodes->ChildCount(), 10);
    for (int32_t n = 0; n < 10; ++n) {
        Transform* node = nodes->GetChild(n);
        SCOPED_TRACE(node->GetGameObject()->Name());
        EXPECT_NE(node->GetGameObject()->GetComponent<Image>(), nullptr);
        // Child 0 holds the marks and child 1 is the label. They are told apart by position alone,
        // so swapping the two in the content fails here.
        ASSERT_GE(node->ChildCount(), 2);
        EXPECT_EQ(node->GetChild(0)->ChildCount(), 3) << "coin, chest and chapter-end marks";
        EXPECT_NE(node->GetChild(1)->GetGameObject()->GetComponent<Text>(), nullptr);
        EXPECT_NE(node->GetChild(1)->GetGameObject()->GetComponent<Outline>(), nullptr);
    }
    Transform* rows = At("Root_Bottom/Buttom/Btn_EndBuff");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->ChildCount(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        // Row k is laid out for k + 1 icons: row 0 has one, row 3 has four.
        EXPECT_EQ(rows->GetChild(k)->ChildCount(), k + 1);
        // The second condition keeps the index valid when the count above was wrong, since that
        // check does not end the test.
        for (int32_t i = 0; i <= k && i < rows->GetChild(k)->ChildCount(); ++i)
            EXPECT_NE(rows->GetChild(k)->GetChild(i)->GetGameObject()->GetComponent<Image>(), nullptr);
    }
    const Animator* strip = At("Root_Level")->GetGameObject()->GetComponent<Animator>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->HasState(0, "normal"));
}

TEST_F(HomeRoadContentTest, TheAtlasHasEverySpriteOfTheRoad) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    std::vector<std::string> names{"guan1sp",
                                   "guan2sp",
                                   "guan3sp",
                                   "level_bosssp",
                                   "jinbi3sp",
                                   "awardbox1_normalsp",
                                   "awardbox2_normalsp",
                                   "chaobuffsp"};
    // Four armies with nine pictures each, army1_0sp to army4_8sp, add 36 names to the eight
    // above.
    for (int32_t n = 1; n <= 4; ++n) {
        for (int32_t k = 0; k <= 8; ++k)
            names.push_back("army" + std::to_string(n) + "_" + std::to_string(k) + "sp");
    }
    for (const std::string& name : names)
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", name), nullptr) << name;
}

TEST_F(HomeRoadContentTest, ThePopUpsButtonsReadInBothLanguages) {
    LocalizationManager* texts = LocalizationManager::m_Instance();
    for (const UseLanguage language : {UseLanguage::English, UseLanguage::Chinese}) {
        texts->OnclickChinaEnglish(language);
        for (const char* key : {"vits_watch", "vits_back"}) {
            const std::string value = texts->GetValue(key);
            EXPECT_FALSE(value.empty()) << key;
            // Catches a lookup that hands back the key itself in place of a text.
            EXPECT_NE(value, key) << key;
        }
    }
}

}  // namespace
