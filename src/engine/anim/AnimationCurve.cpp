/*
 * Keeps keyframes sorted by time and computes a value between them with a cubic Hermite spline.
 * Evaluate first brings the time into the span of the keys by the wrap modes, then EvaluateInside
 * finds the two keys around it. That search relies on the sort order, so the code that changes key
 * times also restores the order. Curves are read from JSON in two steps, first the keys and then
 * the automatic tangents, because a tangent depends on the key's neighbours.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/json/JsonNesting.h"

namespace engine {

namespace {

// The message is dropped when the caller passed no place for it.
bool SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

// A tangent is a number, or "inf" / "-inf" for a step.
bool ReadTangent(const nlohmann::json& value, float& out) {
    if (value.is_number()) {
        out = value.get<float>();
        return true;
    }
    // JSON numbers cannot express infinity, so steps are written as text. Any other text is
    // refused and leaves `out` as it was.
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "inf" || text == "Infinity" || text == "+inf") {
            out = Mathf::kInfinity;
            return true;
        }
        if (text == "-inf" || text == "-Infinity") {
            out = Mathf::kNegativeInfinity;
            return true;
        }
    }
    return false;
}

// The reverse of ReadTangent: an infinite slope becomes text, because it would not survive as a
// JSON number.
nlohmann::json TangentJson(float tangent) {
    if (std::isinf(tangent)) return tangent > 0 ? "inf" : "-inf";
    return tangent;
}

// One key: [t, v], [t, v, in, out] or {"time", "value", "inTangent", "outTangent"}. `automatic` tells
// whether the tangents are left to SmoothTangents.
bool ReadKey(const nlohmann::json& entry, Keyframe& key, bool& automatic) {
    if (entry.is_array()) {
        // Three numbers are refused, since they would give only one of the two tangents.
        if (entry.size() != 2 && entry.size() != 4) return false;
        if (!entry[0].is_number() || !entry[1].is_number()) return false;
        key.time = entry[0].get<float>();
        key.value = entry[1].get<float>();
        automatic = entry.size() == 2;
        if (!automatic) return ReadTangent(entry[2], key.inTangent) && ReadTangent(entry[3], key.outTangent);
        return true;
    }
    if (entry.is_object()) {
        auto time = entry.find("time");
        auto value = entry.find("value");
        if (time == entry.end() || value == entry.end() || !time->is_number() || !value->is_number()) {
            return false;
        }
        key.time = time->get<float>();
        key.value = value->get<float>();
        auto in = entry.find("inTangent");
        auto out = entry.find("outTangent");
        // One tangent is enough to make the key manual; the missing one then stays at Keyframe's
        // default of 0.
        automatic = in == entry.end() && out == entry.end();
        if (automatic) return true;
        if (in != entry.end() && !ReadTangent(*in, key.inTangent)) return false;
        if (out != entry.end() && !ReadTangent(*out, key.outTangent)) return false;
        return true;
    }
    return false;
}

// Maps a time outside the keys' span back inside it for the loop and ping-pong modes.
float WrapTime(float time, float start, float end, WrapMode mode) {
    const float span = end - start;
    // Keys that all share one time leave no span to wrap into. The negated test also catches a NaN
    // span.
    if (!(span > 0.0f)) return start;
    switch (mode) {
        case WrapMode::Loop:
            // With keys from 1 to 3, time 3.5 lies 2.5 past the start, which repeats to 0.5 and
            // gives 1.5.
            return start + Mathf::Repeat(time - start, span);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, span);
        case WrapMode::Clamp:
            break;
    }
    return Mathf::Clamp(time, start, end);
}

}  // namespace

// Accepts keys in any order. Keys with equal times are all kept, unlike in AddKey, which replaces.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the curve shrinks to one key with the start
    // value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    // From (0, 0) to (2, 10) the slope is 5. Set on the inner side of both keys, it makes the
    // Hermite spline a straight line; the outer tangents are not used by any segment.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    // With flat tangents only the values count: a quarter of the way from 0 to 1 the result is
    // about 0.156, halfway it is 0.5.
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

void AnimationCurve::Sort() {
    // Stable, so keys at the same time keep their given order. Exactly at that time EvaluateInside
    // uses the last of them.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Only times strictly outside the keys are wrapped. A looping curve with keys from 0 to 2
// therefore gives its last key's value at time 2, but its first key's value at time 4.
float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    if (time < start) {
        if (preWrap_ == WrapMode::Clamp) return keys_.front().value;
        time = WrapTime(time, start, end, preWrap_);
    } else if (time > end) {
        if (postWrap_ == WrapMode::Clamp) return keys_.back().value;
        time = WrapTime(time, start, end, postWrap_);
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // The first key after `time`; the segment runs from the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // Infinity in the formula below would not give a usable number. The left value holds until
    // `time` reaches b.time; from then on b is itself the left key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // `s` runs from 0 at key a to 1 at key b. Tangents are slopes per second, so they are
    // multiplied by the span to fit this scale. For flat keys (0, 0) and (2, 10), time 1 gives s =
    // 0.5 and h01 = 0.5, so the value is 5.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Finds the first key not earlier than the new one, so inserting there keeps the order. Only an
// exactly equal time counts as the same key.
int32_t AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys_.insert(at, key);
    }
    return static_cast<int32_t>(at - keys_.begin());
}

// Smooths the new key only. The neighbours keep their tangents, even automatic ones that were
// computed before this key existed.
int32_t AnimationCurve::AddKey(float time, float value) {
    const int32_t index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    SmoothTangents(index);
    return index;
}

// Takes the key out and adds it again, so landing on another key's time replaces that key and
// shortens the curve. With keys at 0, 1 and 2, moving the first to time 2 leaves two keys and
// returns 1.
int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
    if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return;
    Keyframe& key = keys_[static_cast<size_t>(index)];
    // Set first, so that each early return below leaves the key flat.
    key.inTangent = key.outTangent = 0.0f;
    if (index == 0 || static_cast<size_t>(index) + 1 == keys_.size()) return;
    const Keyframe& before = keys_[static_cast<size_t>(index) - 1];
    const Keyframe& after = keys_[static_cast<size_t>(index) + 1];
    const float left = key.time - before.time;
    const float right = after.time - key.time;
    // Neighbours at the same time would divide by zero.
    if (!(left > 0.0f) || !(right > 0.0f)) return;
    const float slopeLeft = (key.value - before.value) / left;
    const float slopeRight = (after.value - key.value) / right;
    if (slopeLeft * slopeRight <= 0.0f) return;  // a peak, a valley or a flat stretch stays flat
    // For keys (0, 0), (1, 1) and (2, 10) the side slopes are 1 and 9 and the slope across is 5;
    // the limit of 3 times 1 cuts it to 3.
    float tangent = (after.value - before.value) / (after.time - before.time);
    // Three times the gentler neighbouring slope keeps each segment monotone (no overshoot).
    const float limit = 3.0f * std::min(std::fabs(slopeLeft), std::fabs(slopeRight));
    tangent = Mathf::Clamp(tangent, -limit, limit);
    key.inTangent = key.outTangent = tangent;
}

// The match is case-sensitive and accepts several names for one mode. WrapModeName writes one name
// per mode, so "Repeat" is read as Loop and saved as "Loop".
std::optional<WrapMode> AnimationCurve::ParseWrapMode(std::string_view text) {
    if (text == "Clamp" || text == "ClampForever" || text == "Once" || text == "Default")
        return WrapMode::Clamp;
    if (text == "Loop" || text == "Repeat") return WrapMode::Loop;
    if (text == "PingPong") return WrapMode::PingPong;
    return std::nullopt;
}

std::string_view AnimationCurve::WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
        case WrapMode::Clamp:
            break;
    }
    return "Clamp";
}

// Keys may come in any order. They are all read and sorted before any tangent is computed, and a
// single bad key rejects the whole curve.
std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& value, std::string* error) {
    const nlohmann::json* keys = nullptr;
    AnimationCurve curve;
    if (value.is_array()) {
        keys = &value;
    } else if (value.is_object()) {
        auto it = value.find("keys");
        if (it == value.end() || !it->is_array()) {
            SetError(error, "a curve object needs \"keys\": [[t, v, in, out], ...]");
            return std::nullopt;
        }
        keys = &*it;
        for (const char* member : {"preWrap", "postWrap"}) {
            auto wrap = value.find(member);
            // A wrap mode that is not given stays at Clamp.
            if (wrap == value.end()) continue;
            std::optional<WrapMode> mode =
                wrap->is_string() ? ParseWrapMode(wrap->get<std::string>()) : std::nullopt;
            if (!mode) {
                SetError(error,
                         std::string("\"") + member + "\" expects \"Clamp\", \"Loop\" or \"PingPong\"");
                return std::nullopt;
            }
            (std::string_view(member) == "preWrap" ? curve.preWrap_ : curve.postWrap_) = *mode;
        }
    } else {
        SetError(error, "expects [[t, v], ...] or {\"keys\": [[t, v, in, out], ...]}");
        return std::nullopt;
    }

    std::vector<std::pair<Keyframe, bool>> read;
    read.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        bool automatic = false;
        if (!ReadKey((*keys)[i], key, automatic)) {
            // The number is the key's position in the file, counted from 0, because sorting has
            // not happened yet.
            SetError(error, "key " + std::to_string(i) + " expects [t, v] or [t, v, inTangent, outTangent]");
            return std::nullopt;
        }
        read.emplace_back(key, automatic);
    }
    // Each key is sorted together with its flag, so the flag at an index still belongs to the key
    // at that index in keys_.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    for (const auto& entry : read)
        curve.keys_.push_back(entry.first);
    for (size_t i = 0; i < read.size(); ++i) {
        // Reads only the times and values of the neighbours, so the order in which keys are
        // smoothed does not matter.
        if (read[i].second) curve.SmoothTangents(static_cast<int32_t>(i));
    }
    return curve;
}

// Automatic tangents are written as the numbers they came to. Reading the result back gives manual
// keys that are not smoothed again.
nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : keys_)
        keys.push_back({k.time, k.value, TangentJson(k.inTangent), TangentJson(k.outTangent)});
    return {{"keys", keys},
            {"preWrap", std::string(WrapModeName(preWrap_))},
            {"postWrap", std::string(WrapModeName(postWrap_))}};
}

// An empty key list is not an error: it gives a curve that evaluates to 0.
std::shared_ptr<CurveAsset> CurveAsset::Load(const std::string& name, const std::string& contentPath) {
    const std::optional<std::string> text = ContentRoot::ReadText(contentPath);
    if (!text) {
        Log::Warning(contentPath + ": curve file is missing");
        return nullptr;
    }
    if (!CheckJsonNesting(*text, contentPath)) return nullptr;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(contentPath + ": curve is not valid JSON");
        return nullptr;
    }
    std::string error;
    std::optional<AnimationCurve> curve = AnimationCurve::FromJson(doc, &error);
    if (!curve) {
        Log::Warning(contentPath + ": " + error);
        return nullptr;
    }
    return std::make_shared<CurveAsset>(name, std::move(*curve));
}

bool ReadCurve(const nlohmann::json& fields, std::string_view key, AnimationCurve& out,
               const LoadContext& context) {
    // Fields that are not an object count as a missing member, without a log entry.
    if (!fields.is_object()) return false;
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    std::string error;
    std::optional<AnimationCurve> curve = AnimationCurve::FromJson(*it, &error);
    if (!curve) {
        Log::Warning(context.file + ": " + context.objectPath + ": '" + std::string(key) +
                     "' is not a curve (" + error + "); keeps its value");
        return false;
    }
    // Assigned only after the whole curve was read, so a failure cannot leave `out` half changed.
    out = std::move(*curve);
    return true;
}

}  // namespace engine
