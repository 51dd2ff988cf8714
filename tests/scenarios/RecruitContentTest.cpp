// The recruit bar's content: every card picture the cards can ask for is in the shared atlas, every
// card has the children the card binds, and the cards' sounds are there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameModeManager.h"
#include "battle/interface/GameCreateArmyItem.h"
#include "battle/interface/KUI_GamePanel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks that the bundles hold what the recruit cards look up by name. One test loads a list of
// sprite names from the shared atlas without starting the game; the other starts it, opens the
// game panel and looks for each card's children and the sounds. Child paths come from constants of
// the game's classes, while the sprite names are spelled out here and must be kept in step by
// hand. Both tests also expect no warning in the captured log.
class RecruitContentTest : public HeadlessWorld {};

std::vector<std::string> CardSprites() {
    // Seven fixed names, five backgrounds and 3 x 9 x 2 = 54 unit pictures give 66 entries.
    // army2_0sp and army3_0sp occur twice, here and in the loop below, so 64 are distinct.
    std::vector<std::string> all{"army0_0sp", "army0_0_Locksp", "gamecreateun2lv1sp",    "gamecreateun3lv1sp",
                                 "army2_0sp", "army3_0sp",      "GameCreateArmyBGLocksp"};
    for (int32_t k = 0; k <= 4; ++k)
        all.push_back("GameCreateArmyBG" + std::to_string(k) + "sp");
    for (int32_t t = 1; t <= 3; ++t) {
        for (int32_t s = 0; s <= 8; ++s) {
            all.push_back("army" + std::to_string(t) + "_" + std::to_string(s) + "sp");
            all.push_back("army" + std::to_string(t) + "_" + std::to_string(s) + "_Locksp");
        }
    }
    return all;
}

TEST_F(RecruitContentTest, TheAtlasHasEveryCardPicture) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    // Created after Init, so the count covers the atlas and sprite lookups only.
    LogCapture log;
    loader->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    for (const std::string& sprite : CardSprites())
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(RecruitContentTest, EveryCardHasItsChildrenAndTheCardsSoundsAreThere) {
    StartGame();
    LogCapture log;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    ASSERT_NE(panels->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {}), nullptr);
    RunFrames(2);
    for (int32_t i = 0; i < KUI_GamePanel::kArmyKinds; ++i) {
        const std::string card =
            std::string("Canvas/UI/KUI_GamePanel/") + KUI_GamePanel::kCardPath + std::to_string(i);
        ASSERT_NE(FindAny(card), nullptr) << card;
        for (const char* child : GameCreateArmyItem::kChildPaths)
            EXPECT_NE(FindAny(card + "/" + child), nullptr) << card << "/" << child;
    }
    for (const char* name : {"onclick", "soure_bingzhongshengji"})
        EXPECT_NE(GameModeManager::m_Instance()->mAudioClip(name), nullptr) << name;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
