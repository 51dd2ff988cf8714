#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/BaseManager.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// The top manager: its Init holds the start-up order of the other managers and its Update the
// per-frame fan-out. It also owns the game clock (which follows network time, not the device),
// the conversions between date-times and stamps, the countdown texts and a few scene lookups.
class Global : public BaseManager<Global> {
public:
    // Start-up and frame loop
    bool Init(const ParamArray& pParas) override;
    void InitInfo();
    void Update(float SecTime, float unscaledDeltaTime) override;

    // The rect transform of the scene object "Canvas" and the main camera, set at start-up.
    static inline engine::Ref<engine::RectTransform> rectCanvas;
    static inline engine::Ref<engine::Camera> worldCamera;

    // Game clock: network time (the device clock only while the test flag is set). Before the first
    // network-time reply this is the local epoch.
    static engine::DateTime GetCurDateTime();
    // True while there is no network or no network time yet; date-bound features wait meanwhile.
    static bool CheckServerTime();

    // Stamps: decimal texts of milliseconds since 1970-01-01 00:00 UTC, read against the local epoch.
    static engine::DateTime StampToDateTime(const std::string& timeStamp);
    static engine::DateTime StampToDateTime1(const std::string& timeStamp);
    static std::string DateTimeToStamp(const engine::DateTime& now);
    static int32_t DateDiff(const engine::DateTime& curDate, const engine::DateTime& startDate);
    // The local date-time of 1970-01-01 00:00 UTC.
    static engine::DateTime LocalEpoch();

    // Countdown texts of a whole number of seconds.
    static std::string FormatIntToStringDate(int32_t time);
    static std::string FormatIntToStringDateBoxValue(int32_t time);
    static std::string FormatIntToStringDateValue(int32_t time);
    static std::string FormatIntToStringDateValueTask(int32_t time);

    // A persistent counter: reading creates it as 0; assigning adds to it.
    // Positions: the rect transform of "Canvas" and the camera of "Canvas/UICamera", looked up on first
    // use and again once the cached object is gone.
    static engine::RectTransform* mCanvasPos();
    static engine::Camera* mUiCamera();
    // A world point as a local point of the canvas (to place interface elements over world objects).
    static engine::Vector2 ShowPos2DUI(const engine::Vector3& Pos3D);
    // A world point as an offset from the canvas centre, through the world camera's viewport.
    static engine::Vector2 showPosView(const engine::Vector3& pos);

    static int32_t guanggaoShuangbei();
    static void guanggaoShuangbei(int32_t value);
    static void AllNum(const std::string& key);
    static void SetAllNum(const std::string& key, int32_t vanle);
    static void CopyClipboardContent();
};
