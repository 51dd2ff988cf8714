/*
 * Keeps float and colour binders in one process-wide registry, keyed by property text.
 * Registering, unregistering and clearing all raise a shared version number. The find methods
 * return pointers into the tables, so a caller that keeps one has to compare versions and look it
 * up again after a change.
 */
#include "engine/anim/AnimatorProperties.h"

#include <map>

namespace engine {

namespace {

struct Registry {
    std::map<std::string, FloatPropertyBinder, std::less<>> floats;
    std::map<std::string, ColorPropertyBinder, std::less<>> colors;
    uint32_t version = 1;
};

Registry& Table() {
    static Registry registry;
    return registry;
}

template <class Map>
auto FindIn(const Map& map, std::string_view property) -> const typename Map::mapped_type* {
    // The full text wins over the part before the colon. With only "float" registered,
    // "float:_Die_off" misses here and then finds "float"; an unregistered "alpha" has no colon
    // and gives null.
    if (auto it = map.find(property); it != map.end()) return &it->second;
    const size_t colon = property.find(':');
    if (colon == std::string_view::npos) return nullptr;
    if (auto it = map.find(property.substr(0, colon)); it != map.end()) return &it->second;
    return nullptr;
}

}  // namespace

void AnimatorProperties::Register(const std::string& property, FloatPropertyBinder binder) {
    Table().floats[property] = std::move(binder);
    ++Table().version;
}

void AnimatorProperties::Register(const std::string& property, ColorPropertyBinder binder) {
    Table().colors[property] = std::move(binder);
    ++Table().version;
}

void AnimatorProperties::Unregister(std::string_view property) {
    if (auto it = Table().floats.find(property); it != Table().floats.end()) Table().floats.erase(it);
    if (auto it = Table().colors.find(property); it != Table().colors.end()) Table().colors.erase(it);
    // Raised even when neither table held the property.
    ++Table().version;
}

void AnimatorProperties::Clear() {
    Table().floats.clear();
    Table().colors.clear();
    ++Table().version;
}

const FloatPropertyBinder* AnimatorProperties::FindFloat(std::string_view property) {
    return FindIn(Table().floats, property);
}

const ColorPropertyBinder* AnimatorProperties::FindColor(std::string_view property) {
    return FindIn(Table().colors, property);
}

uint32_t AnimatorProperties::Version() {
    return Table().version;
}

}  // namespace engine
