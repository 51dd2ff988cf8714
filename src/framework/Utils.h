#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "framework/OrvelSington.h"
#include "framework/StaticData.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// Where the application's notices land (pause, resume, focus, quit): it stores the timers that must
// survive the absence and restarts the network time. It also counts the two home chests down every frame
// and holds the board-income constants and small helpers that other parts read, and floats texts and
// coin amounts over the scene for the battle screen.
class Utils : public OrvelSington<Utils> {
    LANEKEEP_COMPONENT(Utils)

public:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    // Easings (normalised time to progress) of a floating text's sideways and upward move. The shapes
    // are scene data; a curve without keys leaves its move on the tween layer's default ease.
    engine::AnimationCurve FlutterTxtCurveX;
    engine::AnimationCurve FlutterTxtCurveY;
    // Easing of a board card's settle when it is dropped into an empty cell; without keys the settle
    // eases out-back.
    engine::AnimationCurve compositePlacaeCurve;
    // Scene data kept for panel show tweens; nothing reads them.
    engine::AnimationCurve panelShowAnimPosCurve;
    engine::AnimationCurve panelShowAnimScaleCurve;
    // The main camera, the camera of "Canvas/UICamera" and the canvas of "Canvas", looked up when created.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Canvas> canvas;
    // Card level-badge colour by army type.
    std::array<engine::Color, 4> itemHeartBgColorAry{
        engine::Color{0.95f, 0.75f, 0.2f, 1}, engine::Color{0.85f, 0.3f, 0.3f, 1},
        engine::Color{0.3f, 0.65f, 0.3f, 1}, engine::Color{0.45f, 0.4f, 0.9f, 1}};
    engine::Color itemDarkenColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color itemLockColor{0.3f, 0.3f, 0.3f, 1};
    // Seconds between two income payouts of a board card, and the base of the income formula.
    float compositeUpCoinsTimer = 6.0f;
    int32_t compositeUpCoinsBasis = 10;
    std::array<int32_t, 5> BuyCountUpCoinsAry{1, 2, 3, 4, 5};
    // Rise of a floating coin text, in canvas units.
    float mAddFlutterCoinY = 50.0f;
    float mBoxProp0Time = 0.0f;
    float mBoxProp1Time = 0.0f;
    // A running chest countdown is stored this often (seconds of play).
    float mBoxPropMaxTime = 5.0f;
    // The game clock at the last loss of focus in this run.
    std::optional<engine::DateTime> FocusOutTime;

    using Action = std::function<void()>;

    // The tweens of one floating text's flight. Killing them stops the text where it is and drops the
    // flight's finish callback, so a pooled text can be handed to a new flight at once.
    struct Flight {
        std::array<engine::TweenHandle, 2> tweens;
        void Kill() {
            for (engine::TweenHandle& tween : tweens)
                tween.Kill(false);
        }
    };

    // Floating texts of the battle screen. FlutterTxt and FlutterCoin put the text on the canvas where
    // the world point objPos shows (main camera to screen, screen to the canvas through the UI camera);
    // FlutterTxt then drifts it sideways and up by random amounts, FlutterCoin rises it and fades it
    // out. finishCb runs once, when the move ends. Both give the flight's tweens.
    Flight FlutterTxt(engine::Text* showTxt, const engine::Vector3& objPos, Action finishCb);
    Flight FlutterCoin(engine::Text* showTxt, const engine::Vector3& objPos, Action finishCb);
    // Shows str at the local position pos, rises it by 65 and fades it; at the end the text takes color
    // and its object is hidden, ready for the next use.
    void FlutterTxtNormal(const std::string& str, engine::Text* showTxt, const engine::Color& color,
                          const engine::Vector3& pos);
    // A squash of an item that pays: y to 0.7 and x to 1.1, then both back to 1.
    static void UpCoinsItemAnim(engine::Transform* item);

    static float GetRandomFloat(float start, float end);
    static int32_t GetRandomInt(int32_t start, int32_t end);
    static int32_t GetMaxValueInAry(const std::vector<int32_t>& ary);
    static void ChangeActive(engine::GameObject* go, bool isShow);
    static void ChangeScale(engine::Transform* trans, const engine::Vector3& scale);
    static void ChangeImgColor(engine::Image* img, const engine::Color& color);
    static void ChangeTextColor(engine::Text* text, const engine::Color& color);
    // Whether two cells overlap where they are drawn: each centre is its parent's local position plus
    // its own, so a card dragged off its slot is compared at the finger.
    static bool MyIsRectTransformOverlap(const engine::RectTransform* rect1,
                                         const engine::RectTransform* rect2);
    static bool IsRectTransformOverlap(const engine::Vector3& c1Pos, const engine::Vector3& c2Pos,
                                       const engine::Rect& rect1, const engine::Rect& rect2);
    static void SetTimeScale(int32_t timer);

    // Device-clock stamps (seconds or milliseconds since 1970-01-01 UTC, half to even).
    static int64_t GetNowTimeStampSeconds();
    static int64_t GetNowTimeStampMilliseconds();
    static std::string GetTimeStr(int64_t strCount);

private:
    void CountDownChest(int32_t index);
    // The text's anchored position becomes the canvas point where the world point shows.
    void PlaceOnCanvas(engine::Text* showTxt, const engine::Vector3& objPos) const;
    // FlutterTxtNormal's fade: 0.4 s of the rise, then the alpha to 0 in 0.35 s.
    static engine::Routine FadeFlutterTxtNormal(engine::Ref<engine::Text> showTxt);
    // Adds the play time since the board's start mark to the stored total and moves the mark to now,
    // so that a pause followed by a quit counts each span once.
    static void StorePlayTime();

    // Whether the game clock at the focus loss followed network time, and the device clock then: the
    // catch-up at focus regain measures both ends with the same clock.
    bool focusOutSynced_ = false;
    int64_t focusOutDeviceSeconds_ = 0;
};
