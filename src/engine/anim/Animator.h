#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorProperties.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What a layer is playing.
struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;
    // Time in the state over its length: the integer part counts the passes of a looping state, and a
    // state that does not loop keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0.0f;
    // Seconds one pass takes at the state's own speed.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // The state's name or "<layer>.<state>".
    bool IsName(std::string_view stateName) const;
};

// Runs an animator controller on a game object: keeps the parameters, steps each layer's state machine
// and writes the tracks of the current states onto the object and its children. The AnimatorSystem
// advances every enabled animator of an active object once a frame (Animators stage); Update(dt) steps
// one by hand. Clip events go out through SendMessage on this object.
//
// Lifecycle: Awake resolves the controller (by name, through the resolver the bundle loader installs),
// finds the animated objects and records their values as the default pose. Each OnEnable (the object
// or the component turned back on) starts the default states from the beginning with the parameters at
// their defaults. While disabled nothing moves: the pose stays as it was.
class Animator final : public Script {
    LANEKEEP_COMPONENT(Animator)

public:
    using ControllerResolver = std::function<std::shared_ptr<AnimatorController>(const std::string& name)>;

    Animator() = default;
    // A copy (Instantiate) takes the controller and the settings, not the running state.
    Animator(const Animator& other);
    ~Animator() override;

    // Multiplies the speed of every state; 0 freezes the animator, negative values play backwards
    // (without events or exit times).
    float speed = 1.0f;

    // Finds controllers named in prefab files ("controller": "kui_panel").
    static void SetControllerResolver(ControllerResolver resolver);
    static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    // Replaces the controller: its objects are found and their default pose recorded now when awake.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::string& ControllerName() const { return controllerName_; }

    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Parameters. A name the controller does not have, or of another type, is logged once and ignored
    // (reads give false / 0).
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int32_t GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    // A trigger stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Names, types and defaults (empty without a controller).
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int32_t LayerCount() const;

    // Starts a state (by name or "<layer>.<name>") in `layer` (-1: the first layer that has it) at a
    // normalised time; the default, negative infinity, starts it from the beginning. The pose follows
    // at the next update (Update(0) applies it at once). An unknown state is logged and ignored.
    static constexpr float kFromStart = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int32_t layer = -1, float normalizedTime = kFromStart);
    void Play(int32_t stateHash, int32_t layer = -1, float normalizedTime = kFromStart);
    // Writes the default pose back, finds the animated objects again, and starts over: default states
    // from the beginning, parameters at their defaults.
    void Rebind();

    using Script::Update;
    // Steps the animator by `deltaTime` seconds (times `speed`) and applies the pose; events and
    // transitions happen in time order, also when one step crosses many loops.
    void Update(float deltaTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    // The destination of the transition in progress (an empty info when there is none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    // `layer` -1 looks in every layer.
    bool HasState(int32_t layer, std::string_view stateName) const;
    bool HasState(int32_t layer, int32_t stateHash) const;
    // Seconds of one pass of the current state of `layer` at its speed.
    float GetCurrentStateLength(int32_t layer = 0) const;
    // Seconds of one pass of a named state at its speed; 0 when there is no such state.
    float GetStateLength(std::string_view stateName, int32_t layer = -1) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "controller" (name), "speed", "updateMode" ("Normal" or "UnscaledTime"), "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    friend class AnimatorSystem;

    struct LayerRuntime {
        int32_t state = -1;
        double time = 0.0;  // seconds into the state (state speed applied); grows across loops
        bool fresh = true;  // not stepped since it started: events at its start time are still due
        int32_t next = -1;  // destination of the transition in progress
        double nextTime = 0.0;
        bool nextFresh = false;
        double transitionLeft = 0.0;  // animator seconds until the destination takes over
    };
    struct ParameterValue {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    struct BoundProperty {
        Ref<GameObject> target;
        const FloatPropertyBinder* floatBinder = nullptr;
        const ColorPropertyBinder* colorBinder = nullptr;
        std::array<float, 4> defaultValue{};
        bool hasDefault = false;
    };
    // What an update checks after each callback it makes (events, activation): a callback may destroy
    // the animator, restart it (Play, Rebind) or turn it off.
    struct StepGuard {
        Ref<Animator> self;
        uint64_t serial = 0;
        bool wasEnabled = false;
    };

    void EnsureReady();
    void ResolveControllerByName();
    void BindAll();
    void LookUpBinders();
    void ResetParameters();
    void ResetLayers();
    void RestoreDefaultPose();
    void PlayIndex(int32_t layer, int32_t state, float normalizedTime);

    // How a step of a layer went: finished, handed over to another state (the step goes on there), or
    // stopped by a callback (the animator must not be touched any more).
    enum class LayerStep { Done, Continue, Interrupted };

    // The steps of Update: every layer's time, transitions and events, then the pose of where they are.
    bool AdvanceLayers(const AnimatorController& controller, double delta, const StepGuard& guard);
    void ApplyPoses(const AnimatorController& controller, const StepGuard& guard);
    // One layer over `delta` seconds, through as many states as the step reaches.
    bool StepLayer(const AnimatorController& controller, size_t layerIndex, double delta,
                   const StepGuard& guard);
    // A transition with a duration in progress; `remaining` loses the time it used.
    LayerStep StepCrossFade(const AnimatorController& controller, size_t layerIndex, double& remaining,
                            const StepGuard& guard);
    // The current state alone, up to the end of the step or to the exit point of the transition it takes.
    LayerStep StepState(const AnimatorController& controller, size_t layerIndex, double& remaining,
                        bool mayTransition, const StepGuard& guard);
    static void StepBackwards(const AnimatorState& state, LayerRuntime& runtime, double stateDelta);
    static void EnterTransition(const AnimatorLayer& layer, const AnimatorTransition& transition,
                                LayerRuntime& runtime);
    bool FireEvents(const AnimatorState& state, double from, double to, bool includeStart,
                    const StepGuard& guard);
    bool ApplyStatePose(const AnimatorController& controller, const AnimatorState& state, double time,
                        const StepGuard& guard);
    void ApplyTrack(const AnimatorController& controller, const AnimatorTrack& track, float time);
    int32_t PickTransition(const AnimatorLayer& layer, const LayerRuntime& runtime,
                           const AnimatorState& state, double from, double to, double& point) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    double StateSpeed(const AnimatorState& state) const;
    static bool Interrupted(const StepGuard& guard);

    AnimatorStateInfo InfoFor(int32_t layer, int32_t state, double time) const;
    int32_t ParameterIndex(std::string_view name, AnimatorParameterType type, bool isRead) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    std::string Describe() const;

    std::shared_ptr<AnimatorController> controller_;
    std::string controllerName_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    std::vector<ParameterValue> values_;  // by parameter index
    std::vector<LayerRuntime> layers_;    // by layer index
    std::vector<BoundProperty> bound_;    // by binding index of the controller
    bool parametersReady_ = false;
    bool bindingsReady_ = false;
    uint32_t binderVersion_ = 0;
    // Bumped whenever the state machine is restarted, so an update in progress knows to stop.
    uint64_t serial_ = 0;
    int32_t systemIndex_ = -1;  // place in the AnimatorSystem's list while enabled
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
