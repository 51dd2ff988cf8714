/*
 * Checks how a story event is drawn, answered and remembered. The first tests build single events
 * by hand and script the random source, so a roll just below or above a limit decides the feedback
 * text and the flags. The fixture tests then run the shared event table: a draw moves an entry
 * from the remaining list to the played list, a choice writes its payload into played events, and
 * saving puts the played list into PlayerPrefs, where the next Init finds it. Scripted rolls must
 * be installed before the call that draws.
 */
#include "data/EventMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/EventDate.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

// The raw value that makes Random::Range(0, size) return index.
uint64_t IndexDraw(int32_t index, int32_t size) {
    // The raw range is cut into size equal slices and the middle of slice index is taken, so
    // rounding at a slice border cannot move the result to a neighbour. Index 54 of 100 lands at
    // about 54.5 percent of the range. Size must not be zero, and index must lie in 0 to size - 1.
    const uint64_t step = UINT64_MAX / static_cast<uint64_t>(size);
    return static_cast<uint64_t>(index) * step + step / 2;
}

void ScriptRolls(std::vector<uint64_t> raws) {
    Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
}

// The four feedback texts differ so that a returned string shows which branch ran. Pass an empty
// fore to reach the fallback of a failed second choice.
EventDate Event(int32_t id, bool odds, const std::string& fore = "fore") {
    EventDate date;
    date.EventId = id;
    date.Is_odds = odds;
    date.resultFeedbackOne = "one";
    date.resultFeedbackTwo = "two";
    date.resultFeedbackThree = "three";
    date.resultFeedbackFore = fore;
    date.EventNum = "7";
    return date;
}

TEST(EventDate, RollsEachChoiceAgainstItsOdds) {
    struct Case {
        int32_t eventId;
        bool first;
        int32_t roll;
        std::string fore;
        std::string feedback;
        bool succeed;
    };
    // Event 1's first choice succeeds at roll 54 and fails at 55; event 2's succeeds at 49 and
    // fails at 50. Event 2's second choice runs the other way: 50 still fails and 51 succeeds.
    // When that failure has no fore text, "two" is shown although Is_succeed stays false.
    const Case cases[] = {
        {1, true, 0, "fore", "one", true},     {1, true, 54, "fore", "one", true},
        {1, true, 55, "fore", "three", false}, {2, true, 49, "fore", "one", true},
        {2, true, 50, "fore", "three", false}, {2, false, 0, "fore", "fore", false},
        {2, false, 50, "fore", "fore", false}, {2, false, 50, "", "two", false},
        {2, false, 51, "fore", "two", true},   {1, false, 99, "fore", "two", true},
    };
    for (const Case& c : cases) {
        ScriptRolls({IndexDraw(c.roll, 100)});
        EventDate date = Event(c.eventId, true, c.fore);
        EXPECT_EQ(date.GetResultFeedBreak(c.first), c.feedback) << c.eventId << " roll " << c.roll;
        EXPECT_EQ(date.Is_succeed, c.succeed) << c.eventId << " roll " << c.roll;
        EXPECT_EQ(date.Is_win, c.first);
    }
}

TEST(EventDate, WithoutOddsGivesTheChoicesPlainFeedbackWithoutDrawing) {
    ScriptRolls({});
    EventDate date = Event(3, false);
    // Set to true beforehand, so the check after the call proves that the call itself resets it.
    date.Is_succeed = true;
    EXPECT_EQ(date.GetResultFeedBreak(true), "one");
    EXPECT_FALSE(date.Is_succeed);
    EXPECT_EQ(date.GetResultFeedBreak(false), "two");
    EXPECT_FALSE(date.Is_win);
}

TEST(EventDate, GivesThePayloadOfEachChoice) {
    struct Case {
        int32_t eventId;
        bool first;
        bool win;
        std::string payload;
    };
    // The payload depends on the event id, the choice and whether it was won. Events 19 and 0 give
    // "7", the text that Event() puts in EventNum.
    const Case cases[] = {
        {1, true, true, "1"},    {1, true, false, "20"},  {1, false, true, "0"},     {8, true, true, "1"},
        {2, true, true, "30"},   {2, true, false, "20"},  {3, true, true, "0.1"},    {3, true, false, "30"},
        {3, false, true, "20"},  {4, true, false, "20"},  {4, false, true, "0"},     {5, true, true, "0.05"},
        {5, false, true, "300"}, {6, true, true, "0.1"},  {6, false, true, "10"},    {7, true, true, "1"},
        {7, false, true, "30"},  {9, true, true, "30"},   {9, false, true, "0"},     {10, true, true, "2"},
        {10, false, true, "20"}, {11, true, true, "10"},  {11, false, true, "0.05"}, {12, false, true, "5"},
        {13, true, true, "0.1"}, {14, true, true, "2"},   {15, false, true, "0"},    {16, false, true, "1"},
        {17, true, true, "20"},  {17, false, true, "10"}, {18, true, true, "10"},    {19, true, true, "7"},
        {0, false, false, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Event(c.eventId, false).eventFloat(c.first, c.win), c.payload)
            << c.eventId << (c.first ? " first" : " second") << (c.win ? " win" : "");
    }
}

class EventMessageTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // Init reads and writes the saved list, so the base set-up has to come first.
        events->Init();
    }

    EventMessage* events = EventMessage::m_Instance();
};

TEST_F(EventMessageTest, StartsWithTheWholeTableAndNothingPlayed) {
    EXPECT_EQ(events->InitEventDateList.size(), 18u);
    EXPECT_TRUE(events->playEventDateList.empty());
    // The key is written even when nothing has been played, so its presence does not mean that
    // there are saved events.
    EXPECT_TRUE(PlayerPrefs::HasKey(EventMessage::setEventKey));
    EXPECT_EQ(PlayerPrefs::GetString(EventMessage::setEventKey), "");
    EXPECT_EQ(events->eventDate11, nullptr);
}

TEST_F(EventMessageTest, DrawsEveryEventOnceAndThenNothing) {
    std::set<int32_t> drawn;
    for (int i = 0; i < 18; ++i) {
        ASSERT_TRUE(events->OnShowEventDate());
        drawn.insert(events->mCurShowEventDate->EventId);
        EXPECT_EQ(events->playEventDateList.back(), events->mCurShowEventDate);
    }
    EXPECT_EQ(drawn.size(), 18u);
    EXPECT_TRUE(events->InitEventDateList.empty());
    // Cleared so that the count below covers only the nineteenth draw, which fails and leaves the
    // played list as it was.
    Log().Clear();
    EXPECT_FALSE(events->OnShowEventDate());
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(events->playEventDateList.size(), 18u);
}

TEST_F(EventMessageTest, DrawsThePositionTheGeneratorGives) {
    // Read before the draw, because drawing takes the entry out of this list.
    const int32_t expectedId = events->InitEventDateList[4]->EventId;
    ScriptRolls({IndexDraw(4, 18)});
    ASSERT_TRUE(events->OnShowEventDate());
    EXPECT_EQ(events->mCurShowEventDate->EventId, expectedId);
    EXPECT_EQ(events->InitEventDateList.size(), 17u);
}

TEST_F(EventMessageTest, AChoiceCopiesThePayloadIntoEveryPlayedEventOfItsIdAndFillsTheSlot) {
    auto earlier = std::make_shared<EventDate>(Event(11, false));
    earlier->EventNum = "old";
    events->playEventDateList.push_back(earlier);
    // The position of event 11 is searched for, so the test does not depend on the table's order.
    const int32_t index = [&] {
        for (size_t i = 0; i < events->InitEventDateList.size(); ++i) {
            if (events->InitEventDateList[i]->EventId == 11) return static_cast<int32_t>(i);
        }
        return -1;
    }();
    ASSERT_GE(index, 0);
    ScriptRolls({IndexDraw(index, 18)});
    ASSERT_TRUE(events->OnShowEventDate());
    // For event 11 this gives "0.05", which differs from "old", so the check on the earlier event
    // can only pass if OnclickTwo copied it.
    events->mCurShowEventDate->EventNum = events->mCurShowEventDate->eventFloat(false, false);
    events->OnclickTwo();
    EXPECT_EQ(earlier->EventNum, "0.05");
    EXPECT_EQ(events->eventDate11, events->mCurShowEventDate);
    EXPECT_EQ(*events->eventDate(11), events->eventDate11);
    EXPECT_EQ(events->eventDate(19), nullptr);
}

TEST_F(EventMessageTest, KeepsThePlayedEventsAcrossARestartUntilCleaned) {
    Random::InitState(7);
    events->OnShowEventDate();
    events->OnShowEventDate();
    events->mCurShowEventDate->GetResultFeedBreak(true);
    const int32_t lastId = events->mCurShowEventDate->EventId;
    events->SaveEvent();

    // Emptied in memory so that the two events can only come back from the store.
    events->playEventDateList.clear();
    events->Init();
    ASSERT_EQ(events->playEventDateList.size(), 2u);
    EXPECT_EQ(events->playEventDateList[1]->EventId, lastId);
    EXPECT_TRUE(events->playEventDateList[1]->Is_win);

    events->Clean();
    EXPECT_TRUE(events->playEventDateList.empty());
    // A second Init shows that Clean removed the stored list as well as the one in memory.
    events->Init();
    EXPECT_TRUE(events->playEventDateList.empty());
}

TEST_F(EventMessageTest, AnUnreadableSavedListIsLoggedAndIgnored) {
    PlayerPrefs::SetString(EventMessage::setEventKey, "[broken");
    Log().Clear();
    events->Init();
    EXPECT_TRUE(events->playEventDateList.empty());
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1);
}

}  // namespace
