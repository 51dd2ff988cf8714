// The soldiers' bubbles: reading the chat tables and rotating through their lines from the saved
// record, the emoji text of each army type, the bubble overlap test, and the bubbles over units in a
// started game (the first request only sets up, a busy bubble drops a request, stacking, the 5 s end).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/interface/ChatInfoManager.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/GameChatSoloItem.h"
#include "battle/interface/KUI_ChatPanel.h"
#include "battle/units/PlayBase.h"
#include "data/PlayerDate.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/EmojiText.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Builds a chat table as ParseChat expects it: a header line, then rows of group, icon and text
// separated by bars, each closed by the given line end.
std::string Table(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text = "Id|Icon|Chat" + end;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

class ChatLinesTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // The record of used lines and the parsed tables are shared by the whole program, so both
        // are emptied; otherwise a rotation would begin wherever an earlier test left it.
        PlayerDate::mChatUseList.fill(0);
        chat_ = ChatInfoManager::m_Instance();
        chat_->mChatDic.clear();
    }
    ChatInfoManager* chat_ = nullptr;
};

}  // namespace

TEST_F(ChatLinesTest, AGroupRotatesFromItsSecondLineAndTheSlotIsSaved) {
    // The row of group 1 stands between those of group 0, which shows that lines are gathered by
    // their group number and not by neighbouring position.
    chat_->ParseChat(Table({"0|1|one", "1|0|other group", "0|2|two", "0|3|three"}), "Solo_Attack");
    std::vector<std::string> lines;
    std::vector<int32_t> slots;
    // The slot moves on before the line is read. From 0 it goes to 1 and gives "two", then to 2
    // for "three", then wraps to 0 for "one". That is why the first line comes last in a round.
    for (int i = 0; i < 5; ++i) {
        lines.push_back(chat_->GetSoloAttack().Chat);
        slots.push_back(PlayerDate::mChatUseList[6]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"two", "three", "one", "two", "three"}));
    EXPECT_EQ(slots, (std::vector<int32_t>{1, 2, 0, 1, 2}));
    // The saved text lists the slots in order, separated by bars. Slot 6 is the seventh value, and
    // it holds 2 after the fifth call.
    EXPECT_EQ(PlayerDate::mChatUseListStr.substr(0, 13), "0|0|0|0|0|0|2") << "the record is rewritten";

    // A place kept from a longer group starts again at the first line.
    PlayerDate::mChatUseList[6] = 7;
    EXPECT_EQ(chat_->GetSoloAttack().Chat, "one");
}

TEST_F(ChatLinesTest, DefenceAndIdleReadOneTableWithRotationsOfTheirOwn) {
    chat_->ParseChat(Table({"0|0|a", "0|0|b", "0|0|c"}), "Solo_Def");
    // Defence moves slot 7 from 0 to 1 and then 2, giving "b" and "c". Idle reads the same lines
    // through slot 8, which is still 0, so it gives "b" again.
    EXPECT_EQ(chat_->GetSoloDef().Chat, "b");
    EXPECT_EQ(chat_->GetSoloDef().Chat, "c");
    EXPECT_EQ(chat_->GetSoloIdle().Chat, "b");
    EXPECT_EQ(PlayerDate::mChatUseList[7], 2);
    EXPECT_EQ(PlayerDate::mChatUseList[8], 1);
}

TEST_F(ChatLinesTest, ClickTablesKeepTheirNormalAndImpatientGroupsApart) {
    // In a click table group 0 holds the normal lines and group 1 the impatient ones. With a
    // single line the slot wraps straight back to 0; with two it moves from 0 to 1 and gives
    // "cross 2".
    chat_->ParseChat(Table({"0|0|calm", "1|0|cross 1", "1|0|cross 2"}), "Solo_Sword");
    EXPECT_EQ(chat_->GetSwordNormal().Chat, "calm") << "a group of one always gives its line";
    EXPECT_EQ(chat_->GetSwordNormal().Chat, "calm");
    EXPECT_EQ(chat_->GetSwordImpatient().Chat, "cross 2");
    EXPECT_EQ(PlayerDate::mChatUseList[17], 1);
}

TEST_F(ChatLinesTest, LinesThatDoNotReadAreSkippedAndMissingLinesGiveNothing) {
    chat_->ParseChat(
        Table({"0|1", "x|1|not a group", "0|y|not an icon", "||0||1||fields between||", "", "0|2|kept"}),
        "Solo_Win");
    const auto& group = chat_->mChatDic["Solo_Win"].chatLis[0];
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].Chat, "fields between") << "empty fields are dropped before counting";
    EXPECT_EQ(group[0].Icon, 1);
    EXPECT_EQ(group[1].Chat, "kept");
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "table \"Solo_Win\" line 2"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "table \"Solo_Win\" line 3"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "table \"Solo_Win\" line 4"));

    // No table, an empty table (bare LF line ends make one line: the header), a missing group.
    chat_->ParseChat(Table({"0|0|a", "0|0|b"}, "\n"), "Solo_RunAway");
    EXPECT_TRUE(chat_->mChatDic["Solo_RunAway"].chatLis.empty());
    // A value other than 0 is needed here, because a slot reset to 0 could not be told from one
    // left alone.
    PlayerDate::mChatUseList[13] = 1;
    EXPECT_EQ(chat_->GetRunAway().Chat, "");
    EXPECT_EQ(PlayerDate::mChatUseList[13], 1) << "the slot stays as it was";
    EXPECT_EQ(chat_->GetMillNormal().Chat, "");
    // The failed requests above leave the other tables usable: the slot for wins moves from 0 to 1
    // and gives the second of the two lines that were kept.
    EXPECT_EQ(chat_->GetWin().Chat, "kept");
}

// Edges count as part of a rectangle, so x 10 against x 10 overlaps while 10.01 does not. The
// ranges must meet in both x and y, and either corner of a rectangle may be given first.
TEST(ChatBubbleShape, RectanglesOverlapWhenTheyTouch) {
    struct Case {
        const char* what;
        float x3, y3, x4, y4;
        bool overlap;
    };
    // The first rectangle is (0, 0)-(10, 4).
    const std::vector<Case> cases = {
        {"inside", 2, 1, 4, 2, true},
        {"touching on the right", 10, 0, 14, 4, true},
        {"touching on top, corners given the other way round", 14, 8, 10, 4, true},
        {"just clear on the right", 10.01f, 0, 14, 4, false},
        {"just clear above", 0, 4.01f, 10, 8, false},
        {"overlapping in x only", 2, 5, 4, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GameChatSoloItem::JudgeRectangleIntersect(0, 0, 10, 4, c.x3, c.y3, c.x4, c.y4), c.overlap);
    }
}

namespace {

// A started game with the bubble panel set up and two units at the same spot, so their bubbles
// overlap.
class ChatBubblesTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
        // Fetching the manager does not set up the panel, which is left to the tests.
        chat_ = GameChatManager::m_Instance();
    }

    std::shared_ptr<PlayBase> Unit(ArmyType type, float x = 0.0f) {
        GameObject* obj = GameObject::Create("unit");
        obj->GetTransform()->SetPosition({x, 0.0f, 22.0f});
        auto unit = std::make_shared<PlayBase>(obj);
        unit->type = type;
        // The bubbles are given plain pointers to units, so the fixture keeps every unit alive
        // until the test ends.
        units_.push_back(unit);
        return unit;
    }
    // Valid only once the panel exists, that is after InitConfig or a first StartSoundChat; before
    // that there is nothing to dereference.
    KUI_ChatPanel& Panel() { return *chat_->UI_ChatPanel; }
    static bool Showing(const engine::Ref<GameChatSoloItem>& item) {
        // An empty reference counts as not showing, and so does an item whose parent is switched
        // off.
        return item && item->GetGameObject()->ActiveInHierarchy();
    }
    static std::string TextOf(const engine::Ref<GameChatSoloItem>& item) { return item->Chat()->LastText(); }

    GameChatManager* chat_ = nullptr;
    std::vector<std::shared_ptr<PlayBase>> units_;
};

}  // namespace

TEST_F(ChatBubblesTest, TheFirstEmojiRequestOnlySetsUpAndLaterOnesShowTheTypesFacesForFiveSeconds) {
    const auto sword = Unit(ArmyType::eArmySword_1);
    // This request is used up by creating the panel and reading the tables. The same call has to
    // be made again before a bubble appears.
    chat_->StartSoundChat(sword.get());
    ASSERT_TRUE(chat_->isInit);
    ASSERT_NE(chat_->UI_ChatPanel, nullptr);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ChatPanel"));
    EXPECT_TRUE(Panel().mSoundList.empty()) << "the set-up shows no bubble";
    EXPECT_FALSE(ChatInfoManager::m_Instance()->mChatDic.empty()) << "the chat tables are read";

    chat_->StartSoundChat(sword.get());
    ASSERT_EQ(Panel().mSoundList.size(), 1u);
    const auto bubble = Panel().mSoundList[0];
    EXPECT_TRUE(Showing(bubble));
    EXPECT_EQ(bubble->FollowedUnit(), sword.get());
    EXPECT_EQ(TextOf(bubble), " <t=1,em1,2>    <t=1,em1,2>    <t=1,em1,2> ");

    const auto archer = Unit(ArmyType::eArmyShooter_2, 2.0f);
    chat_->StartSoundChat(archer.get());
    EXPECT_EQ(bubble->FollowedUnit(), sword.get()) << "a request while the emoji bubble shows is dropped";
    EXPECT_EQ(Panel().mSoundList.size(), 1u);

    // The two waits bracket the 5 s life of a bubble: at 4.8 s it still shows, at 5.2 s it is
    // hidden and has let go of its unit.
    RunSeconds(4.8);
    EXPECT_TRUE(Showing(bubble));
    RunSeconds(0.4);
    EXPECT_FALSE(Showing(bubble));
    EXPECT_FALSE(bubble->mIsShow);
    EXPECT_EQ(bubble->FollowedUnit(), nullptr);

    for (const auto& [type, face] :
         std::vector<std::pair<ArmyType, std::string>>{{ArmyType::eArmyShooter_2, "em5"},
                                                       {ArmyType::eArmyMaster_3, "em7"},
                                                       {ArmyType::eArmyMill_4, "em2"}}) {
        SCOPED_TRACE(face);
        const auto unit = Unit(type);
        chat_->StartSoundChat(unit.get());
        EXPECT_EQ(TextOf(bubble).substr(0, 12), " <t=1," + face + ",2>");
        // Closed by hand instead of waiting 5 s, because the same bubble serves the next type and
        // a request is dropped while it shows.
        chat_->CloseSoundChat(unit.get());
        EXPECT_FALSE(Showing(bubble));
    }
}

TEST_F(ChatBubblesTest, AnEmojiBubbleBesideTwoSpeechBubblesStacksAboveTheHigherOneItOverlaps) {
    const auto first = Unit(ArmyType::eArmySword_1);
    const auto second = Unit(ArmyType::eArmyMaster_3);
    // Sets up the panel directly, so no bubble request is spent on it.
    chat_->InitConfig();
    KUI_ChatPanel& panel = Panel();
    panel.ShowChatSoloItem(first.get(), SoloChatType::SoloAttack);
    // The unit already has a speech bubble, so this repeat must not take the second one.
    panel.ShowChatSoloItem(first.get(), SoloChatType::SoloAttack);
    EXPECT_EQ(panel.mSoloList.size(), 1u) << "one speech bubble per unit";
    panel.ShowChatSoloItem(second.get(), SoloChatType::Win);
    ASSERT_EQ(panel.mSoloList.size(), 2u);
    // Bubbles are placed while frames run, so their offsets can only be read after a short wait.
    RunSeconds(0.2);
    const auto lower = panel.mSoloList[0];
    const auto upper = panel.mSoloList[1];
    EXPECT_TRUE(Showing(lower));
    EXPECT_TRUE(Showing(upper));
    EXPECT_EQ(upper->GetGameObject()->Name(), "2");
    // Positions are measured between centres: half of each height plus the line space leaves
    // exactly that space between the two facing edges.
    const float gap =
        lower->Pos()->GetRect().height / 2 + upper->Pos()->GetRect().height / 2 + GameChatSoloItem::lineSpace;
    EXPECT_FLOAT_EQ(upper->mOffset.y, gap) << "the second stands above the first";

    const auto third = Unit(ArmyType::eArmyShooter_2);
    // At most two speech bubbles exist. The third unit gets none, and no waiting request is kept
    // for it.
    panel.ShowChatSoloItem(third.get(), SoloChatType::SoloDef);
    EXPECT_EQ(panel.mSoloList.size(), 2u) << "both speech bubbles busy: dropped";

    panel.ShowChatSoundItem(third.get());
    ASSERT_EQ(panel.mSoundList.size(), 1u);
    const auto emoji = panel.mSoundList[0];
    EXPECT_FALSE(Showing(emoji)) << "off while it is placed";
    RunSeconds(0.2);
    EXPECT_TRUE(Showing(emoji));
    // Measured from the upper bubble, since standing clear of only the lower one would put the
    // emoji on top of the upper one. Its centre goes half of each height plus the line space above
    // the upper centre.
    const float above = upper->Pos()->AnchoredPosition().y + upper->Pos()->GetRect().height / 2 +
                        emoji->Pos()->GetRect().height / 2 + GameChatSoloItem::lineSpace;
    EXPECT_NEAR(emoji->Pos()->AnchoredPosition().y, above, 1e-3f) << "above the higher of the two";

    // One call hides speech and emoji bubbles alike, without waiting for their time to run out.
    panel.CloseChat();
    EXPECT_FALSE(Showing(lower) || Showing(upper) || Showing(emoji));
}
