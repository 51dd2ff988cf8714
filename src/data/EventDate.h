#pragma once

#include <cstdint>
#include <string>

#include "engine/json/JsonRecord.h"

// One random event: a story text with two choices, the odds of each, the feedback texts and a small
// payload value. Rows come from the boss table asset; played ones are saved by EventMessage.
class EventDate {
public:
    // The feedback of a choice; records which choice was taken (Is_win) and whether its roll
    // succeeded (Is_succeed). Rolls are drawn from 0 to 99 through the global engine::Random.
    std::string GetResultFeedBreak(bool Is_first);
    // The payload text of a choice: a fixed value per event id for ids 1 to 18, else EventNum.
    std::string eventFloat(bool Is_first, bool Is_win_) const;

    bool GetIs_ShuxingShow() const { return SetGetIs_ShuxingShow; }
    void SetIs_ShuxingShow(bool value) { SetGetIs_ShuxingShow = value; }

    int32_t EventId = 0;
    std::string EventDescribe;
    std::string EventLogicOne;
    std::string EventLogicTwo;
    std::string resultFeedbackOne;
    std::string resultFeedbackTwo;
    std::string resultFeedbackThree;
    std::string resultFeedbackFore;
    std::string EventNum;
    bool Is_odds = false;
    bool Is_win = false;
    bool Is_succeed = false;
    // A display flag of the event panel; not saved.
    bool SetGetIs_ShuxingShow = false;
};

LANEKEEP_RECORD(EventDate, EventId, EventDescribe, EventLogicOne, EventLogicTwo, resultFeedbackOne,
                resultFeedbackTwo, resultFeedbackThree, resultFeedbackFore, EventNum, Is_odds, Is_win,
                Is_succeed);
