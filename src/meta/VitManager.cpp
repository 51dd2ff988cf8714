#include "meta/VitManager.h"

#include "battle/ShakeCamera.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "meta/TaskManager.h"

using namespace engine;

void VitManager::IntiCurrentVit() {
    Log::Debug("VitManager: stamina not loaded");
}

void VitManager::OnApplicationQuit() {
    if (ShakeCamera* tick = ShakeCamera::Instance()) tick->IsCanJiSuan = false;
    Log::Debug("VitManager: leave time not stored");
}

void VitManager::OnlineIntiVit() {
    Log::Debug("VitManager: regenerated stamina not added");
    if (ShakeCamera* tick = ShakeCamera::Instance()) tick->IsCanJiSuan = true;
}

void VitManager::OnlineReduceVit() {
    // The stamina is not loaded yet, so nothing regenerates.
}

int32_t VitManager::GetNetWorkTime() {
    return TaskManager::m_Instance()->CheckServerTime() ? 1 : 0;
}

int64_t VitManager::GetCurDateTime(const DateTime& time) {
    const DateTime localEpoch = DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
    return static_cast<int64_t>((time - localEpoch).TotalSeconds());
}

int32_t VitManager::CurrentPlayerVit() const {
    return PlayerPrefs::GetInt("currentVit", MaxVit);
}

void VitManager::CurrentPlayerVit(int32_t value) {
    PlayerPrefs::SetInt("currentVit", value);
}
