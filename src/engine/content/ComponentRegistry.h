#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// The component types that scene and prefab files may name, by their type name. The engine registers
// its own; the game registers its components once at start (a static library would drop self-registering
// objects, so registration is explicit).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    static void Register(std::string name, Factory factory);
    // Null when no type of that name is registered.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory, std::less<>>& Table();
};

}  // namespace engine
