#include "battle/CameraAnimatior.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/VitManager.h"

// The home panel's part of the weekly endless countdown, which the battle camera's director runs.

using namespace engine;

void KUI_CompoundPanel::SetEndlessCount(int32_t num) {
    PlayerPrefs::SetInt("EndlessIsEnd", num);
    if (KUI_CompoundPanel* panel = Current()) panel->EndlessIsCount = num;
}

void KUI_CompoundPanel::RefreshEndlessCount() {
    if (!PlayerPrefs::HasKey("EndlessIsEnd")) SetEndlessCount(0);
    CameraAnimatior* director = CameraAnimatior::Instance();
    if (director == nullptr) return;
    const bool hasTime = VitManager::m_Instance()->GetNetWorkTime() == 0;
    if (endlessTimeKnown_ == hasTime) return;
    endlessTimeKnown_ = hasTime;
    if (hasTime) {
        director->GetStringEndledd(Global::GetCurDateTime());
    } else {
        director->StopEndlessCount();
    }
}
