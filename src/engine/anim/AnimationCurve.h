#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

// One key of a curve: where it sits, its value, and the slopes (value per second) on either side.
// An infinite tangent makes the segment on that side a step: it holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What a curve does before its first key and after its last one.
enum class WrapMode { Clamp, Loop, PingPong };

// A keyframed value over time (tweens with custom eases, animator tracks, content curves).
// Between two keys the value follows the cubic Hermite spline of their values and tangents.
//
// JSON forms (see FromJson):
//   {"keys": [[t, v, in, out], ...], "preWrap": "Clamp", "postWrap": "Loop"}
//   [[t, v], ...]   short form: smooth automatic tangents, clamped at both ends
// A key of two numbers gets automatic tangents in either form; a tangent may be the text "inf" for a step.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The value at `time`; 0 for a curve without keys, the key's value for a single key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    size_t Length() const { return keys_.size(); }
    // Adds a key with automatic tangents (SmoothTangents); returns its index. A key at the time of an
    // existing one replaces it.
    int32_t AddKey(float time, float value);
    // Adds a key with its own tangents; returns its index.
    int32_t AddKey(const Keyframe& key);
    // Replaces the key at `index` (the list is kept sorted by time); returns its new index, -1 when out
    // of range.
    int32_t MoveKey(int32_t index, const Keyframe& key);
    void RemoveKey(int32_t index);
    // Sets the tangents of the key at `index` from its neighbours: the slope between them, flattened at
    // a peak or a valley and at the curve's ends, and limited so that the curve does not overshoot.
    void SmoothTangents(int32_t index);

    WrapMode PreWrapMode() const { return preWrap_; }
    WrapMode PostWrapMode() const { return postWrap_; }
    void SetPreWrapMode(WrapMode mode) { preWrap_ = mode; }
    void SetPostWrapMode(WrapMode mode) { postWrap_ = mode; }

    // The time of the first and last key (0 for no keys).
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Reads either JSON form. Nothing (and the reason in `error`) when the value has neither shape.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& value, std::string* error = nullptr);
    // The long form, with every tangent written out.
    nlohmann::json ToJson() const;

    static std::optional<WrapMode> ParseWrapMode(std::string_view text);
    static std::string_view WrapModeName(WrapMode mode);

private:
    float EvaluateInside(float time) const;
    void Sort();

    std::vector<Keyframe> keys_;
    WrapMode preWrap_ = WrapMode::Clamp;
    WrapMode postWrap_ = WrapMode::Clamp;
};

// A curve as a content asset (type "curve" in a bundle).
class CurveAsset final : public Asset {
public:
    CurveAsset(std::string name, AnimationCurve curve) : Asset(std::move(name)), curve_(std::move(curve)) {}
    const AnimationCurve& Curve() const { return curve_; }

    // Reads a curve file; null (logged with the file and the reason) when it is missing or malformed.
    static std::shared_ptr<CurveAsset> Load(const std::string& name, const std::string& contentPath);

private:
    AnimationCurve curve_;
};

// Reads a curve member of a component's fields. A missing member returns false and leaves the curve;
// a malformed one is logged with the file and object path and leaves it too.
bool ReadCurve(const nlohmann::json& fields, std::string_view key, AnimationCurve& out,
               const LoadContext& context);

}  // namespace engine
