#include "data/PlayerDate.h"

#include "engine/core/Log.h"

using engine::Log;

void PlayerDate::Init() {
    Log::Debug("PlayerDate: records not loaded");
}

void PlayerDate::ModeAwardStart() {
    Log::Debug("PlayerDate: mode rewards not rolled over");
}

void PlayerDate::SetCurModeAwardType() {
    Log::Debug("PlayerDate: mode reward type not set");
}

void PlayerDate::TryOnInfo() {
    Log::Debug("PlayerDate: skin-trial keys not read");
}

void PlayerDate::EventValueKVLStart() {
    Log::Debug("PlayerDate: start statistics not sent");
}

void PlayerDate::SendEveryDayEventCoin() {
    Log::Debug("PlayerDate: coin tallies not sent");
}

void PlayerDate::SaveTaskOnlineTime() {
    Log::Debug("PlayerDate: task online time not saved");
}

void PlayerDate::SaveBoxProp0TimeDate() {
    Log::Debug("PlayerDate: chest 0 time not saved");
}

void PlayerDate::SaveBoxProp1TimeDate() {
    Log::Debug("PlayerDate: chest 1 time not saved");
}

void PlayerDate::SavemBoxProp0WaitOpenDate() {
    Log::Debug("PlayerDate: chest 0 waiting flag not saved");
}

void PlayerDate::SavemBoxProp1WaitOpenDate() {
    Log::Debug("PlayerDate: chest 1 waiting flag not saved");
}

void PlayerDate::SaveBoxProp0CoinStateDate() {
    Log::Debug("PlayerDate: chest 0 coin state not saved");
}

void PlayerDate::SaveBoxProp1CoinStateDate() {
    Log::Debug("PlayerDate: chest 1 coin state not saved");
}
