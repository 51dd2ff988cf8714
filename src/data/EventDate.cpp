/*
 * Decides how a choice in a random event turns out and which texts belong to it.
 * GetResultFeedBreak rolls if the event has odds, stores the choice and its outcome in the row and
 * returns the feedback, while eventFloat looks up the payload purely from its arguments and the
 * event id.
 */
#include "data/EventDate.h"

#include "engine/core/Random.h"

using namespace engine;

namespace {

// Event 1's first choice is a little easier than every other rolled first choice.
int32_t FirstChoiceOdds(int32_t eventId) {
    // The roll must be below this number: 0 to 54 succeed for event 1, 0 to 49 for the others.
    return eventId == 1 ? 55 : 50;
}
// The roll must exceed this number, so 51 to 99 succeed: 49 chances in 100.
constexpr int32_t kSecondChoiceFailsUpTo = 50;

int32_t Roll() {
    return Random::Range(0, 100);
}

}  // namespace

// Is_win records which choice was taken, not whether it succeeded.
std::string EventDate::GetResultFeedBreak(bool Is_first) {
    Is_win = Is_first;
    // Without odds no random number is drawn, and Is_succeed stays false although the choice's
    // normal feedback is returned.
    if (!Is_odds) {
        Is_succeed = false;
        return Is_first ? resultFeedbackOne : resultFeedbackTwo;
    }
    const int32_t roll = Roll();
    if (Is_first) {
        Is_succeed = roll < FirstChoiceOdds(EventId);
        return Is_succeed ? resultFeedbackOne : resultFeedbackThree;
    }
    Is_succeed = roll > kSecondChoiceFailsUpTo;
    // A failed second choice without its own text shows the success text, but Is_succeed remains
    // false.
    if (Is_succeed || resultFeedbackFore.empty()) return resultFeedbackTwo;
    return resultFeedbackFore;
}

// Is_win_ matters only for the first choice of events 1, 2, 3 and 8.
std::string EventDate::eventFloat(bool Is_first, bool Is_win_) const {
    switch (EventId) {
        case 1:
        case 8:
            return Is_first ? (Is_win_ ? "1" : "20") : "0";
        case 2:
            return Is_first ? (Is_win_ ? "30" : "20") : "0";
        case 3:
            return Is_first ? (Is_win_ ? "0.1" : "30") : "20";
        case 4:
            return Is_first ? "20" : "0";
        case 5:
            return Is_first ? "0.05" : "300";
        case 6:
            return Is_first ? "0.1" : "10";
        case 7:
            return Is_first ? "1" : "30";
        case 9:
            return Is_first ? "30" : "0";
        case 10:
            return Is_first ? "2" : "20";
        case 11:
            return Is_first ? "10" : "0.05";
        case 12:
            return "5";
        case 13:
            return "0.1";
        case 14:
        case 15:
            return Is_first ? "2" : "0";
        case 16:
            return "1";
        case 17:
            return Is_first ? "20" : "10";
        case 18:
            return "10";
        default:
            return EventNum;
    }
}
