#include "engine/platform/Application.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<DeviceServices>& Slot() {
    static std::unique_ptr<DeviceServices> services = std::make_unique<ScriptedDeviceServices>();
    return services;
}

}  // namespace

void Application::Use(std::unique_ptr<DeviceServices> services) {
    Slot() = services ? std::move(services) : std::make_unique<ScriptedDeviceServices>();
}

DeviceServices& Application::Services() {
    return *Slot();
}

}  // namespace engine
