#pragma once

#include <map>
#include <string>

#include "framework/BaseManager.h"

// The attribution manager: sends attribution events through the platform bridge.
class AdjustManager : public BaseManager<AdjustManager> {
public:
    // Sends the event of the six-character token `eventName`, with `data` as a JSON object text (nothing
    // when empty).
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& data);
};
