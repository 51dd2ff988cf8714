// The preparation session played as the executable plays it, in both languages: each picture shows
// what its name promises. prepare-first.png: the first opening's guide over the free card ("Free"),
// the level's enemy icons and the recommended level in red; prepare-taken.png: the free buff taken,
// a coin card refused for lack of gold, the start crystals counted up; interim.png: the black cover
// whole; prepare-video.png, after the battle and back home: the free card with its video mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_InterimPanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/PrepareBuffItem.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Plays one scripted session per language through PlaySession and checks the live scene at the
// moment of each screenshot. The run's beforeStart hook sets the language from the test parameter;
// its atShot hook gets the shot's name and picks the block of checks for it. After the run the
// returned list of names is compared as a whole, so a skipped or misplaced picture fails there
// even though its block did not run when it should.
constexpr const char* kPanel = "Canvas/UI/KUI_PreparePanel/";
constexpr const char* kCards = "Canvas/UI/KUI_PreparePanel/Root_Super/BGPanel/Root_Buff/Content/";

class PrepareSession : public HeadlessWorld, public ::testing::WithParamInterface<UseLanguage> {
protected:
    // A missing object and a hidden one both give false; a check that must tell them apart has to
    // look the object up itself.
    bool Shown(const std::string& path) {
        const GameObject* go = FindAny(path);
        return go != nullptr && go->ActiveInHierarchy();
    }
    std::string Words(const char* chinese, const char* english) const {
        return GetParam() == UseLanguage::Chinese ? chinese : english;
    }
};

TEST_P(PrepareSession, EachPictureShowsWhatItsNamePromises) {
    SessionRun run;
    run.seed = 1;
    run.beforeStart = [] { LocalizationManager::runLanguage = GetParam(); };
    // An ASSERT that fails in here returns from this lambda alone: the session plays on and the
    // later pictures are still checked.
    run.atShot = [this](const std::string& shot) {
        SCOPED_TRACE(shot);
        const KUI_PreparePanel* panel = KUI_PreparePanel::Current();
        // Handled first with its own return, because the checks below need the prepare panel and
        // its first card.
        if (shot == "interim.png") {
            const KUI_InterimPanel* interim = KUI_InterimPanel::Current();
            ASSERT_NE(interim, nullptr);
            const Image* cover = interim->img_interim.Get();
            ASSERT_NE(cover, nullptr);
            EXPECT_TRUE(cover->GetGameObject()->ActiveInHierarchy());
            EXPECT_NEAR(cover->GetColor().a, 1.0f, 1e-3f) << "the screen is black";
            EXPECT_EQ(ModeLogicManager::m_Instance()->gameResult, ModeLogicManager::GameResult::Failed);
            return;
        }
        ASSERT_NE(panel, nullptr);
        const PrepareBuffItem* free = panel->Card(0);
        ASSERT_NE(free, nullptr);
        // The flag is set in all three panel pictures, also where the button reads "Free", so it
        // does not tell whether the video mark is showing.
        EXPECT_TRUE(free->mIsVideo);
        if (shot == "prepare-first.png") {
            EXPECT_TRUE(Shown(std::string(kPanel) + "Root_Tutorial"));
            EXPECT_GT(FindAny(std::string(kPanel) + "Root_Tutorial")->GetComponent<CanvasGroup>()->Alpha(),
                      0.9f);
            EXPECT_EQ(TextAt(std::string(kPanel) + "Root_Tutorial/Root_Buff/Content/Item0/BG/Btn/Text"),
                      Words("免费", "Free"));
            // Level 4 goes with row 3, as the list counts from zero. The expected icons come from
            // the panel's own static function, so the loop checks that the scene follows that
            // function, not that its choice is right.
            const LevelAttack& row = *LevelMessage::m_Instance()->mLevelCountList[3];
            const std::array<bool, 4> icons = KUI_PreparePanel::EnemyIcons(4, row.restraintTips);
            int32_t shownIcons = 0;
            for (int32_t i = 0; i < 4; ++i) {
                const bool shown = Shown(std::string(kPanel) + "Root_Super/BGPanel/Restrain/Content/Icon" +
                                         std::to_string(i));
                EXPECT_EQ(shown, icons[static_cast<size_t>(i)]) << i;
                shownIcons += shown ? 1 : 0;
            }
            // Four hidden icons would match four false values in the loop, so at least one has to
            // be visible.
            EXPECT_GT(shownIcons, 0);
            const Text* tip = FindAny(std::string(kPanel) + "Root_Super/Tishi")->GetComponent<Text>();
            EXPECT_NE(tip->GetText().find("LV."), std::string::npos);
            // White also has full red, so a green value near zero is needed as well.
            EXPECT_GT(tip->GetColor().r, 0.9f);
            EXPECT_LT(tip->GetColor().g, 0.1f) << "red";
        } else if (shot == "prepare-taken.png") {
            EXPECT_TRUE(free->mIsSelect);
            EXPECT_TRUE(Shown(std::string(kCards) + "Item0/Select"));
            EXPECT_FALSE(panel->Card(2)->mIsSelect);
            EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
                      Words("金币不足", "Gold shortage"));
            EXPECT_TRUE(Shown("Canvas/UI/KUI_HintPanel/Normal_Hint"));
            // The label can be compared with goldNum only once the counting has ended.
            EXPECT_FALSE(panel->CountingUp());
            EXPECT_EQ(TextAt(std::string(kPanel) + "Root_Top/Top/Root_Gold/Txt_Gold"),
                      std::to_string(ModeLogicManager::m_Instance()->goldNum));
            EXPECT_GT(ModeLogicManager::m_Instance()->goldNum, 0);
        } else {
            // A name without a branch above lands here and fails, so a new picture in the session
            // needs its own branch.
            ASSERT_EQ(shot, "prepare-video.png");
            EXPECT_FALSE(Shown(std::string(kPanel) + "Root_Tutorial"));
            EXPECT_FALSE(free->mIsSelect);
            EXPECT_TRUE(Shown(std::string(kCards) + "Item0/BG/Btn/Video"));
            EXPECT_EQ(TextAt(std::string(kCards) + "Item0/BG/Btn/Text"), "");
            EXPECT_EQ(PlayerPrefs::GetInt(KUI_PreparePanel::kFirstOpenBuffKey, 0), 1);
        }
    };
    const std::vector<std::string> shots = PlaySession("prepare.txt", run);
    EXPECT_EQ(shots, (std::vector<std::string>{"prepare-first.png", "prepare-taken.png", "interim.png",
                                               "prepare-video.png"}));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PrepareSession,
                         ::testing::Values(UseLanguage::English, UseLanguage::Chinese),
                         [](const ::testing::TestParamInfo<UseLanguage>& language) {
                             // The returned word becomes the suffix of the test's name, so it must
                             // be unique and made of characters allowed there.
                             return language.param == UseLanguage::Chinese ? "Chinese" : "English";
                         });

}  // namespace
