/*
 * Manages the random events from table row to saved record. Init fills the pool of drawable events
 * and loads the saved ones, OnShowEventDate moves one event from the pool to the played list, and
 * a click spreads its payload and refreshes the slots by id. SaveEvent writes the played list out.
 */
#include "data/EventMessage.h"

#include "data/ArmyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

// The order matters: eventDate finds the slot of an id at index id - 1.
EventMessage::EventMessage()
    : slots_{&eventDate1,  &eventDate2,  &eventDate3,  &eventDate4,  &eventDate5,  &eventDate6,
             &eventDate7,  &eventDate8,  &eventDate9,  &eventDate10, &eventDate11, &eventDate12,
             &eventDate13, &eventDate14, &eventDate15, &eventDate16, &eventDate17, &eventDate18} {}

// A valid id yields the address of its slot, but the slot itself holds null until EveryBuff has
// filled it.
std::shared_ptr<EventDate>* EventMessage::eventDate(int32_t id) {
    if (id < 1 || id > static_cast<int32_t>(slots_.size())) return nullptr;
    return slots_[static_cast<size_t>(id - 1)];
}

void EventMessage::Init() {
    InitEventDateList.clear();
    const auto config = ArmyManager::LoadConfigData("BossInfoConfig");
    const auto list = config ? config->Data().find("EventDateList") : nlohmann::json::const_iterator();
    // The config test comes first, so the placeholder iterator is never compared when there is no
    // config.
    if (!config || list == config->Data().end() || !list->is_array()) {
        Log::Error("BossInfoConfig: EventDateList is missing; no random events");
    } else {
        for (const auto& row : *list) {
            auto date = std::make_shared<EventDate>();
            FromJson(row, *date, "BossInfoConfig.EventDateList");
            date->Is_win = false;
            date->Is_succeed = false;
            InitEventDateList.push_back(std::move(date));
        }
    }
    // Runs even when the table is missing, so saved events are still restored.
    LoadEvent();
}

void EventMessage::LoadEvent() {
    if (!PlayerPrefs::HasKey(setEventKey)) PlayerPrefs::SetString(setEventKey, "");
    const std::string text = PlayerPrefs::GetString(setEventKey);
    if (text.empty()) return;
    UseEventDate loaded;
    // Reading into a local keeps the current lists intact when the text cannot be read.
    if (!FromJsonText(text, loaded, setEventKey)) return;
    useEventDate = std::move(loaded);
    playEventDateList.clear();
    // The played list gets fresh copies; slots keep their old objects until EveryBuff runs.
    for (const EventDate& date : useEventDate.EventList)
        playEventDateList.push_back(std::make_shared<EventDate>(date));
}

bool EventMessage::OnShowEventDate() {
    if (InitEventDateList.empty()) {
        Log::Warning("random events: every event has been drawn; nothing to show");
        return false;
    }
    // The upper bound is exclusive, so three events give an index of 0 to 2; the empty pool was
    // ruled out above.
    const int32_t index = Random::Range(0, static_cast<int32_t>(InitEventDateList.size()));
    mCurShowEventDate = InitEventDateList[static_cast<size_t>(index)];
    playEventDateList.push_back(mCurShowEventDate);
    InitEventDateList.erase(InitEventDateList.begin() + index);
    return true;
}

// Both click handlers do the same work. Before the first draw there is no shown event, so
// functionsNum returns at once and only the slots are refreshed.
void EventMessage::OnclickOne() {
    functionsNum(mCurShowEventDate);
    EveryBuff();
}

void EventMessage::OnclickTwo() {
    functionsNum(mCurShowEventDate);
    EveryBuff();
}

void EventMessage::functionsNum(const std::shared_ptr<EventDate>& date) {
    if (!date) return;
    const std::string num = date->EventNum;
    for (const auto& played : playEventDateList) {
        if (played->EventId == date->EventId) played->EventNum = num;
    }
}

// Slots whose id is not in the played list keep what they held.
void EventMessage::EveryBuff() {
    for (const auto& played : playEventDateList) {
        if (auto* slot = eventDate(played->EventId)) *slot = played;
    }
}

void EventMessage::SaveEvent() {
    useEventDate.EventList.clear();
    for (const auto& played : playEventDateList)
        useEventDate.EventList.push_back(*played);
    const std::string text = ToJsonText(useEventDate);
    // An empty text is not stored, so the previous save survives.
    if (!text.empty()) PlayerPrefs::SetString(setEventKey, text);
}

// The slots, the shown event and the pool are left alone; Init is what refills the pool.
void EventMessage::Clean() {
    PlayerPrefs::SetString(setEventKey, "");
    playEventDateList.clear();
}
