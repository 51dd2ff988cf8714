#pragma once

#include <string>

namespace engine {
class PlatformBridge;
}

// The platform classes the game calls through the platform bridge, and the desktop's stand-ins for them.
struct PlatformClasses {
    // The publisher's channel bridge: SendHEEvent, SetUserLevel, Register, GetUserUdid.
    static constexpr const char* kChannelManager = "com.tervolo.brackmoor.gp.ChannelManager";
    // The attribution bridge: SendEvent(token, data).
    static constexpr const char* kAdjustManager = "com.tervolo.brackmoor.gp.AdjustManager";
    // The analytics SDK: Init(key, channel), SetDebugLog(flag), OnEvent(id, label).
    static constexpr const char* kAnalyticsSdk = "com.tervolo.brackmoor.gp.StatsAgent";

    // The desktop's stand-ins: the analytics events (channel bridge and SDK) become JSON lines of
    // "analytics.jsonl", the attribution events lines of "attribution.jsonl", both in `dataDir`; the user
    // id is the device's identifier. An empty dataDir keeps the events nowhere.
    static void InstallDesktop(engine::PlatformBridge& bridge, const std::string& dataDir);
};
