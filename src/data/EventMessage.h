#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventDate.h"
#include "engine/json/JsonRecord.h"
#include "framework/Single.h"

// The saved list of played events.
struct UseEventDate {
    std::vector<EventDate> EventList;
};

LANEKEEP_RECORD(UseEventDate, EventList);

// Draws random events from the boss table, records the played ones and keeps them as JSON under
// "setEventKey". Events are shared: the shown event, its entry in the played list and its slot are the
// same object. The bomber's death blast reads eventDate11.
class EventMessage : public Single<EventMessage> {
public:
    static inline const std::string setEventKey = "setEventKey";

    EventMessage();
    // The slots are addressed through pointers to the fields, so the singleton is never copied.
    EventMessage(const EventMessage&) = delete;
    EventMessage& operator=(const EventMessage&) = delete;

    // Copies the table rows into InitEventDateList (the choice results cleared), then LoadEvent.
    void Init();
    // Reads the played events; a missing key is created empty, an unreadable text logs and is ignored.
    void LoadEvent();
    // Draws an event not drawn yet with equal chance and moves it to the played list. With none left it
    // logs, shows nothing and returns false.
    bool OnShowEventDate();
    void OnclickOne();
    void OnclickTwo();
    // Copies date's EventNum into every played event with the same id.
    void functionsNum(const std::shared_ptr<EventDate>& date);
    // Puts every played event with an id from 1 to 18 into its slot; a later one of an id wins.
    void EveryBuff();
    void SaveEvent();
    void Clean();

    // The slot of event id 1 to 18, or null for another id.
    std::shared_ptr<EventDate>* eventDate(int32_t id);

    std::shared_ptr<EventDate> eventDate1, eventDate2, eventDate3, eventDate4, eventDate5, eventDate6,
        eventDate7, eventDate8, eventDate9, eventDate10, eventDate11, eventDate12, eventDate13, eventDate14,
        eventDate15, eventDate16, eventDate17, eventDate18;
    std::vector<std::shared_ptr<EventDate>> InitEventDateList;
    std::vector<std::shared_ptr<EventDate>> playEventDateList;
    UseEventDate useEventDate;
    std::shared_ptr<EventDate> mCurShowEventDate;

private:
    std::array<std::shared_ptr<EventDate>*, 18> slots_;
};
