#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformBridge.h"
#include "services/AdjustManager.h"
#include "services/AnalyzeManager.h"
#include "services/PlatformClasses.h"

// The platform's classes as recorders, for tests that check what the game reports: the channel bridge's
// analytics events (main and extra texts), the attribution tokens and the analytics SDK's counted
// events ("id" or "id label"). Install it before the game starts or reports.
class PlatformRecorder {
public:
    PlatformRecorder() {
        using engine::BridgeArg;
        using Args = std::vector<BridgeArg>;
        engine::PlatformBridge::Use(std::make_unique<engine::PlatformBridge>());
        engine::PlatformBridge& bridge = engine::PlatformBridge::Current();
        bridge.AddClass(
            PlatformClasses::kChannelManager,
            {{"SendHEEvent",
              [this](const Args& args) -> BridgeArg {
                  events.push_back(args.at(0).value_or("") + (args.at(1) ? " " + *args.at(1) : ""));
                  return std::nullopt;
              }},
             {"GetUserUdid", [](const Args&) -> BridgeArg { return std::string("recorded-user"); }},
             {"SetUserLevel", [](const Args&) -> BridgeArg { return std::nullopt; }},
             {"Register", [](const Args&) -> BridgeArg { return std::nullopt; }}});
        bridge.AddClass(PlatformClasses::kAdjustManager,
                        {{"SendEvent", [this](const Args& args) -> BridgeArg {
                              tokens.push_back(args.at(0).value_or(""));
                              return std::nullopt;
                          }}});
        bridge.AddClass(
            PlatformClasses::kAnalyticsSdk,
            {{"Init", [](const Args&) -> BridgeArg { return std::nullopt; }},
             {"SetDebugLog", [](const Args&) -> BridgeArg { return std::nullopt; }},
             {"OnEvent", [this](const Args& args) -> BridgeArg {
                  counted.push_back(args.at(0).value_or("") + (args.at(1) ? " " + *args.at(1) : ""));
                  return std::nullopt;
              }}});
        // The managers look their bridges up again.
        AnalyzeManager::m_Instance()->analyze.reset();
        AdjustManager::m_Instance()->adjust = true;
    }

    // The number of analytics events whose texts contain `text`.
    int CountSent(std::string_view text) const {
        int count = 0;
        for (const std::string& event : events)
            count += event.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    bool Sent(std::string_view text) const { return CountSent(text) > 0; }
    bool Token(std::string_view token) const {
        for (const std::string& sent : tokens) {
            if (sent == token) return true;
        }
        return false;
    }
    void Clear() {
        events.clear();
        tokens.clear();
        counted.clear();
    }

    std::vector<std::string> events;
    std::vector<std::string> tokens;
    std::vector<std::string> counted;
};
