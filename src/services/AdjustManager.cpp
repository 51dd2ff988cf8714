/*
 * Counts scaled play time across runs and sends one attribution event as each play-time threshold
 * is crossed; other code can send events by token too. Init restores the stored seconds and sets
 * the bridge flag that SendEvent tests, so it has to run before the first Update. Update adds
 * time, spends milestones and writes the total back.
 */
#include "services/AdjustManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AnalyzeManager.h"
#include "services/PlatformClasses.h"

using namespace engine;

namespace {

constexpr const char* kGameTimeKey = "GameTime";

}  // namespace

std::string AdjustManager::Token(const std::string& name) {
    return Settings::GetString("attribution.tokens." + name);
}

bool AdjustManager::Init(const ParamArray& pParas) {
    GameTime = PlayerPrefs::GetFloat(kGameTimeKey, 0.0f);
    adjust = PlatformBridge::Current().GetInstance(PlatformClasses::kAdjustManager);
    // Reaching a threshold exactly counts as passed, here and in Update. With 75 s stored, the
    // flags become false, true, true.
    for (size_t i = 0; i < kMilestones.size(); ++i)
        pending[i] = GameTime < kMilestones[i].seconds;
    sinceSave_ = 0.0f;
    return BaseManager<AdjustManager>::Init(pParas);
}

void AdjustManager::Update(float SecTime, float /*unscaledDeltaTime*/) {
    if (SecTime <= 0.0f) return;
    GameTime += SecTime;
    sinceSave_ += SecTime;
    bool passed = false;
    for (size_t i = 0; i < kMilestones.size(); ++i) {
        if (!pending[i] || GameTime < kMilestones[i].seconds) continue;
        // Cleared before sending, so a milestone is spent even if SendEvent drops it for want of a
        // token or bridge.
        pending[i] = false;
        passed = true;
        SendEvent(Settings::GetString(kMilestones[i].tokenKey));
    }
    if (passed || sinceSave_ >= kSaveEvery) SaveGameTime();
}

bool AdjustManager::Exit() {
    SaveGameTime();
    return true;
}

void AdjustManager::SaveGameTime() {
    sinceSave_ = 0.0f;
    PlayerPrefs::SetFloat(kGameTimeKey, GameTime);
}

void AdjustManager::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& data) {
    if (eventName.empty()) {
        Log::Debug("attribution: an event without a token is not sent");
        return;
    }
    if (!adjust) return;
    std::optional<std::string> json;
    if (!data.empty()) {
        // HEEvent types values by their look: "5" goes out as a number.
        HEEvent object;
        for (const auto& [key, value] : data)
            object.Value(key, value);
        json = object.ToText();
    }
    std::string error;
    PlatformBridge::Current().Invoke(PlatformClasses::kAdjustManager, "SendEvent", {eventName, json}, &error);
    if (!error.empty()) Log::Error("attribution: " + error);
}
