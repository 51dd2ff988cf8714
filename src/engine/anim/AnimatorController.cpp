/*
 * Turns a controller's JSON into parameters, layers, states, tracks, events and transitions, and
 * answers name and hash lookups on the result. Load reads and parses the text, then hands it to
 * FromJson, which has a short-lived reader fill the controller in place. Names become indices
 * while reading, so the order matters: parameters come before layers, and a layer's states before
 * its default state and transitions. Helpers report failure as nullopt, false or -1, and the
 * caller decides how much to drop with it. A bad part usually costs just itself and a warning,
 * while a controller left with no layer yields null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <optional>

#include "engine/content/ContentRoot.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNesting.h"

namespace engine {

// This is 32-bit FNV-1a: xor in a byte, then multiply, with unsigned arithmetic so that overflow
// wraps. The result is reinterpreted as signed, so negative hashes are normal. An empty name gives
// the start value, which is -2128831035 as int32_t.
int32_t AnimatorStringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Going through uint8_t keeps bytes from 0x80 up from being sign-extended where char is
        // signed. Without it, UTF-8 names would hash differently from one platform to another.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

namespace {

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Accepts the lower-case and the capitalised spelling and nothing else, so "BOOL" gives nullopt
// and the parameter is dropped by ReadParameters.
std::optional<AnimatorParameterType> ParseParameterType(std::string_view text) {
    if (text == "bool" || text == "Bool") return AnimatorParameterType::Bool;
    if (text == "float" || text == "Float") return AnimatorParameterType::Float;
    if (text == "int" || text == "Int" || text == "integer" || text == "Integer")
        return AnimatorParameterType::Int;
    if (text == "trigger" || text == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// Matching is exact and case-sensitive: "Greater" is accepted, "greater" is not.
std::optional<AnimatorConditionMode> ParseConditionMode(std::string_view text) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Decides which comparisons a condition may make. Equality is limited to ints, so a float
// parameter has to use Greater or Less, and bools and triggers take just If and IfNot.
// ReadCondition drops the transition when this returns false.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Gives how many of a track's four curve slots a property uses. The readers loop over this count
// and build the mask from it: 3 components give (1 << 3) - 1 = 7, and 4 give 15. A new property
// needs its case here, or it falls through to a single component.
int ComponentCount(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Scale:
        case AnimatedProperty::Position:
        case AnimatedProperty::Rotation:
            return 3;
        case AnimatedProperty::Color:
            return 4;
        case AnimatedProperty::Alpha:
        case AnimatedProperty::Active:
        case AnimatedProperty::Float:
            return 1;
    }
    return 1;
}

// "scale", "position", "rotation", "alpha", "active", "color", "color:<name>", "float:<name>".
std::optional<AnimatedProperty> ParseProperty(const std::string& text, std::string& name) {
    // Clearing first means the name is non-empty on return just for the "color:" and "float:"
    // forms.
    name.clear();
    if (text == "scale") return AnimatedProperty::Scale;
    if (text == "position") return AnimatedProperty::Position;
    if (text == "rotation") return AnimatedProperty::Rotation;
    if (text == "alpha") return AnimatedProperty::Alpha;
    if (text == "active") return AnimatedProperty::Active;
    if (text == "color") return AnimatedProperty::Color;
    // The prefix is 6 characters long, so requiring more than 6 rejects a bare "color:" with no
    // name after it. Such text falls through to nullopt.
    if (text.rfind("color:", 0) == 0 && text.size() > 6) {
        name = text.substr(6);
        return AnimatedProperty::Color;
    }
    if (text.rfind("float:", 0) == 0 && text.size() > 6) {
        name = text.substr(6);
        return AnimatedProperty::Float;
    }
    return std::nullopt;
}

// Keys looked up in the object form of "curves", indexed by component. Single-component properties
// use this table too, so an alpha track given as an object puts its curve under "x".
const char* const kVectorComponents[] = {"x", "y", "z"};
const char* const kColorComponents[] = {"r", "g", "b", "a"};

// The components of one key value of the "keys" form; false when it has the wrong shape.
bool ReadKeyValue(const nlohmann::json& value, AnimatedProperty property, std::array<float, 4>& out) {
    // On false, out may already hold some components, so the caller must discard it. ReadKeys does
    // so by rejecting the whole track.
    const int count = ComponentCount(property);
    if (property == AnimatedProperty::Color) {
        if (value.is_string()) {
            std::optional<Color> color = Color::FromHex(value.get<std::string>());
            if (!color) return false;
            out = {color->r, color->g, color->b, color->a};
            return true;
        }
        if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
        // Alpha is preset to opaque and overwritten when a fourth element is present: [1, 0, 0]
        // becomes (1, 0, 0, 1), and [1, 0, 0, 0.5] keeps 0.5. A single plain number is not
        // accepted for a colour.
        out[3] = 1.0f;
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            out[i] = value[i].get<float>();
        }
        return true;
    }
    // True and false are accepted for one-component properties such as active or alpha, and become
    // 1 and 0. For a three-component property a boolean falls through to the final false.
    if (value.is_boolean() && count == 1) {
        out[0] = value.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (value.is_number()) {
        // One number serves all components, so a scale key of 2 means (2, 2, 2). The slots beyond
        // the property's count are filled as well, but ReadKeys does not read them.
        out.fill(value.get<float>());
        return true;
    }
    if (count == 3 && value.is_array() && value.size() == 3) {
        for (size_t i = 0; i < 3; ++i) {
            if (!value[i].is_number()) return false;
            out[i] = value[i].get<float>();
        }
        return true;
    }
    return false;
}

// Straight segments: each key's tangents are the slopes of the segments beside it.
void MakeLinear(AnimationCurve& curve) {
    // Works on a copy of the keys and builds a new curve from it. Slopes use just times and
    // values, which the loop leaves alone, so the order in which tangents are set does not matter.
    std::vector<Keyframe> keys = curve.Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        auto slope = [&](size_t a, size_t b) {
            const float span = keys[b].time - keys[a].time;
            // Keys at (0, 0) and (2, 4) give a slope of 4 / 2 = 2, stored as the first key's out
            // tangent and the second key's in tangent. Two keys at the same time would divide by
            // zero, so their slope is taken as 0.
            return span > 0.0f ? (keys[b].value - keys[a].value) / span : 0.0f;
        };
        // The first key has no segment before it and the last has none after it, so those outer
        // tangents are 0. The index tests also keep i - 1 and i + 1 inside the list.
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
    }
    curve = AnimationCurve(std::move(keys));
}

// Marks both sides of each key with an infinite tangent, the form used here for "constant"
// interpolation and for active tracks. Tangents the curve had before are lost.
void MakeStepped(AnimationCurve& curve) {
    std::vector<Keyframe> keys = curve.Keys();
    for (Keyframe& k : keys)
        k.inTangent = k.outTangent = Mathf::kInfinity;
    curve = AnimationCurve(std::move(keys));
}

}  // namespace

// Reads a controller's JSON, logging every bad part with the file, layer and state it is in.
class AnimatorControllerReader {
public:
    // Both arguments are kept by reference, so the controller and the file string must outlive the
    // reader. FromJson meets this by using the reader as a local and letting it go before it
    // returns.
    AnimatorControllerReader(AnimatorController& controller, const std::string& file)
        : c_(controller), file_(file) {}

    // Returns false when nothing playable came out. The controller may be partly filled by then,
    // and FromJson throws it away.
    bool Read(const nlohmann::json& doc) {
        if (!doc.is_object()) {
            Log::Warning(file_ + ": a controller must be a JSON object");
            return false;
        }
        // Must run before any layer: speed parameters and conditions look names up in the finished
        // parameter list and store the index they find.
        ReadParameters(doc);
        auto layers = doc.find("layers");
        // A document with "layers" uses that list and ignores "states" beside it. Without
        // "layers", a top-level "states" makes the document itself the single layer, so its
        // "name", "defaultState" and "transitions" are read from the root.
        if (layers != doc.end()) {
            if (!layers->is_array()) {
                Log::Warning(file_ + ": \"layers\" expects a list of layers");
                return false;
            }
            for (size_t i = 0; i < layers->size(); ++i)
                ReadLayer((*layers)[i], i);
        } else if (doc.contains("states")) {
            ReadLayer(doc, 0);
        }
        // ReadLayer adds a layer just when it kept at least one state, so a non-empty list here
        // means there is something to play.
        if (c_.layers_.empty()) {
            Log::Warning(file_ + ": the controller has no usable state");
            return false;
        }
        return true;
    }

private:
    void Warn(const std::string& where, const std::string& text) const {
        Log::Warning(file_ + ": " + where + ": " + text);
    }

    void ReadParameters(const nlohmann::json& doc) {
        auto list = doc.find("parameters");
        if (list == doc.end()) return;
        if (!list->is_array()) {
            Log::Warning(file_ + ": \"parameters\" expects a list of {\"name\", \"type\", \"default\"}");
            return;
        }
        // An entry is appended once its name, type and uniqueness are settled, so an index in
        // parameters_ can be lower than the position in the JSON. With entry 0 dropped, entry 1
        // gets index 0. Code that refers to parameters must look them up rather than count
        // entries.
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            const std::string where = "parameter " + std::to_string(i);
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                entry["name"].get<std::string>().empty()) {
                Warn(where, "needs a \"name\"; left out");
                continue;
            }
            AnimatorControllerParameter p;
            p.name = entry["name"].get<std::string>();
            p.nameHash = AnimatorStringToHash(p.name);
            const std::string named = "parameter " + Quote(p.name);
            std::optional<AnimatorParameterType> type =
                entry.contains("type") && entry["type"].is_string()
                    ? ParseParameterType(entry["type"].get<std::string>())
                    : std::nullopt;
            if (!type) {
                Warn(named, "\"type\" expects \"bool\", \"float\", \"int\" or \"trigger\"; left out");
                continue;
            }
            p.type = *type;
            // The lookup sees the parameters accepted so far. An earlier entry of the same name
            // that was dropped for a bad type does not count, so a later valid one is still kept.
            if (c_.FindParameter(p.name) >= 0) {
                Warn(named, "is declared twice; the second is left out");
                continue;
            }
            // The JSON type must fit the declared type. A float takes 1 as well as 1.0, but an int
            // rejects 1.0 and a bool rejects 1. A default that does not fit costs a warning and
            // not the parameter, because dropping it would also break the transitions that use it.
            if (auto d = entry.find("default"); d != entry.end()) {
                const bool isBool =
                    p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
                if (isBool && d->is_boolean()) {
                    p.defaultBool = d->get<bool>();
                } else if (p.type == AnimatorParameterType::Float && d->is_number()) {
                    p.defaultFloat = d->get<float>();
                } else if (p.type == AnimatorParameterType::Int && d->is_number_integer()) {
                    p.defaultInt = d->get<int32_t>();
                } else {
                    Warn(named, "\"default\" does not fit its type; uses the type's zero");
                }
            }
            c_.parameters_.push_back(std::move(p));
        }
    }

    void ReadLayer(const nlohmann::json& entry, size_t index) {
        AnimatorLayer layer;
        // The fallback name uses the position in the JSON, not in layers_. If layer 0 is dropped,
        // an unnamed second layer is still "Layer 1" though it ends up at index 0. The name has to
        // be settled before any state is read, since it goes into each state's full path hash.
        layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        if (!entry.is_object()) {
            Warn("layer " + std::to_string(index), "a layer must be a JSON object; left out");
            return;
        }
        if (auto n = entry.find("name"); n != entry.end() && n->is_string())
            layer.name = n->get<std::string>();
        const std::string where = "layer " + Quote(layer.name);
        auto states = entry.find("states");
        if (states == entry.end() || !states->is_array()) {
            Warn(where, "\"states\" expects a list of states; layer left out");
            return;
        }
        for (size_t i = 0; i < states->size(); ++i) {
            // The layer is passed along half built, so that ReadState can check the new name
            // against the states already accepted. A state's index is its place among the accepted
            // ones.
            std::optional<AnimatorState> state = ReadState((*states)[i], layer, i);
            if (!state) continue;
            layer.states.push_back(std::move(*state));
        }
        if (layer.states.empty()) {
            Warn(where, "has no usable state; layer left out");
            return;
        }
        // Resolved after all states are in, so the default may name any of them. When the name is
        // unknown or not a string, layer.defaultState is left untouched.
        if (auto d = entry.find("defaultState"); d != entry.end()) {
            const int32_t found = d->is_string() ? FindState(layer, d->get<std::string>()) : -1;
            if (found < 0) {
                Warn(where, "default state " + (d->is_string() ? Quote(d->get<std::string>()) : d->dump()) +
                                " is not one of its states; uses " + Quote(layer.states[0].name));
            } else {
                layer.defaultState = found;
            }
        }
        // Transitions also need the complete state list, because either end may name a state that
        // comes late in the file.
        if (auto list = entry.find("transitions"); list != entry.end()) {
            if (!list->is_array()) {
                Warn(where, "\"transitions\" expects a list of transitions");
            } else {
                for (size_t i = 0; i < list->size(); ++i)
                    ReadTransition((*list)[i], layer, i);
            }
        }
        c_.layers_.push_back(std::move(layer));
    }

    // Compares the bare state name, so "from", "to" and "defaultState" do not accept the
    // "<layer>.<state>" form that AnimatorController::FindState takes. States with empty names are
    // rejected on reading, so looking up an empty string gives -1.
    static int32_t FindState(const AnimatorLayer& layer, std::string_view name) {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int32_t>(i);
        }
        return -1;
    }

    std::optional<AnimatorState> ReadState(const nlohmann::json& entry, const AnimatorLayer& layer,
                                           size_t index) {
        const std::string layerWhere = "layer " + Quote(layer.name);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            Warn(layerWhere + ", state " + std::to_string(index), "needs a \"name\"; left out");
            return std::nullopt;
        }
        AnimatorState state;
        state.name = entry["name"].get<std::string>();
        // Both hashes are stored so that FindStateByHash can match either form. For state "Run" in
        // "Base Layer" they are the hashes of "Run" and of "Base Layer.Run".
        state.nameHash = AnimatorStringToHash(state.name);
        state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
        const std::string where = layerWhere + ", state " + Quote(state.name);
        if (FindState(layer, state.name) >= 0) {
            Warn(where, "is declared twice; the second is left out");
            return std::nullopt;
        }

        // Records that the file gave a valid length. That length then wins over the one derived
        // from tracks and events below, even if it is shorter.
        bool hasLength = false;
        if (auto v = entry.find("length"); v != entry.end()) {
            if (v->is_number() && v->get<float>() > 0.0f) {
                state.length = v->get<float>();
                hasLength = true;
            } else {
                Warn(where, "\"length\" expects a number of seconds above 0");
            }
        }
        if (auto v = entry.find("loop"); v != entry.end()) {
            if (v->is_boolean()) {
                state.loop = v->get<bool>();
            } else {
                Warn(where, "\"loop\" expects true or false");
            }
        }
        if (auto v = entry.find("speed"); v != entry.end()) {
            if (v->is_number()) {
                state.speed = v->get<float>();
            } else {
                Warn(where, "\"speed\" expects a number");
            }
        }
        if (auto v = entry.find("speedParameter"); v != entry.end()) {
            const int32_t p = v->is_string() ? c_.FindParameter(v->get<std::string>()) : -1;
            // The p < 0 test must come first, as it keeps a failed lookup from being used as an
            // index.
            if (p < 0 || c_.parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
                Warn(where, "\"speedParameter\" expects the name of a float parameter");
            } else {
                state.speedParameter = p;
            }
        }

        // Collects the latest time found in tracks and events, for use as the length when the file
        // gives none.
        float lastTime = 0.0f;
        if (auto tracks = entry.find("tracks"); tracks != entry.end()) {
            if (!tracks->is_array()) {
                Warn(where, "\"tracks\" expects a list of tracks");
            } else {
                for (size_t i = 0; i < tracks->size(); ++i) {
                    std::optional<AnimatorTrack> track = ReadTrack((*tracks)[i], where, i);
                    if (!track) continue;
                    for (int c = 0; c < 4; ++c) {
                        // Just the components whose mask bit is set have a curve that was read, so
                        // the others are left out of the maximum.
                        if ((track->mask & (1u << c)) != 0)
                            lastTime = std::max(lastTime, track->curves[c].EndTime());
                    }
                    state.tracks.push_back(std::move(*track));
                }
            }
        }
        if (auto events = entry.find("events"); events != entry.end()) {
            if (!events->is_array()) {
                Warn(where, "\"events\" expects a list of {\"time\", \"function\", \"argument\"}");
            } else {
                for (size_t i = 0; i < events->size(); ++i) {
                    std::optional<AnimatorEvent> event = ReadEvent((*events)[i], where, i);
                    if (!event) continue;
                    lastTime = std::max(lastTime, event->time);
                    state.events.push_back(std::move(*event));
                }
            }
        }
        // Puts events in time order whatever their order in the file. The sort is stable, so
        // events at the same time keep the order in which they were written.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
        // With tracks ending at 0.8 and an event at 1.2, a state without a length becomes 1.2
        // seconds long. If lastTime is 0, as with no tracks or events, the length keeps its
        // initial value.
        if (!hasLength && lastTime > 0.0f) state.length = lastTime;
        for (const AnimatorEvent& e : state.events) {
            // An event later than an explicit length is reported but stays in the list. A derived
            // length cannot cause this, since the events took part in the maximum.
            if (e.time > state.length) {
                Warn(where, "event " + Quote(e.function) + " at " + std::to_string(e.time) +
                                " s lies past the state's length and never fires");
            }
        }
        return state;
    }

    std::optional<AnimatorTrack> ReadTrack(const nlohmann::json& entry, const std::string& stateWhere,
                                           size_t index) {
        std::string where = stateWhere + ", track " + std::to_string(index);
        if (!entry.is_object()) {
            Warn(where, "a track must be a JSON object; left out");
            return std::nullopt;
        }
        // Without a "path" the string stays empty, and the binding is stored with that empty path.
        // A path of the wrong type drops the track instead.
        std::string path;
        if (auto p = entry.find("path"); p != entry.end()) {
            if (!p->is_string()) {
                Warn(where, "\"path\" expects a child path; left out");
                return std::nullopt;
            }
            path = p->get<std::string>();
        }
        auto prop = entry.find("property");
        // A missing or non-string property becomes an empty text, which ParseProperty rejects, so
        // both cases end in the same warning.
        std::string propertyText = prop != entry.end() && prop->is_string() ? prop->get<std::string>() : "";
        std::string floatName;
        std::optional<AnimatedProperty> property = ParseProperty(propertyText, floatName);
        if (!property) {
            Warn(where, "unknown property " + Quote(propertyText) +
                            " (scale, position, rotation, alpha, color, active or float:<name>); left out");
            return std::nullopt;
        }
        where += " (" + propertyText + ")";
        AnimatorTrack track;
        const int count = ComponentCount(*property);
        const char* const* names =
            *property == AnimatedProperty::Color ? kColorComponents : kVectorComponents;

        std::string error;
        // The three forms are tried in the order "curve", "curves", "keys", and the first one
        // present is used even if others are there too. If it turns out to be bad, the track is
        // dropped without trying the next.
        if (auto curve = entry.find("curve"); curve != entry.end()) {
            std::optional<AnimationCurve> read = AnimationCurve::FromJson(*curve, &error);
            if (!read) {
                Warn(where, "\"curve\": " + error + "; left out");
                return std::nullopt;
            }
            // One curve is copied to each component, so a single "curve" on scale drives x, y and
            // z alike and gives the mask 7.
            for (int c = 0; c < count; ++c)
                track.curves[c] = *read;
            track.mask = static_cast<uint8_t>((1u << count) - 1);
        } else if (auto curves = entry.find("curves"); curves != entry.end()) {
            if (!curves->is_object() && !curves->is_array()) {
                Warn(where, "\"curves\" expects {\"x\": <curve>, ...} or a list of curves; left out");
                return std::nullopt;
            }
            // Components that are absent or null are skipped and their mask bit stays clear. For a
            // position with just "x" and "z" the mask is 1 | 4 = 5. A component that is present
            // but unreadable drops the whole track, not just itself.
            for (int c = 0; c < count; ++c) {
                const nlohmann::json* value = nullptr;
                if (curves->is_object()) {
                    auto it = curves->find(names[c]);
                    if (it != curves->end()) value = &*it;
                } else if (curves->is_array() && static_cast<size_t>(c) < curves->size()) {
                    value = &(*curves)[static_cast<size_t>(c)];
                }
                if (value == nullptr || value->is_null()) continue;
                std::optional<AnimationCurve> read = AnimationCurve::FromJson(*value, &error);
                if (!read) {
                    Warn(where, std::string("curve of ") + names[c] + ": " + error + "; left out");
                    return std::nullopt;
                }
                track.curves[c] = std::move(*read);
                track.mask = static_cast<uint8_t>(track.mask | (1u << c));
            }
        } else if (auto keys = entry.find("keys"); keys != entry.end()) {
            if (!ReadKeys(*keys, entry, *property, track, where)) return std::nullopt;
        } else {
            Warn(where, "needs \"curve\", \"curves\" or \"keys\"; left out");
            return std::nullopt;
        }
        // Reached with no bit set when "curves" is empty or holds nothing but nulls for the
        // property's components.
        if (track.mask == 0) {
            Warn(where, "animates no component; left out");
            return std::nullopt;
        }
        // An on/off value has nothing between its keys, so active tracks are forced to steps
        // whichever form they came in. This overrides the tangents of a given curve and any
        // "interpolation" setting.
        if (*property == AnimatedProperty::Active) MakeStepped(track.curves[0]);
        // Done last so that a rejected track leaves no entry behind in the shared binding list.
        track.binding = Binding(path, *property, floatName, propertyText);
        return track;
    }

    // Fills the track's curves and mask from [t, value] pairs. When it returns false some curves
    // may already hold keys, and ReadTrack discards the track.
    bool ReadKeys(const nlohmann::json& keys, const nlohmann::json& entry, AnimatedProperty property,
                  AnimatorTrack& track, const std::string& where) {
        if (!keys.is_array() || keys.empty()) {
            Warn(where, "\"keys\" expects [[t, value], ...]; left out");
            return false;
        }
        std::string interpolation = "smooth";
        if (auto i = entry.find("interpolation"); i != entry.end() && i->is_string()) {
            interpolation = i->get<std::string>();
        }
        // An unknown text is reported and replaced by smooth. An "interpolation" that is not a
        // string was already passed over above without a warning.
        if (interpolation != "smooth" && interpolation != "linear" && interpolation != "constant") {
            Warn(where, "\"interpolation\" expects \"smooth\", \"linear\" or \"constant\"; uses smooth");
            interpolation = "smooth";
        }
        const int count = ComponentCount(property);
        for (size_t k = 0; k < keys.size(); ++k) {
            const nlohmann::json& key = keys[k];
            std::array<float, 4> value{};
            // The checks run left to right: the size must be known to be 2 before key[0] and
            // key[1] are read. One bad key rejects the whole track, because skipping it would
            // change the motion between its neighbours.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                !ReadKeyValue(key[1], property, value)) {
                Warn(where, "key " + std::to_string(k) +
                                " expects [t, value] with a value that fits the property; left out");
                return false;
            }
            for (int c = 0; c < count; ++c)
                track.curves[c].AddKey(key[0].get<float>(), value[static_cast<size_t>(c)]);
        }
        // Tangents are set in a second pass, once all keys are in. They depend on the keys on both
        // sides, so setting them during insertion would miss the key that follows.
        for (int c = 0; c < count; ++c) {
            AnimationCurve& curve = track.curves[c];
            if (interpolation == "smooth") {
                for (size_t k = 0; k < curve.Length(); ++k)
                    curve.SmoothTangents(static_cast<int32_t>(k));
            } else if (interpolation == "linear") {
                MakeLinear(curve);
            } else {
                MakeStepped(curve);
            }
        }
        track.mask = static_cast<uint8_t>((1u << count) - 1);
        return true;
    }

    std::optional<AnimatorEvent> ReadEvent(const nlohmann::json& entry, const std::string& stateWhere,
                                           size_t index) {
        const std::string where = stateWhere + ", event " + std::to_string(index);
        if (!entry.is_object() || !entry.contains("time") || !entry["time"].is_number() ||
            !entry.contains("function") || !entry["function"].is_string() ||
            entry["function"].get<std::string>().empty()) {
            Warn(where, "expects {\"time\": seconds, \"function\": name, \"argument\": value}; left out");
            return std::nullopt;
        }
        AnimatorEvent event;
        event.time = entry["time"].get<float>();
        event.function = entry["function"].get<std::string>();
        // Runs before ReadState sorts and measures the events, so a time of -0.5 takes part there
        // as 0.
        if (event.time < 0.0f) {
            Warn(where, "a negative time fires at 0");
            event.time = 0.0f;
        }
        if (auto a = entry.find("argument"); a != entry.end() && !a->is_null()) {
            // The integer test must come first, because is_number is true for integers as well. An
            // argument of 2 is stored as int32_t and 2.0 as float. Null counts the same as no
            // argument.
            if (a->is_number_integer()) {
                event.argument = a->get<int32_t>();
            } else if (a->is_number()) {
                event.argument = a->get<float>();
            } else if (a->is_string()) {
                event.argument = a->get<std::string>();
            } else {
                Warn(where, "\"argument\" expects an integer, a number or a text; sent without one");
            }
        }
        return event;
    }

    // Validates everything before touching the layer, so a rejected transition leaves neither an
    // entry nor an index behind.
    void ReadTransition(const nlohmann::json& entry, AnimatorLayer& layer, size_t index) {
        std::string where = "layer " + Quote(layer.name) + ", transition " + std::to_string(index);
        if (!entry.is_object()) {
            Warn(where, "a transition must be a JSON object; left out");
            return;
        }
        AnimatorTransition t;
        const std::string from =
            entry.contains("from") && entry["from"].is_string() ? entry["from"].get<std::string>() : "";
        const std::string to =
            entry.contains("to") && entry["to"].is_string() ? entry["to"].get<std::string>() : "";
        // "Any" is tested before the state names, so a state called "Any" cannot be named as a
        // source. In that case t.from keeps its initial value, and the t.from < 0 test further
        // down sorts it among the any-state transitions. A missing "from" is an empty text, which
        // matches no state.
        if (from != "Any") {
            t.from = FindState(layer, from);
            if (t.from < 0) {
                Warn(where, "\"from\" " + Quote(from) + " is neither a state nor \"Any\"; left out");
                return;
            }
        }
        where = "layer " + Quote(layer.name) + ", state " + Quote(from) + ", transition to " + Quote(to);
        t.to = FindState(layer, to);
        if (t.to < 0) {
            Warn(where, "no such state; left out");
            return;
        }
        // These two helpers write to out just when the key is present with the right type.
        // Otherwise the transition's initial value stands, so a mistyped option costs a warning
        // and not the transition.
        auto readBool = [&](const char* key, bool& out) {
            if (auto v = entry.find(key); v != entry.end()) {
                if (v->is_boolean()) {
                    out = v->get<bool>();
                } else {
                    Warn(where, std::string("\"") + key + "\" expects true or false");
                }
            }
        };
        auto readNumber = [&](const char* key, float& out) {
            if (auto v = entry.find(key); v != entry.end()) {
                if (v->is_number()) {
                    out = v->get<float>();
                } else {
                    Warn(where, std::string("\"") + key + "\" expects a number");
                }
            }
        };
        readBool("hasExitTime", t.hasExitTime);
        readBool("canTransitionToSelf", t.canTransitionToSelf);
        readNumber("exitTime", t.exitTime);
        readNumber("duration", t.duration);
        readNumber("offset", t.offset);
        // Negative exit times and durations become 0, for example -0.25 turns into 0. The offset
        // is passed on as given.
        t.exitTime = std::max(0.0f, t.exitTime);
        t.duration = std::max(0.0f, t.duration);
        if (auto list = entry.find("conditions"); list != entry.end()) {
            if (!list->is_array()) {
                Warn(where,
                     "\"conditions\" expects a list of {\"parameter\", \"mode\", \"threshold\"}; left out");
                return;
            }
            for (size_t i = 0; i < list->size(); ++i) {
                std::optional<AnimatorCondition> condition = ReadCondition((*list)[i], where, i);
                // A transition without one of its conditions would fire when it should not.
                if (!condition) return;
                t.conditions.push_back(*condition);
            }
        }
        // With neither a condition nor an exit time there would be nothing to decide when it
        // fires.
        if (!t.hasExitTime && t.conditions.empty()) {
            Warn(where, "needs a condition or an exit time; left out");
            return;
        }
        // The index is taken before the push_back at the end, so it equals the slot the transition
        // is about to fill. States and the any-state list hold such indices, which stay valid when
        // the vector grows, and they follow file order. Reordering or removing entries in
        // layer.transitions would break them.
        const int32_t transitionIndex = static_cast<int32_t>(layer.transitions.size());
        if (t.from < 0) {
            layer.anyStateTransitions.push_back(transitionIndex);
        } else {
            layer.states[static_cast<size_t>(t.from)].transitions.push_back(transitionIndex);
        }
        layer.transitions.push_back(std::move(t));
    }

    // Returning nullopt makes ReadTransition drop the whole transition. The parameter is resolved
    // first, because its type decides whether "mode" may be left out and which modes are allowed.
    std::optional<AnimatorCondition> ReadCondition(const nlohmann::json& entry, const std::string& where,
                                                   size_t index) {
        const std::string at = where + ", condition " + std::to_string(index);
        if (!entry.is_object() || !entry.contains("parameter") || !entry["parameter"].is_string()) {
            Warn(at, "expects {\"parameter\", \"mode\", \"threshold\"}; transition left out");
            return std::nullopt;
        }
        const std::string name = entry["parameter"].get<std::string>();
        AnimatorCondition c;
        c.parameter = c_.FindParameter(name);
        if (c.parameter < 0) {
            Warn(at, "unknown parameter " + Quote(name) + "; transition left out");
            return std::nullopt;
        }
        const AnimatorParameterType type = c_.parameters_[static_cast<size_t>(c.parameter)].type;
        if (auto m = entry.find("mode"); m != entry.end()) {
            std::optional<AnimatorConditionMode> mode =
                m->is_string() ? ParseConditionMode(m->get<std::string>()) : std::nullopt;
            if (!mode) {
                Warn(at,
                     "\"mode\" expects If, IfNot, Greater, Less, Equals or NotEqual; transition left out");
                return std::nullopt;
            }
            c.mode = *mode;
        } else if (type != AnimatorParameterType::Bool && type != AnimatorParameterType::Trigger) {
            Warn(at, "a condition on " + Quote(name) + " needs a \"mode\"; transition left out");
            return std::nullopt;
        }
        if (!ModeFitsType(c.mode, type)) {
            Warn(at, "the mode does not fit parameter " + Quote(name) + "'s type; transition left out");
            return std::nullopt;
        }
        if (auto th = entry.find("threshold"); th != entry.end()) {
            if (!th->is_number()) {
                Warn(at, "\"threshold\" expects a number; transition left out");
                return std::nullopt;
            }
            // Stored as float for int parameters too, and read whatever the mode is. Without
            // "threshold" the initial value stays.
            c.threshold = th->get<float>();
        }
        return c;
    }

    // Returns the index of an existing entry for the same path and property text, or appends one.
    // Tracks in different states and layers that drive the same target therefore share one index.
    // Entries are just appended, so indices handed out earlier stay valid.
    int32_t Binding(const std::string& path, AnimatedProperty property, const std::string& floatName,
                    const std::string& propertyText) {
        for (size_t i = 0; i < c_.bindings_.size(); ++i) {
            const AnimatorBinding& b = c_.bindings_[i];
            // floatName needs no comparison, as it is part of the property text. "color" and
            // "color:<name>" differ in that text and so get separate bindings.
            if (b.path == path && b.propertyText == propertyText) return static_cast<int32_t>(i);
        }
        c_.bindings_.push_back(AnimatorBinding{path, property, floatName, propertyText});
        return static_cast<int32_t>(c_.bindings_.size() - 1);
    }

    AnimatorController& c_;
    const std::string& file_;
};

// Builds from JSON that is already parsed; file serves just as the label in warnings. A non-null
// result can still lack parts that were logged and left out. On failure the half-filled controller
// is freed with its shared_ptr.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string name, const nlohmann::json& doc,
                                                                 const std::string& file) {
    auto controller = std::make_shared<AnimatorController>(std::move(name));
    AnimatorControllerReader reader(*controller, file);
    if (!reader.Read(doc)) return nullptr;
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string name,
                                                             const std::string& contentPath) {
    const std::optional<std::string> text = ContentRoot::ReadText(contentPath);
    if (!text) {
        Log::Warning(contentPath + ": controller file is missing");
        return nullptr;
    }
    // The nesting check works on the raw text and has to come before the parser, so that a
    // document it refuses is never parsed.
    if (!CheckJsonNesting(*text, contentPath)) return nullptr;
    // The arguments mean no callback and no exceptions. A syntax error then gives a discarded
    // value, which the next test turns into a warning and null.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(contentPath + ": controller is not valid JSON");
        return nullptr;
    }
    return FromJson(std::move(name), doc, contentPath);
}

// A linear, case-sensitive search that returns -1 when there is no match. The reader also calls it
// while the list is still growing, to spot duplicates. Callers must test for a negative result
// before indexing.
int32_t AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// Takes the bare state name or "<layer>.<state>" and returns an index within that layer. A layer
// number out of range gives -1, just like an unknown name.
int32_t AnimatorController::FindState(int32_t layer, std::string_view name) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return -1;
    const AnimatorLayer& l = layers_[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        const std::string& stateName = l.states[i].name;
        if (stateName == name) return static_cast<int32_t>(i);
        // "<layer>.<state>"
        if (name.size() == l.name.size() + 1 + stateName.size() && name.substr(0, l.name.size()) == l.name &&
            name[l.name.size()] == '.' && name.substr(l.name.size() + 1) == stateName) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Accepts the hash of either the bare name or the full path, made with AnimatorStringToHash.
// Different names can share a 32-bit hash, and then the first matching state in the layer is
// returned.
int32_t AnimatorController::FindStateByHash(int32_t layer, int32_t hash) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return -1;
    const AnimatorLayer& l = layers_[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].nameHash == hash || l.states[i].fullPathHash == hash) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace engine
