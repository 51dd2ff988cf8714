/*
 * Plays an AnimatorController on a game object. EnsureReady builds what playback needs: parameter
 * values, one runtime record per layer, and a link from each binding to the object it animates.
 * Update moves the layers' clocks, with transitions and events on the way, and then ApplyPoses
 * writes the resulting poses. `serial_` goes up whenever layers are reset or a state is played,
 * which is how a running step learns that a callback has changed its ground. `binderVersion_`
 * shows when the property binders must be looked up again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"

// Stepping a layer
// Needs:   events fire exactly once each time the state's time passes them, in time order, also when
//          one step crosses many loops or several states; transitions happen at their exit point, and
//          the time left over goes on in the destination, so a long frame ends where short ones would.
// Assumes: parameters do not change during a step except through the step's own callbacks.
// How:     a state's time only grows; each step covers the window (from, to], closed at `from` when the
//          state has just started. The earliest transition whose exit point (or, without an exit time,
//          the window's start) lies in the window wins; the state runs up to that point, fires its
//          events, leaves its pose there, and the destination takes the rest of the step. Every callback
//          may destroy, restart or disable the animator: the state is written before the callback and
//          checked after it.

namespace engine {

namespace {

// One resolver serves all animators. As a local static it is built on first use, so it can be set
// during start-up whatever the order of initialization.
Animator::ControllerResolver& Resolver() {
    static Animator::ControllerResolver resolver;
    return resolver;
}

// Where the state's pose is sampled: wrapped for a loop, held at the end otherwise.
float SampleTime(const AnimatorState& state, double time) {
    const double length = state.length;
    // A state without length has a single pose, at time 0; this also avoids dividing by zero
    // below.
    if (!(length > 0.0)) return 0.0f;
    // With length 2, time 5 is sampled at 1. Time 2 is sampled at 0 in a loop, but at 2 in a state
    // that holds its end.
    if (state.loop) return static_cast<float>(time - std::floor(time / length) * length);
    return static_cast<float>(std::clamp(time, 0.0, length));
}

// Where a transition with an exit time may happen in the window (from, to] ([from, to] when fresh).
std::optional<double> ExitPoint(const AnimatorState& state, float exitTime, double from, double to,
                                bool fresh) {
    const double length = state.length;
    const double exitAt = exitTime * length;
    // Here the exit comes once, counted from the state's start. An exit time of 1.5 with length 2
    // means 3 seconds, even for a looping state.
    if (!state.loop || exitTime >= 1.0f || !(length > 0.0)) {
        if (from >= exitAt) return from;  // already past it (a state that holds its last pose)
        if (to >= exitAt) return exitAt;
        return std::nullopt;
    }
    // A looping state passes its exit time once per loop.
    double k = fresh ? std::ceil((from - exitAt) / length) : std::floor((from - exitAt) / length) + 1.0;
    // `k` is the loop in which the exit falls. With length 2 and exit time 0.5 the exits are at 1,
    // 3, 5. For the window (3, 6] k is 2 and the point is 5; a fresh state may still use the 3 at
    // its start, with k = 1.
    if (k < 0.0) k = 0.0;
    double point = exitAt + k * length;
    // Rounding may put the point back on `from`, which an earlier step has already covered, so the
    // next loop's exit is taken.
    if (!fresh && point <= from) point += length;
    if (point <= to) return point;
    return std::nullopt;
}

// Walks up through the parents and puts each name in front, giving a path such as
// "Root/Panel/Icon" for log messages.
std::string ObjectPath(const GameObject* object) {
    if (object == nullptr) return "<detached>";
    std::string path = object->Name();
    for (const Transform* t = object->GetTransform()->Parent(); t != nullptr; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Accepts the short name or "layer.state", compared piece by piece without building a string. For
// layer "Base" and state "Run" the full form must have 4 + 1 + 3 = 8 characters; testing that
// first keeps the later accesses in range.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (stateName == name) return true;
    return stateName.size() == layerName.size() + 1 + name.size() &&
           stateName.substr(0, layerName.size()) == layerName && stateName[layerName.size()] == '.' &&
           stateName.substr(layerName.size() + 1) == name;
}

// Copies settings only. Parameter values, layers and bound targets start out empty, so that
// EnsureReady builds them for the copy's own object instead of pointing at the objects of `other`.
Animator::Animator(const Animator& other)
    : Script(other),
      speed(other.speed),
      controller_(other.controller_),
      controllerName_(other.controllerName_),
      updateMode_(other.updateMode_) {}

// The system was given a plain pointer, so an animator that is still listed must take itself out
// before it dies.
Animator::~Animator() {
    if (systemIndex_ >= 0) AnimatorSystem::Instance().Remove(this);
}

void Animator::SetControllerResolver(ControllerResolver resolver) {
    Resolver() = std::move(resolver);
}

std::string Animator::Describe() const {
    return "Animator on '" + ObjectPath(GetGameObject()) + "'";
}

// The key decides what counts as a repeat, not the text, and each animator has its own list.
// Prefixes such as "path:" and "type:" keep the kinds apart. ParameterIndex and Play share "no
// controller", so only the first of them is logged.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(text);
}

// Parameter values, layers and bound entries are indexed by the old controller's lists, so they
// are all dropped together. The objects keep the pose they have now, and BindAll takes that as
// their new default. Before Awake the controller is only stored.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    controllerName_ = controller_ ? controller_->Name() : std::string();
    bound_.clear();
    bindingsReady_ = false;
    parametersReady_ = false;
    layers_.clear();
    ++serial_;
    if (IsAwake()) EnsureReady();
}

// Runs again from EnsureReady as long as the name is unresolved, so a controller that becomes
// available later is still picked up. The failure is logged once.
void Animator::ResolveControllerByName() {
    if (controller_ || controllerName_.empty()) return;
    if (Resolver()) controller_ = Resolver()(controllerName_);
    if (!controller_) {
        WarnOnce("controller", Describe() + ": controller '" + controllerName_ + "' was not found");
    }
}

// Each part is skipped when it is already in place, so Update can call this on each step.
// ResetLayers raises `serial_`, so a StepGuard must be made after this call, not before.
void Animator::EnsureReady() {
    ResolveControllerByName();
    if (!controller_) return;
    if (!parametersReady_) ResetParameters();
    if (layers_.size() != controller_->Layers().size()) ResetLayers();
    if (!bindingsReady_) BindAll();
    // BindAll looks up the binders itself; this line handles binders registered or changed after
    // that.
    if (binderVersion_ != AnimatorProperties::Version()) LookUpBinders();
}

void Animator::ResetParameters() {
    values_.clear();
    if (controller_) {
        for (const AnimatorControllerParameter& p : controller_->Parameters()) {
            ParameterValue v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            // A trigger starts unset whatever default the controller gives it; otherwise a
            // transition could fire without anyone asking for it.
            v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
            values_.push_back(v);
        }
    }
    parametersReady_ = true;
}

// Puts each layer in its default state and drops any cross-fade. Raising `serial_` stops a step
// that is running when a callback gets here.
void Animator::ResetLayers() {
    layers_.clear();
    if (controller_) {
        for (const AnimatorLayer& layer : controller_->Layers()) {
            LayerRuntime runtime;
            runtime.state = layer.defaultState;
            layers_.push_back(runtime);
        }
    }
    ++serial_;
}

// Finds each animated object and records its values the first time it is found: the default pose.
void Animator::BindAll() {
    GameObject* owner = GetGameObject();
    if (owner == nullptr || !controller_) return;
    const std::vector<AnimatorBinding>& bindings = controller_->Bindings();
    // Resizing keeps the entries that exist, so on a Rebind they still hold the defaults recorded
    // the first time.
    bound_.resize(bindings.size());
    binderVersion_ = 0;
    // Must come before the loop, which reads float and color defaults through the binders.
    LookUpBinders();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorBinding& binding = bindings[i];
        BoundProperty& bound = bound_[i];
        GameObject* target = owner;
        if (!binding.path.empty()) {
            Transform* found = owner->GetTransform()->Find(binding.path);
            target = found != nullptr ? found->GetGameObject() : nullptr;
        }
        // Held as a Ref, because the object may be destroyed while the animator lives on. Later
        // code checks Get for null each time.
        bound.target = Ref<GameObject>(target);
        if (target == nullptr) {
            WarnOnce("path:" + binding.path, Describe() + ": controller '" + controller_->Name() +
                                                 "' animates '" + binding.path +
                                                 "', which is not below it; its tracks are skipped");
            continue;
        }
        // A recorded default is not replaced: by now the object may show an animated value.
        if (bound.hasDefault) continue;
        // The name handed to the binder: the binding's floatName where it has one, otherwise the
        // whole property text.
        const std::string_view name = binding.floatName.empty() ? std::string_view(binding.propertyText)
                                                                : std::string_view(binding.floatName);
        Transform* t = target->GetTransform();
        switch (binding.property) {
            case AnimatedProperty::Scale: {
                const Vector3 v = t->LocalScale();
                bound.defaultValue = {v.x, v.y, v.z, 0.0f};
                bound.hasDefault = true;
                break;
            }
            case AnimatedProperty::Position: {
                const Vector3 v = t->LocalPosition();
                bound.defaultValue = {v.x, v.y, v.z, 0.0f};
                bound.hasDefault = true;
                break;
            }
            case AnimatedProperty::Rotation: {
                const Vector3 v = t->LocalEulerAngles();
                bound.defaultValue = {v.x, v.y, v.z, 0.0f};
                bound.hasDefault = true;
                break;
            }
            case AnimatedProperty::Active:
                // Stored as 1 or 0 to fit the shared float array; RestoreDefaultPose turns it back
                // with a threshold of 0.5.
                bound.defaultValue[0] = target->ActiveSelf() ? 1.0f : 0.0f;
                bound.hasDefault = true;
                break;
            case AnimatedProperty::Alpha:
            case AnimatedProperty::Float:
                // A binder without `get` can still animate the property, but no default is
                // recorded and RestoreDefaultPose leaves the property alone.
                if (bound.floatBinder != nullptr && bound.floatBinder->get) {
                    if (std::optional<float> v = bound.floatBinder->get(target, name)) {
                        bound.defaultValue[0] = *v;
                        bound.hasDefault = true;
                    }
                }
                break;
            case AnimatedProperty::Color:
                if (bound.colorBinder != nullptr && bound.colorBinder->get) {
                    if (std::optional<Color> v = bound.colorBinder->get(target, name)) {
                        bound.defaultValue = {v->r, v->g, v->b, v->a};
                        bound.hasDefault = true;
                    }
                }
                break;
        }
    }
    bindingsReady_ = true;
}

void Animator::LookUpBinders() {
    if (!controller_) return;
    const std::vector<AnimatorBinding>& bindings = controller_->Bindings();
    for (size_t i = 0; i < bound_.size() && i < bindings.size(); ++i) {
        const AnimatorBinding& binding = bindings[i];
        BoundProperty& bound = bound_[i];
        // Cleared first, so a binder that is no longer registered does not stay in use.
        bound.floatBinder = nullptr;
        bound.colorBinder = nullptr;
        if (binding.property == AnimatedProperty::Alpha || binding.property == AnimatedProperty::Float) {
            bound.floatBinder = AnimatorProperties::FindFloat(binding.propertyText);
            // A binder that cannot write is treated as absent. The code that applies values can
            // then call `set` after testing only the pointer.
            if (bound.floatBinder == nullptr || !bound.floatBinder->set) {
                bound.floatBinder = nullptr;
                WarnOnce("binder:" + binding.propertyText,
                         Describe() + ": nothing is registered to animate '" + binding.propertyText + "'");
            }
        } else if (binding.property == AnimatedProperty::Color) {
            bound.colorBinder = AnimatorProperties::FindColor(binding.propertyText);
            if (bound.colorBinder == nullptr || !bound.colorBinder->set) {
                bound.colorBinder = nullptr;
                WarnOnce("binder:" + binding.propertyText,
                         Describe() + ": nothing is registered to animate '" + binding.propertyText + "'");
            }
        }
    }
    // Remembered so that EnsureReady skips the lookup until the registry changes.
    binderVersion_ = AnimatorProperties::Version();
}

// Writes back what BindAll recorded. Entries without a default, or whose object is gone, are
// skipped. Needs the binders to be looked up already, which is why Rebind calls EnsureReady first.
void Animator::RestoreDefaultPose() {
    if (!controller_) return;
    const std::vector<AnimatorBinding>& bindings = controller_->Bindings();
    for (size_t i = 0; i < bound_.size() && i < bindings.size(); ++i) {
        const BoundProperty& bound = bound_[i];
        GameObject* target = bound.target.Get();
        if (!bound.hasDefault || target == nullptr) continue;
        const AnimatorBinding& binding = bindings[i];
        const std::array<float, 4>& v = bound.defaultValue;
        const std::string_view name = binding.floatName.empty() ? std::string_view(binding.propertyText)
                                                                : std::string_view(binding.floatName);
        Transform* t = target->GetTransform();
        switch (binding.property) {
            case AnimatedProperty::Scale:
                t->SetLocalScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::Position:
                t->SetLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::Rotation:
                t->SetLocalEulerAngles({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::Active:
                target->SetActive(v[0] >= 0.5f);
                break;
            case AnimatedProperty::Alpha:
            case AnimatedProperty::Float:
                if (bound.floatBinder != nullptr) bound.floatBinder->set(target, name, v[0]);
                break;
            case AnimatedProperty::Color:
                if (bound.colorBinder != nullptr)
                    bound.colorBinder->set(target, name, Color{v[0], v[1], v[2], v[3]});
                break;
        }
    }
}

void Animator::Awake() {
    EnsureReady();
}

// Enabling starts over: parameters return to their defaults and each layer to its default state,
// even if EnsureReady found them in place. Values set or states played while the animator was
// disabled are lost here.
void Animator::OnEnable() {
    AnimatorSystem::Instance().Add(this);
    EnsureReady();
    ResetParameters();
    ResetLayers();
}

// Keeps layers and parameters, so queries still answer with the last state until the next
// OnEnable.
void Animator::OnDisable() {
    AnimatorSystem::Instance().Remove(this);
}

// Puts the default pose back before BindAll runs, so objects found for the first time are recorded
// in an unanimated surrounding. BindAll searches all paths again, which picks up objects added,
// renamed or moved since the last search.
void Animator::Rebind() {
    EnsureReady();
    if (!controller_) return;
    RestoreDefaultPose();
    bindingsReady_ = false;
    BindAll();
    ResetParameters();
    ResetLayers();
}

void Animator::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    std::string name;
    if (ReadField(fields, "controller", name, context)) {
        controllerName_ = name;
        // The old controller is dropped even if the new name cannot be resolved yet;
        // ResolveControllerByName tries again with the stored name.
        controller_ = nullptr;
        if (!name.empty() && Resolver()) controller_ = Resolver()(name);
    }
    ReadField(fields, "speed", speed, context);
    std::string mode;
    if (ReadField(fields, "updateMode", mode, context)) {
        if (mode == "Normal") {
            updateMode_ = AnimatorUpdateMode::Normal;
        } else if (mode == "UnscaledTime") {
            updateMode_ = AnimatorUpdateMode::UnscaledTime;
        } else {
            WarnField(context, "updateMode", "\"Normal\" or \"UnscaledTime\"");
        }
    }
    bool enabled = Enabled();
    // Comes last, so that whatever SetEnabled sets off finds the controller, speed and update mode
    // already read.
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

// ---- parameters

int32_t Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, bool isRead) const {
    // The getters and setters all come through here. A result of -1 covers a missing controller,
    // an unknown name, a wrong type and values that are not built yet, so callers only test the
    // sign.
    if (!controller_) {
        WarnOnce("no controller",
                 Describe() + " has no controller; parameter '" + std::string(name) + "' ignored");
        return -1;
    }
    const int32_t index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce("parameter:" + std::string(name),
                 Describe() + ": parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    const AnimatorParameterType actual = controller_->Parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        WarnOnce("type:" + std::string(name),
                 Describe() + ": parameter '" + std::string(name) + "' is a " + ParameterTypeName(actual) +
                     ", not a " + ParameterTypeName(type) + (isRead ? "; reads as 0" : "; left unchanged"));
        return -1;
    }
    // The getters are const and do not build the values. Until something else has, they return 0
    // or false, not the controller's defaults.
    if (!parametersReady_ || static_cast<size_t>(index) >= values_.size()) return -1;
    return index;
}

bool Animator::GetBool(std::string_view name) const {
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Without this, ParameterIndex would return -1 and the new value would be dropped. The other
    // setters do the same.
    if (controller_ && !parametersReady_) ResetParameters();
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Bool, false);
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Float, true);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (controller_ && !parametersReady_) ResetParameters();
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Float, false);
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Int, true);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (controller_ && !parametersReady_) ResetParameters();
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Int, false);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

// The trigger stays set until a transition uses it or ResetTrigger clears it. Setting it twice
// before that still counts as one.
void Animator::SetTrigger(std::string_view name) {
    if (controller_ && !parametersReady_) ResetParameters();
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (controller_ && !parametersReady_) ResetParameters();
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

// Tells whether the trigger is still waiting; reading does not use it up.
bool Animator::GetTrigger(std::string_view name) const {
    const int32_t i = ParameterIndex(name, AnimatorParameterType::Trigger, true);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// Logs nothing and ignores the type, so it can test for an optional parameter before a getter or
// setter would warn.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// Returns a reference, so the case without a controller needs a list that outlives the call.
const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->Parameters() : none;
}

// Counts the controller's layers, so the result can be above 0 before any runtime records exist.
int32_t Animator::LayerCount() const {
    return controller_ ? static_cast<int32_t>(controller_->Layers().size()) : 0;
}

// ---- playing

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    // Builds the layers if needed, because PlayIndex ignores a layer that has no runtime record.
    EnsureReady();
    if (!controller_) {
        WarnOnce("no controller",
                 Describe() + " has no controller; Play('" + std::string(stateName) + "') ignored");
        return;
    }
    const int32_t count = LayerCount();
    // A negative layer means the first layer that has the state. Otherwise only the given layer is
    // tried, and one past the end skips the loop and ends in the warning.
    for (int32_t l = layer < 0 ? 0 : layer; l < count; ++l) {
        const int32_t state = controller_->FindState(l, stateName);
        if (state >= 0) {
            PlayIndex(l, state, normalizedTime);
            return;
        }
        if (layer >= 0) break;
    }
    Log::Warning(Describe() + ": controller '" + controller_->Name() + "' has no state '" +
                 std::string(stateName) + "'" +
                 (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
}

// The same search by hash. Without a controller it returns with no message of its own about the
// ignored call, unlike the form that takes a name.
void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime) {
    EnsureReady();
    if (!controller_) return;
    const int32_t count = LayerCount();
    for (int32_t l = layer < 0 ? 0 : layer; l < count; ++l) {
        const int32_t state = controller_->FindStateByHash(l, stateHash);
        if (state >= 0) {
            PlayIndex(l, state, normalizedTime);
            return;
        }
        if (layer >= 0) break;
    }
    Log::Warning(Describe() + ": controller '" + controller_->Name() + "' has no state with hash " +
                 std::to_string(stateHash));
}

// Replaces the whole record, so a running cross-fade is dropped and playing the current state
// restarts it. No pose is written here; that waits for the next Update.
void Animator::PlayIndex(int32_t layer, int32_t state, float normalizedTime) {
    if (static_cast<size_t>(layer) >= layers_.size()) return;
    const AnimatorState& s =
        controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    runtime = LayerRuntime{};
    runtime.state = state;
    // The start is given as a fraction of the length: 0.25 of a state of length 2 starts at 0.5.
    // Negative, NaN and infinite values start at 0.
    runtime.time =
        std::isfinite(normalizedTime) && normalizedTime > 0.0f ? double(normalizedTime) * s.length : 0.0;
    // Makes the first window include its start, so an event exactly at the start time still fires.
    runtime.fresh = true;
    // If a callback made this call, the step that is running stops and does not move the new
    // state.
    ++serial_;
}

// The state's speed times its parameter, if it has one: 2 with a parameter of 0.5 gives 1. The
// animator's own `speed` is not included, since Update has already applied it to the delta. A
// negative result plays the state backwards.
double Animator::StateSpeed(const AnimatorState& state) const {
    double result = state.speed;
    if (state.speedParameter >= 0 && static_cast<size_t>(state.speedParameter) < values_.size()) {
        result *= values_[static_cast<size_t>(state.speedParameter)].f;
    }
    return result;
}

// Asks only the guard and never `this`, because the animator may have been destroyed in the
// callback. Being disabled counts only if the animator was enabled when the step began, so a
// disabled one can still be stepped by hand.
bool Animator::Interrupted(const StepGuard& guard) {
    const Animator* self = guard.self.Get();
    if (self == nullptr) return true;
    return self->serial_ != guard.serial || (guard.wasEnabled && !self->IsActiveAndEnabled());
}

void Animator::Update(float deltaTime) {
    EnsureReady();
    if (!controller_ || layers_.empty()) return;
    // Held here so that the states outlive this animator if a callback destroys it mid-step.
    const std::shared_ptr<AnimatorController> controller = controller_;
    // Made after EnsureReady, which may raise `serial_`; an earlier guard would report an
    // interruption that never happened.
    const StepGuard guard{Ref<Animator>(this), serial_, IsActiveAndEnabled()};
    const double delta = static_cast<double>(deltaTime) * speed;
    // False means that a callback destroyed, reset or disabled this animator, so no member may be
    // touched after it.
    if (!AdvanceLayers(*controller, delta, guard)) return;
    ApplyPoses(*controller, guard);
}

bool Animator::AdvanceLayers(const AnimatorController& controller, double delta, const StepGuard& guard) {
    // Each layer gets the full delta, but all share the parameters. A trigger used by one layer is
    // already cleared when the next layer looks at it.
    for (size_t i = 0; i < controller.Layers().size(); ++i) {
        if (!StepLayer(controller, i, delta, guard)) return false;
    }
    return true;
}

void Animator::ApplyPoses(const AnimatorController& controller, const StepGuard& guard) {
    // Later layers are written after earlier ones, so they win where both animate the same
    // property.
    for (size_t i = 0; i < controller.Layers().size(); ++i) {
        const AnimatorLayer& layer = controller.Layers()[i];
        // A copy, because turning an object on or off can run callbacks that reset `layers_` while
        // this pose is being written.
        const LayerRuntime runtime = layers_[i];
        if (runtime.state < 0) continue;
        if (!ApplyStatePose(controller, layer.states[static_cast<size_t>(runtime.state)], runtime.time,
                            guard))
            return;
        // A cross-fade shows its destination too; it is written last, so it wins where both animate.
        if (runtime.next >= 0 && !ApplyStatePose(controller, layer.states[static_cast<size_t>(runtime.next)],
                                                 runtime.nextTime, guard)) {
            return;
        }
    }
}

bool Animator::StepLayer(const AnimatorController& controller, size_t layerIndex, double delta,
                         const StepGuard& guard) {
    // Enough for chains of exit-time states in one long step; a pair of states that hand over to each
    // other at once would otherwise spin for ever.
    constexpr int kMaxTransitionsPerStep = 16;
    double remaining = delta;
    for (int transitions = 0;; ++transitions) {
        const LayerRuntime& runtime = layers_[layerIndex];
        if (runtime.state < 0) return true;
        // The pass decides anew between a cross-fade and a single state. Passes that end a
        // cross-fade count towards the limit too. After sixteen passes StepState may not leave its
        // state, so it uses up the remaining time and the loop ends.
        const LayerStep step = runtime.next >= 0 ? StepCrossFade(controller, layerIndex, remaining, guard)
                                                 : StepState(controller, layerIndex, remaining,
                                                             transitions < kMaxTransitionsPerStep, guard);
        // Continue means that the layer changed state and may have time left. Done and Interrupted
        // both end the layer, and only Done returns true.
        if (step != LayerStep::Continue) return step == LayerStep::Done;
    }
}

Animator::LayerStep Animator::StepCrossFade(const AnimatorController& controller, size_t layerIndex,
                                            double& remaining, const StepGuard& guard) {
    // Both states run until the transition's duration has passed; then the destination takes over.
    const AnimatorLayer& layer = controller.Layers()[layerIndex];
    LayerRuntime& runtime = layers_[layerIndex];
    const AnimatorState& state = layer.states[static_cast<size_t>(runtime.state)];
    const AnimatorState& next = layer.states[static_cast<size_t>(runtime.next)];
    // Goes no further than the end of the cross-fade: with 0.5 remaining and 0.2 left to fade,
    // this pass takes 0.2 and the destination gets the other 0.3. When time runs backwards the
    // fade does not get shorter. No transition is picked in here, so a cross-fade that has begun
    // is not replaced by another transition.
    const double step = remaining > 0.0 ? std::min(remaining, runtime.transitionLeft) : remaining;
    const double from = runtime.time;
    const double nextFrom = runtime.nextTime;
    const bool fresh = runtime.fresh;
    const bool nextFresh = runtime.nextFresh;
    // Each state moves at its own speed, while `transitionLeft` counts the step without these
    // speeds. A state running backwards stops at 0 here.
    runtime.time = std::max(0.0, from + step * StateSpeed(state));
    runtime.nextTime = std::max(0.0, nextFrom + step * StateSpeed(next));
    runtime.fresh = runtime.nextFresh = false;
    if (step > 0.0) runtime.transitionLeft -= step;
    const double to = runtime.time;
    const double nextTo = runtime.nextTime;
    // Repeated subtraction can leave a tiny rest, which would otherwise keep the fade going for
    // one more step.
    const bool done = runtime.transitionLeft <= 1e-9;
    // The source's events for this step all come before the destination's; the two are not merged
    // by time.
    if (!FireEvents(state, from, to, fresh, guard)) return LayerStep::Interrupted;
    if (!FireEvents(next, nextFrom, nextTo, nextFresh, guard)) return LayerStep::Interrupted;
    remaining = remaining > 0.0 ? remaining - step : 0.0;
    if (!done) return LayerStep::Done;
    // Properties that the destination does not animate keep the values the source has here.
    if (!ApplyStatePose(controller, state, to, guard)) return LayerStep::Interrupted;
    LayerRuntime& after = layers_[layerIndex];
    after.state = after.next;
    after.time = after.nextTime;
    // Already false by now, since the destination has run during the fade. Its start events are
    // not fired a second time.
    after.fresh = after.nextFresh;
    after.next = -1;
    return LayerStep::Continue;
}

Animator::LayerStep Animator::StepState(const AnimatorController& controller, size_t layerIndex,
                                        double& remaining, bool mayTransition, const StepGuard& guard) {
    const AnimatorLayer& layer = controller.Layers()[layerIndex];
    LayerRuntime& runtime = layers_[layerIndex];
    const AnimatorState& state = layer.states[static_cast<size_t>(runtime.state)];
    const double stateSpeed = StateSpeed(state);
    const double from = runtime.time;
    const double stateDelta = remaining * stateSpeed;
    // Happens when the animator's speed and the state's speed have opposite signs. Backward play
    // ends the layer's step at once and takes no transitions.
    if (stateDelta < 0.0) {
        StepBackwards(state, runtime, stateDelta);
        return LayerStep::Done;
    }
    const double to = from + stateDelta;
    const bool fresh = runtime.fresh;
    double point = 0.0;
    // The choice uses the parameters as they are before this step's events fire. `point` has a
    // meaning only when the result is not negative.
    const int32_t chosen = mayTransition ? PickTransition(layer, runtime, state, from, to, point) : -1;
    if (chosen < 0) {
        runtime.time = to;
        runtime.fresh = false;
        return FireEvents(state, from, to, fresh, guard) ? LayerStep::Done : LayerStep::Interrupted;
    }

    // The state runs up to the exit point and leaves its pose there; the destination takes the rest.
    runtime.time = point;
    runtime.fresh = false;
    if (!FireEvents(state, from, point, fresh, guard)) return LayerStep::Interrupted;
    if (!ApplyStatePose(controller, state, point, guard)) return LayerStep::Interrupted;
    const AnimatorTransition& transition = layer.transitions[static_cast<size_t>(chosen)];
    // Cleared before the next pass, so one trigger does not carry the layer through several
    // transitions in a single step.
    ConsumeTriggers(transition);
    // Turns state time back into step time. At speed 2 with 0.5 remaining, going from 1.0 to 1.4
    // costs 0.2 and leaves 0.3. At speed 0 the state has not moved, so nothing is taken off and
    // nothing is divided by zero.
    if (stateSpeed > 0.0) remaining = std::max(0.0, remaining - (point - from) / stateSpeed);
    EnterTransition(layer, transition, layers_[layerIndex]);
    return LayerStep::Continue;
}

void Animator::StepBackwards(const AnimatorState& state, LayerRuntime& runtime, double stateDelta) {
    // The pose follows, events and exit times do not.
    double to = runtime.time + stateDelta;
    // A loop comes in again from its end: with length 2, going back 1 from 0.5 gives -0.5, which
    // becomes 1.5. Other states stop at 0.
    if (to < 0.0)
        to = state.loop && state.length > 0.0f ? to - std::floor(to / state.length) * state.length : 0.0;
    runtime.time = to;
    runtime.fresh = false;
}

void Animator::EnterTransition(const AnimatorLayer& layer, const AnimatorTransition& transition,
                               LayerRuntime& runtime) {
    const AnimatorState& destination = layer.states[static_cast<size_t>(transition.to)];
    // The offset is a fraction of the destination's length: 0.25 of length 2 starts it at 0.5. A
    // negative offset counts as 0.
    const double startTime = std::max(0.0f, transition.offset) * static_cast<double>(destination.length);
    if (transition.duration > 0.0f) {
        // A cross-fade: the source stays current until the duration has passed.
        runtime.next = transition.to;
        runtime.nextTime = startTime;
        runtime.nextFresh = true;
        // The source keeps its own time and its cleared `fresh` flag, so events up to the exit
        // point do not repeat during the fade.
        runtime.transitionLeft = transition.duration;
    } else {
        // Without a duration the destination replaces the source at once, and IsInTransition does
        // not report the change.
        runtime.state = transition.to;
        runtime.time = startTime;
        runtime.fresh = true;
    }
}

int32_t Animator::PickTransition(const AnimatorLayer& layer, const LayerRuntime& runtime,
                                 const AnimatorState& state, double from, double to, double& point) const {
    int32_t best = -1;
    double bestPoint = std::numeric_limits<double>::infinity();
    auto consider = [&](int32_t index) {
        const AnimatorTransition& t = layer.transitions[static_cast<size_t>(index)];
        // Without this, a transition from "Any" whose condition stays true would restart its own
        // destination again and again.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == runtime.state) return;
        if (!ConditionsHold(t)) return;
        // Without an exit time the transition happens at the start of the window, so no exit point
        // can come before it.
        double at = from;
        if (t.hasExitTime) {
            std::optional<double> exit = ExitPoint(state, t.exitTime, from, to, runtime.fresh);
            if (!exit) return;
            at = *exit;
        }
        // Strictly earlier, so in a tie the transition considered first stays chosen. List order
        // is therefore priority order.
        if (at < bestPoint) {
            bestPoint = at;
            best = index;
        }
    };
    // Transitions from "Any" come first: they win a tie.
    for (int32_t index : layer.anyStateTransitions)
        consider(index);
    for (int32_t index : state.transitions)
        consider(index);
    // Infinity when nothing was chosen; the caller checks the index before using it.
    point = bestPoint;
    return best;
}

// All conditions must hold. An empty list holds too, so such a transition depends on its exit time
// alone or, without one, happens at once.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        // A condition without a valid parameter blocks its transition instead of being skipped.
        if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values_.size()) return false;
        const ParameterValue& v = values_[static_cast<size_t>(c.parameter)];
        // Looked up for the comparisons only: most conditions test a bool.
        const auto number = [&] {
            const bool isInt = controller_->Parameters()[static_cast<size_t>(c.parameter)].type ==
                               AnimatorParameterType::Int;
            return isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        };
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                // Bools and triggers share the field `b`, so this mode tests both.
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number() > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number() < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compares whole numbers: the threshold loses its fraction, so 2.9 is compared as
                // 2.
                holds = v.i == static_cast<int32_t>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int32_t>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers that this transition required to be set; bools and triggers tested with
// IfNot stay as they are. The parameter index is used unchecked, because ConditionsHold has
// already refused transitions with a bad one.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        if (c.mode != AnimatorConditionMode::If) continue;
        if (controller_->Parameters()[static_cast<size_t>(c.parameter)].type !=
            AnimatorParameterType::Trigger)
            continue;
        values_[static_cast<size_t>(c.parameter)].b = false;
    }
}

bool Animator::FireEvents(const AnimatorState& state, double from, double to, bool includeStart,
                          const StepGuard& guard) {
    // A state that ran backwards has `to` below `from` and fires nothing.
    if (state.events.empty() || to < from) return true;
    GameObject* owner = GetGameObject();
    if (owner == nullptr) return true;
    // The end of the window is included and its start normally is not, so an event on the border
    // of two steps fires in the first only. A fresh state has no step before it and includes the
    // start.
    auto due = [&](double at) { return (includeStart ? at >= from : at > from) && at <= to; };
    auto send = [&](const AnimatorEvent& e) {
        // The owner may go away in the callback; `guard` tells, and nothing of this animator is touched then.
        owner->SendMessage(e.function, e.argument);
        return !Interrupted(guard);
    };
    const double length = state.length;
    if (!state.loop || !(length > 0.0)) {
        // Events go out in list order, so they come in time order only if the list is sorted by
        // time. The same holds within each pass of the loop below.
        for (const AnimatorEvent& e : state.events) {
            if (due(e.time) && !send(e)) return false;
        }
        return true;
    }
    // Every pass of the loop that the window touches, in time order.
    const double firstPass = std::max(0.0, std::floor(from / length) - 1.0);
    // With length 2, an event at 0.5 and the window (1, 5], passes 0 to 2 give 0.5, 2.5 and 4.5,
    // and the last two fire. Starting one pass early covers an event at the very end of the state,
    // whose time is also the start of the next pass.
    const double lastPass = std::floor(to / length);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimatorEvent& e : state.events) {
            // Stops at the first interruption, so events that were still due are not sent.
            if (due(e.time + pass * length) && !send(e)) return false;
        }
    }
    return true;
}

bool Animator::ApplyStatePose(const AnimatorController& controller, const AnimatorState& state, double time,
                              const StepGuard& guard) {
    // Wrapped or held once here, so all tracks of the state are sampled at the same moment.
    const float sample = SampleTime(state, time);
    const std::vector<AnimatorBinding>& bindings = controller.Bindings();
    for (const AnimatorTrack& track : state.tracks) {
        ApplyTrack(controller, track, sample);
        // Turning an object off may turn this animator off with it, or run callbacks that destroy it.
        if (bindings[static_cast<size_t>(track.binding)].property == AnimatedProperty::Active &&
            Interrupted(guard)) {
            return false;
        }
    }
    return true;
}

void Animator::ApplyTrack(const AnimatorController& controller, const AnimatorTrack& track, float time) {
    // Tracks refer to bindings by index, so an index without a bound entry is skipped.
    if (track.binding < 0 || static_cast<size_t>(track.binding) >= bound_.size()) return;
    const BoundProperty& bound = bound_[static_cast<size_t>(track.binding)];
    GameObject* target = bound.target.Get();
    if (target == nullptr) return;
    const AnimatorBinding& binding = controller.Bindings()[static_cast<size_t>(track.binding)];
    auto component = [&](int c, float keep) {
        // Bit `c` of the mask tells whether component c has a curve. Mask 5 animates x and z, and
        // y gets the value passed as `keep`.
        return (track.mask & (1u << c)) != 0 ? track.curves[static_cast<size_t>(c)].Evaluate(time) : keep;
    };
    Transform* t = target->GetTransform();
    const std::string_view name = binding.floatName.empty() ? std::string_view(binding.propertyText)
                                                            : std::string_view(binding.floatName);
    switch (binding.property) {
        case AnimatedProperty::Scale: {
            // 7 means that x, y and z all have curves, so the current value need not be read.
            // Otherwise the missing components keep what the object has now, including changes
            // made by other code.
            const Vector3 v = track.mask == 7 ? Vector3{} : t->LocalScale();
            t->SetLocalScale({component(0, v.x), component(1, v.y), component(2, v.z)});
            break;
        }
        case AnimatedProperty::Position: {
            const Vector3 v = track.mask == 7 ? Vector3{} : t->LocalPosition();
            t->SetLocalPosition({component(0, v.x), component(1, v.y), component(2, v.z)});
            break;
        }
        case AnimatedProperty::Rotation: {
            // Components left alone come from the default pose: reading Euler angles back from the
            // rotation could give an equivalent but different triple.
            Vector3 v{};
            if (track.mask != 7) {
                v = bound.hasDefault
                        ? Vector3{bound.defaultValue[0], bound.defaultValue[1], bound.defaultValue[2]}
                        : t->LocalEulerAngles();
            }
            t->SetLocalEulerAngles({component(0, v.x), component(1, v.y), component(2, v.z)});
            break;
        }
        case AnimatedProperty::Active: {
            const bool on = track.curves[0].Evaluate(time) >= 0.5f;
            // Called only on a real change, so an object that already has the right state is not
            // switched again on each step.
            if (target->ActiveSelf() != on) target->SetActive(on);
            break;
        }
        case AnimatedProperty::Alpha:
        case AnimatedProperty::Float:
            if (bound.floatBinder != nullptr)
                bound.floatBinder->set(target, name, track.curves[0].Evaluate(time));
            break;
        case AnimatedProperty::Color: {
            if (bound.colorBinder == nullptr) break;
            // Stands in for components without a curve when the binder has no `get` or returns
            // nothing.
            Color base = Color::White();
            // 15 means that all four components have curves, so reading the current color is not
            // needed.
            if (track.mask != 15) {
                if (bound.colorBinder->get) {
                    if (std::optional<Color> current = bound.colorBinder->get(target, name)) base = *current;
                }
            }
            bound.colorBinder->set(target, name,
                                   Color{component(0, base.r), component(1, base.g), component(2, base.b),
                                         component(3, base.a)});
            break;
        }
    }
}

// ---- queries

AnimatorStateInfo Animator::InfoFor(int32_t layer, int32_t state, double time) const {
    // Returned with its default values when the layer or state is out of range, so callers get no
    // error.
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->Layers().size()) return info;
    const AnimatorLayer& l = controller_->Layers()[static_cast<size_t>(layer)];
    if (state < 0 || static_cast<size_t>(state) >= l.states.size()) return info;
    const AnimatorState& s = l.states[static_cast<size_t>(state)];
    info.name = s.name;
    info.layerName = l.name;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    // Not wrapped: time 5 in a state of length 2 gives 2.5, two full loops and a half.
    info.normalizedTime = s.length > 0.0f ? static_cast<float>(time / s.length) : 0.0f;
    info.speed = static_cast<float>(StateSpeed(s));
    // The playing time at the state's own speed: length 2 at speed 0.5 takes 4 seconds. The speed
    // parameter and the animator's speed are left out, although `info.speed` above includes the
    // parameter. At speed 0 the plain length is given.
    info.length = s.speed != 0.0f ? s.length / std::fabs(s.speed) : s.length;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    if (!controller_ || layer < 0 || layer >= LayerCount()) return {};
    if (static_cast<size_t>(layer) >= layers_.size()) {
        // Not started yet: the default state, at its beginning.
        return InfoFor(layer, controller_->Layers()[static_cast<size_t>(layer)].defaultState, 0.0);
    }
    const LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    // During a cross-fade this is still the source; the destination becomes current when the fade
    // is over.
    return InfoFor(layer, runtime.state, runtime.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    // Outside a cross-fade there is no next state, and the result holds default values.
    if (runtime.next < 0) return {};
    return InfoFor(layer, runtime.next, runtime.nextTime);
}

bool Animator::IsInTransition(int32_t layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].next >= 0;
}

// A negative layer asks all layers. Only the controller is consulted, so this also works before
// any layer has been set up.
bool Animator::HasState(int32_t layer, std::string_view stateName) const {
    if (!controller_) return false;
    if (layer >= 0) return controller_->FindState(layer, stateName) >= 0;
    for (int32_t l = 0; l < LayerCount(); ++l) {
        if (controller_->FindState(l, stateName) >= 0) return true;
    }
    return false;
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    if (!controller_) return false;
    if (layer >= 0) return controller_->FindStateByHash(layer, stateHash) >= 0;
    for (int32_t l = 0; l < LayerCount(); ++l) {
        if (controller_->FindStateByHash(l, stateHash) >= 0) return true;
    }
    return false;
}

float Animator::GetCurrentStateLength(int32_t layer) const {
    return GetCurrentAnimatorStateInfo(layer).length;
}

// Looks the state up without playing it or logging anything. An unknown state gives 0, and so does
// one whose length is 0.
float Animator::GetStateLength(std::string_view stateName, int32_t layer) const {
    if (!controller_) return 0.0f;
    for (int32_t l = layer < 0 ? 0 : layer; l < LayerCount(); ++l) {
        const int32_t state = controller_->FindState(l, stateName);
        if (state >= 0) return InfoFor(l, state, 0.0).length;
        if (layer >= 0) break;
    }
    return 0.0f;
}

}  // namespace engine
