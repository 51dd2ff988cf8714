#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class GameObject;

// Writes one animated float of a game object ("alpha", "float:<name>"), and reads it back for the
// default pose that Rebind restores (`get` may be left empty: the value is then not restored).
// `name` is the part after "float:" ("_Die_off"), or the property itself ("alpha").
struct FloatPropertyBinder {
    std::function<void(GameObject* target, std::string_view name, float value)> set;
    std::function<std::optional<float>(GameObject* target, std::string_view name)> get;
};

// The same for colours ("color", "color:<name>").
struct ColorPropertyBinder {
    std::function<void(GameObject* target, std::string_view name, const Color& value)> set;
    std::function<std::optional<Color>(GameObject* target, std::string_view name)> get;
};

// The animator's hooks for properties that other modules own: the ui module's canvas-group and graphic
// alpha and colour, renderers' material floats. The animator writes scale, position, rotation and active
// itself; the lead registers these binders once at start.
//
// A track's property finds its binder by its full text first ("float:_Die_off"), then by the text before
// the colon ("float", "color"), so one binder can serve every named float.
class AnimatorProperties {
public:
    static void Register(const std::string& property, FloatPropertyBinder binder);
    static void Register(const std::string& property, ColorPropertyBinder binder);
    static void Unregister(std::string_view property);
    static void Clear();

    static const FloatPropertyBinder* FindFloat(std::string_view property);
    static const ColorPropertyBinder* FindColor(std::string_view property);
    // Changes with every registration, so animators know when to look their binders up again.
    static uint32_t Version();
};

}  // namespace engine
