#pragma once

// Animator controllers: the state machines that Animator components run, read from content (asset type
// "controller"). A controller is shared by every animator that uses it and never changes after loading.
//
// JSON form:
//   {
//     "parameters": [
//       {"name": "Open", "type": "bool", "default": false},      // bool, float, int, trigger
//       {"name": "Close", "type": "trigger"}
//     ],
//     "layers": [{                                               // or "states"/"transitions" at the top
//       "name": "Base Layer",                                    //   level for a single layer
//       "defaultState": "Enter",                                 // the first state when left out
//       "states": [
//         {"name": "Enter", "length": 0.3,                       // seconds; left out: the last key or event
//          "loop": false, "speed": 1,                            // "speedParameter": a float parameter
//          "tracks": [                                           //   that multiplies the speed
//            {"path": "", "property": "scale",
//             "keys": [[0, [0.6, 0.6, 1]], [0.2, [1.1, 1.1, 1]], [0.3, [1, 1, 1]]]},
//            {"path": "Frame", "property": "alpha", "curve": [[0, 0], [0.3, 1]]},
//            {"path": "Frame/Title", "property": "position", "curves": {"y": [[0, -80], [0.3, 0]]}}
//          ],
//          "events": [{"time": 0.3, "function": "OnEnterDone", "argument": 1}]},
//         {"name": "Update", "length": 1, "loop": true},
//         {"name": "Exit", "length": 0.2,
//          "tracks": [{"path": "", "property": "scale", "keys": [[0, 1], [0.2, 0]]}]}
//       ],
//       "transitions": [
//         {"from": "Enter", "to": "Update", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
//         {"from": "Any", "to": "Exit", "conditions": [{"parameter": "Close", "mode": "If"}]}
//       ]
//     }]
//   }
//
// Tracks animate a property of the object at `path` below the animator's object ("" is the object
// itself): "scale", "position" (local) and "rotation" (local Euler degrees) as three components,
// "alpha" and "float:<name>" as one, "color" as four (r, g, b, a), "active" as one stepped value (on at
// 0.5 and above). A track gives either
//   "curve": <curve>                          one-component properties,
//   "curves": {"x": <curve>, "z": <curve>}     some components ("r", "g", "b", "a" for colours), or a list
//                                               in component order with null for a component left alone,
//   "keys": [[t, value], ...]                  a value per key: a number, [x, y, z] (a number for a uniform
//                                               scale), a colour ("#RRGGBBAA" or [r, g, b, a]), true/false;
//                                               "interpolation": "smooth" (default), "linear" or "constant".
// Curves are AnimationCurve JSON (see AnimationCurve.h). Components no track animates keep their value.
//
// Events call GameObject::SendMessage(function, argument) on the animator's object each time the state's
// time passes theirs (seconds into the state; an integer, a float or a text argument, or none).
//
// Transitions run from a state or from "Any" (checked first). All conditions must hold:
// {"parameter", "mode": If | IfNot (bool, trigger), Greater | Less (float, int), Equals | NotEqual (int),
// "threshold"}. With "hasExitTime" the transition also waits for the state's normalised time to reach
// "exitTime" (in a looping state with an exit time below 1: each time the loop passes it). A transition
// consumes the triggers it tests. "duration" is in seconds; the change of pose is immediate, but the
// source state stays the current one (its normalised time still counting) until the duration has
// passed, so code that waits for the state to reach 1 sees it do so. "offset" is the normalised time the
// destination starts at; an "Any" transition with "canTransitionToSelf": false skips its own destination.
// A transition needs a condition or an exit time.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Asset.h"
#include "engine/scene/MessageArg.h"

namespace engine {

// The hash states and parameters are also known by (a 32-bit FNV-1a of the name).
int32_t AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int32_t nameHash = 0;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int32_t parameter = -1;  // index into the controller's parameters
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int32_t from = -1;  // state index; -1 for "Any"
    int32_t to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // normalised start time in the destination
    bool canTransitionToSelf = true;
};

enum class AnimatedProperty { Scale, Position, Rotation, Alpha, Color, Active, Float };

// One property of one object that some state animates; tracks of every state share these, so an
// animator resolves each path once and records each default value once.
struct AnimatorBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
    std::string floatName;  // for Float and Color: the name after "float:" / "color:"
    // The text of the property as written ("alpha", "float:_Die_off"); the binder registry key.
    std::string propertyText;
};

struct AnimatorTrack {
    int32_t binding = -1;
    // Curves per component (x y z, or r g b a); only the components in `mask` are written.
    std::array<AnimationCurve, 4> curves;
    uint8_t mask = 0;
};

struct AnimatorEvent {
    float time = 0.0f;  // seconds into the state
    std::string function;
    MessageArg argument;
};

struct AnimatorState {
    std::string name;
    int32_t nameHash = 0;
    int32_t fullPathHash = 0;  // hash of "<layer>.<state>"
    float length = 1.0f;       // seconds of one pass at speed 1
    bool loop = false;
    float speed = 1.0f;
    int32_t speedParameter = -1;  // a float parameter multiplying the speed, or -1
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;  // sorted by time
    std::vector<int32_t> transitions;   // indices into the layer's transitions that leave this state
};

struct AnimatorLayer {
    std::string name;
    int32_t defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int32_t> anyStateTransitions;  // indices into `transitions` with from == -1
};

class AnimatorController final : public Asset {
public:
    explicit AnimatorController(std::string name) : Asset(std::move(name)) {}

    // Reads the JSON form. Bad parts are logged with the file and the layer and state they are in and
    // left out; a controller without a single usable state is refused (null).
    static std::shared_ptr<AnimatorController> FromJson(std::string name, const nlohmann::json& doc,
                                                        const std::string& file);
    // Reads a controller file below the content root; null (logged) when missing or unusable.
    static std::shared_ptr<AnimatorController> Load(std::string name, const std::string& contentPath);

    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    const std::vector<AnimatorBinding>& Bindings() const { return bindings_; }

    // -1 when absent.
    int32_t FindParameter(std::string_view name) const;
    // By name, by "<layer>.<name>", or -1.
    int32_t FindState(int32_t layer, std::string_view name) const;
    int32_t FindStateByHash(int32_t layer, int32_t hash) const;

private:
    friend class AnimatorControllerReader;

    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorBinding> bindings_;
};

}  // namespace engine
