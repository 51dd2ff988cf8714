#include "services/AdjustManager.h"

#include "engine/core/Log.h"

void AdjustManager::SendEvent(const std::string& eventName,
                              const std::map<std::string, std::string>& /*data*/) {
    engine::Log::Debug("attribution: event " + eventName + " not sent");
}
