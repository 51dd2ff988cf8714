/*
 * Keeps the installed device services and the optional reachability override in two function-local
 * statics, so each is built on first use. Slot never holds null, which lets Services dereference
 * it unchecked.
 */
#include "engine/platform/Application.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<DeviceServices>& Slot() {
    static std::unique_ptr<DeviceServices> services = std::make_unique<ScriptedDeviceServices>();
    return services;
}

std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> reachability;
    return reachability;
}

}  // namespace

NetworkReachability Application::InternetReachability() {
    return Override() ? *Override() : Services().Reachability();
}

void Application::OverrideReachability(std::optional<NetworkReachability> reachability) {
    Override() = reachability;
}

void Application::Use(std::unique_ptr<DeviceServices> services) {
    // The previous services are destroyed here, so a reference kept from an earlier Services()
    // call dangles.
    Slot() = services ? std::move(services) : std::make_unique<ScriptedDeviceServices>();
}

DeviceServices& Application::Services() {
    return *Slot();
}

}  // namespace engine
