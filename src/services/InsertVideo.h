#pragma once

#include <cstdint>
#include <string>

// One interstitial request with the screen that asks for it, and a context id of its own. This
// desktop build has no advertisement SDK: Play shows nothing and logs the request, and nothing at all
// while the battle HUD shows.
class InsertVideo {
public:
    InsertVideo(std::string mainScene, std::string subScene);

    const std::string& MainScene() const { return mainScene_; }
    const std::string& SubScene() const { return subScene_; }
    const std::string& SessionId() const { return sessionId_; }
    // Whether the interstitial was shown (requested).
    bool Play();

    // Interstitials requested in this run (tests).
    static inline int32_t played = 0;

private:
    std::string mainScene_;
    std::string subScene_;
    std::string sessionId_;
};
