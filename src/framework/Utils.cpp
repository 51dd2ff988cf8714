/*
 * Looks after timed state across frames, focus loss, pause and quit, and offers shared helpers for
 * floating texts, small UI changes, random draws and overlap tests. Update runs two chest
 * countdowns whose values live in PlayerDate, and a return of focus takes the time away off the
 * same values. Pause and quit store play time and the moment of leaving through the board manager.
 * Floating texts are first placed on the canvas from a world position and then moved by tweens.
 * The cameras and the canvas are looked up once in Awake, so the placing depends on that having
 * run.
 */
#include "framework/Utils.h"

#include <algorithm>

#include "battle/EnemyAttacked.h"
#include "board/NewCompositeManager.h"
#include "board/UI_AutoTimerDown.h"
#include "board/UI_CountDownTime.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/VitManager.h"
#include "services/ATManager.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// A missing key keeps the current curve silently, since the default is meant to apply. A value
// that cannot be read keeps it too, but logs the parser's reason.
void ReadCurveField(const nlohmann::json& fields, const char* key, AnimationCurve& out,
                    const LoadContext& context) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    std::string error;
    if (std::optional<AnimationCurve> read = AnimationCurve::FromJson(*it, &error)) {
        out = std::move(*read);
    } else {
        WarnField(context, key, "an animation curve (" + error + ")");
    }
}

void EaseBy(TweenHandle& tween, const AnimationCurve& curve) {
    // An empty curve has no shape to follow, so the tween keeps its default easing.
    if (curve.Length() > 0) tween.SetEase(curve);
}

}  // namespace

void Utils::Awake() {
    OrvelSington<Utils>::Awake();
    // Each lookup may find nothing and leave its reference empty; PlaceOnCanvas checks the main
    // camera and the canvas before using them.
    mainCamera = Ref<Camera>(Camera::Main());
    if (GameObject* ui = GameObject::Find("Canvas/UICamera"))
        uiCamera = Ref<Camera>(ui->GetComponent<Camera>());
    if (GameObject* root = GameObject::Find("Canvas")) canvas = Ref<Canvas>(root->GetComponent<Canvas>());
    PlayerDate::ModeAwardStart();
    PlayerDate::SetCurModeAwardType();
    PlayerDate::TryOnInfo();
}

void Utils::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadField(fields, "compositeUpCoinsTimer", compositeUpCoinsTimer, context);
    ReadField(fields, "compositeUpCoinsBasis", compositeUpCoinsBasis, context);
    ReadField(fields, "mAddFlutterCoinY", mAddFlutterCoinY, context);
    ReadField(fields, "mBoxPropMaxTime", mBoxPropMaxTime, context);
    ReadField(fields, "itemDarkenColor", itemDarkenColor, context);
    ReadField(fields, "itemLockColor", itemLockColor, context);
    ReadCurveField(fields, "FlutterTxtCurveX", FlutterTxtCurveX, context);
    ReadCurveField(fields, "FlutterTxtCurveY", FlutterTxtCurveY, context);
    ReadCurveField(fields, "compositePlacaeCurve", compositePlacaeCurve, context);
    ReadCurveField(fields, "panelShowAnimPosCurve", panelShowAnimPosCurve, context);
    ReadCurveField(fields, "panelShowAnimScaleCurve", panelShowAnimScaleCurve, context);
}

void Utils::Update() {
    CountDownChest(0);
    CountDownChest(1);
}

// Advances one chest's countdown; index 0 picks the first chest and any other value the second.
// The references bind to the shared fields, so the changes below are seen by the rest of the game
// at once.
void Utils::CountDownChest(int32_t index) {
    int32_t& count = index == 0 ? PlayerDate::mBoxProp0Count : PlayerDate::mBoxProp1Count;
    float& left = index == 0 ? PlayerDate::mBoxProp0CurTime : PlayerDate::mBoxProp1CurTime;
    bool& waiting = index == 0 ? PlayerDate::mBoxProp0WaitOpen : PlayerDate::mBoxProp1WaitOpen;
    float& sinceStored = index == 0 ? mBoxProp0Time : mBoxProp1Time;
    // A chest already waiting to be opened, or one the player has none of, does not count down.
    if (waiting || count <= 0) return;
    left -= Time::DeltaTime();
    sinceStored += Time::DeltaTime();
    // The time is stored at intervals rather than in each frame, so a sudden stop of the game
    // loses at most about mBoxPropMaxTime seconds of progress.
    if (sinceStored >= mBoxPropMaxTime) {
        sinceStored = 0.0f;
        index == 0 ? PlayerDate::SaveBoxProp0TimeDate() : PlayerDate::SaveBoxProp1TimeDate();
    }
    if (left <= 0.0f) {
        // Clamped before saving, so the stored time is 0 and not slightly negative: 0.01 s left
        // minus a 0.016 s frame would give -0.006.
        left = 0.0f;
        index == 0 ? PlayerDate::SaveBoxProp0TimeDate() : PlayerDate::SaveBoxProp1TimeDate();
        // Setting this ends the countdown, so the block runs once per chest. It is set before the
        // flag is saved, and the home panel is told last, when all the values are final.
        waiting = true;
        index == 0 ? PlayerDate::SavemBoxProp0WaitOpenDate() : PlayerDate::SavemBoxProp1WaitOpenDate();
        index == 0 ? PlayerDate::SaveBoxProp0CoinStateDate() : PlayerDate::SaveBoxProp1CoinStateDate();
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ChangeBoxPropUpdateOpenState();
    }
}

// Notes the time when focus is lost and, when it comes back, takes the time away off both chests,
// since Update's frame times do not cover the gap.
void Utils::OnApplicationFocus(bool focused) {
    SDKManager* hub = SDKManager::Instance();
    const std::string level = std::to_string(PlayerDate::mPlayLevel);
    if (!focused) {
        FocusOutTime = Global::GetCurDateTime();
        focusOutSynced_ = SDKManager::Synchronised_time != 0 && !PlayerDate::mIsShowInfo;
        // Recorded at each loss of focus because it is not yet known whether the main clock will
        // have changed its source by the return.
        focusOutDeviceSeconds_ = GetNowTimeStampSeconds();
        if (hub != nullptr) hub->EventComplete(DataStatisticsType::Back, "", level);
        return;
    }
    // At start the game can gain focus without having lost it, and then there is no gap to count.
    if (!FocusOutTime) return;
    const bool syncedNow = SDKManager::Synchronised_time != 0 && !PlayerDate::mIsShowInfo;
    double away;
    // Equal flags mean that both readings came from the same source and can be subtracted
    // directly.
    if (focusOutSynced_ == syncedNow) {
        away = (Global::GetCurDateTime() - *FocusOutTime).TotalSeconds();
    } else {
        // One end was read from network time and the other from the epoch or the device: compare the
        // device clock at both ends instead of two unrelated clocks.
        away = static_cast<double>(GetNowTimeStampSeconds() - focusOutDeviceSeconds_);
    }
    // A clock set back while the game was away gives a negative gap, which would lengthen the
    // countdowns; it counts as no time at all.
    away = std::max(away, 0.0);
    // With 30 s left and 45 s away the result is 0, not -15. Reaching 0 here does not open the
    // chest: the next CountDownChest sees it and does the saving and the notice.
    PlayerDate::mBoxProp0CurTime = std::max(0.0f, static_cast<float>(PlayerDate::mBoxProp0CurTime - away));
    PlayerDate::mBoxProp1CurTime = std::max(0.0f, static_cast<float>(PlayerDate::mBoxProp1CurTime - away));
    NewCompositeManager::m_Instance()->SelectItemReback();
    if (hub != nullptr) hub->EventComplete(DataStatisticsType::Return, "", level);
    // Focus that returns while an ad is playing is not reported as user activity.
    if (!ATManager::m_Instance()->PlayingAds) AnalyzeManager::m_Instance()->User_Active(0);
}

// Adds the time since the last mark to the total and moves the mark to now, so a second call right
// after the first adds nothing. With a mark of 100, a call at 160 adds 60 and the next at 170 adds
// 10.
void Utils::StorePlayTime() {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    const int64_t now = GetNowTimeStampSeconds();
    board->inGameTime += now - board->intoGameTier;
    board->intoGameTier = now;
    board->SetInGameTime();
}

void Utils::OnApplicationPause(bool paused) {
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    if (paused) {
        // Has to come before the resume branch resets intoGameTier, or the play time up to the
        // pause would be lost.
        StorePlayTime();
        VitManager::m_Instance()->OnApplicationQuit();
        // The sub-views exist only once they have been created and registered, and a pause can
        // come earlier.
        if (UIManager::m_Instance()->UI_AutoTimerDown != nullptr)
            UIManager::m_Instance()->UI_AutoTimerDown->SetAutoTimeQuit();
        if (UIManager::m_Instance()->UI_CountDownTime != nullptr)
            UIManager::m_Instance()->UI_CountDownTime->SetDoubleTimeQuit();
        // The moment of leaving is stored at pause as well as at quit, because a mobile system may
        // end a paused app without a quit call.
        board->outlineTime = GetNowTimeStampSeconds();
        board->SetOutlineTime();
        EnemyAttacked::m_Instance()->StopTime();
        return;
    }
    // Time spent away is no play time.
    board->intoGameTier = GetNowTimeStampSeconds();
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->SNTIME();
        VitManager::m_Instance()->OnResume(hub);
        EnemyAttacked::m_Instance()->StartIntiOnlinetime();
        hub->CustomEvent("Ads_02:Resume", "");
        hub->GAevent("Ads_02_Resume");
    } else {
        // Without the SDK hub the same call is still made, so the timing stopped at pause starts
        // again either way.
        EnemyAttacked::m_Instance()->StartIntiOnlinetime();
    }
}

// Stores the same values as a pause does, plus the online task time. A quit right after a pause
// does not count play time twice, because StorePlayTime moves its mark on each call.
void Utils::OnApplicationQuit() {
    if (SDKManager* hub = SDKManager::Instance()) hub->EventComplete(DataStatisticsType::QuitGame, "", "");
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->outlineTime = GetNowTimeStampSeconds();
    board->SetOutlineTime();
    VitManager::m_Instance()->OnApplicationQuit();
    if (UIManager::m_Instance()->UI_AutoTimerDown != nullptr)
        UIManager::m_Instance()->UI_AutoTimerDown->SetAutoTimeQuit();
    if (UIManager::m_Instance()->UI_CountDownTime != nullptr)
        UIManager::m_Instance()->UI_CountDownTime->SetDoubleTimeQuit();
    StorePlayTime();
    EnemyAttacked::m_Instance()->StopTime();
    PlayerDate::SaveTaskOnlineTime();
}

// Goes from world to screen through the main camera, then from screen to the canvas's local space
// through the UI camera. The result is used as an anchored position, so it fits a text whose
// anchors are at the canvas's pivot.
void Utils::PlaceOnCanvas(Text* showTxt, const Vector3& objPos) const {
    auto* rect = dynamic_cast<RectTransform*>(showTxt->GetTransform());
    Canvas* root = canvas.Get();
    auto* canvasRect = root != nullptr ? dynamic_cast<RectTransform*>(root->GetTransform()) : nullptr;
    // The casts fail for objects without a UI rectangle; the text then keeps its position and the
    // caller's animation still runs from there.
    if (rect == nullptr || canvasRect == nullptr || !mainCamera) {
        Log::Warning(
            "Utils: a floating text needs a UI text, the main camera and the canvas; it stays where it is");
        return;
    }
    const Vector3 screen = mainCamera->WorldToScreenPoint(objPos);
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, Vector2{screen.x, screen.y},
                                                             uiCamera.Get(), local);
    rect->SetAnchoredPosition(local);
}

// Throws a text up and to a random side from the place of a world object. Both tweens are returned
// so that the caller can control the flight. A null text gives an empty flight, and finishCb is
// then not called.
Utils::Flight Utils::FlutterTxt(Text* showTxt, const Vector3& objPos, Action finishCb) {
    if (showTxt == nullptr) return {};
    // The same text again: a text reused from a pool lays itself out afresh.
    showTxt->SetText(std::string(showTxt->GetText()));
    PlaceOnCanvas(showTxt, objPos);
    // The draws come in this order; the direction last.
    const float distance = GetRandomFloat(18.0f, 32.0f);
    const float rise = GetRandomFloat(58.0f, 72.0f);
    const float duration = GetRandomFloat(0.3f, 0.6f);
    // The integer range leaves out its upper end, so the draw is 0 or 1 and both sides are equally
    // likely.
    const float side = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;

    Transform* trans = showTxt->GetTransform();
    // Read after PlaceOnCanvas, because the targets are offsets from the new place: from x = 100
    // with side -1 and distance 20 the text ends at x = 80.
    const Vector3 start = trans->LocalPosition();
    TweenHandle sideways = Tweens::LocalPositionX(trans, start.x + side * distance, duration);
    EaseBy(sideways, FlutterTxtCurveX);
    // Both tweens last equally long, so the end of the sideways one stands for the end of the
    // whole flight.
    if (finishCb) sideways.OnComplete(std::move(finishCb));
    TweenHandle upward = Tweens::LocalPositionY(trans, start.y + rise, duration);
    EaseBy(upward, FlutterTxtCurveY);
    return Flight{{sideways, upward}};
}

// Raises a text straight up by a fixed height while it fades. It leaves the alpha at 0, so a text
// that is used again needs its colour restored first.
Utils::Flight Utils::FlutterCoin(Text* showTxt, const Vector3& objPos, Action finishCb) {
    if (showTxt == nullptr) return {};
    showTxt->SetText(std::string(showTxt->GetText()));
    PlaceOnCanvas(showTxt, objPos);
    Transform* trans = showTxt->GetTransform();
    TweenHandle rise = Tweens::LocalPositionY(trans, trans->LocalPosition().y + mAddFlutterCoinY, 0.7f);
    if (finishCb) rise.OnComplete(std::move(finishCb));
    // The fade starts at 0.2 s and takes 0.5 s, so it ends together with the 0.7 s rise that
    // carries the callback.
    TweenHandle fade = Tweens::Alpha(showTxt, 0.0f, 0.5f).SetDelay(0.2f);
    return Flight{{rise, fade}};
}

// Shows a message that rises 65 units and then hides itself. Here `pos` is a local position, used
// as it is, with no conversion from world space.
void Utils::FlutterTxtNormal(const std::string& str, Text* showTxt, const Color& color, const Vector3& pos) {
    if (showTxt == nullptr) return;
    showTxt->GetGameObject()->SetActive(true);
    Transform* trans = showTxt->GetTransform();
    trans->SetLocalPosition(pos);
    showTxt->SetText(str);
    const Ref<Text> text(showTxt);
    // The fade ends at about 0.4 + 0.35 = 0.75 s, before this 0.8 s rise, so the colour set at the
    // end brings back the alpha without being faded again. `color` is therefore the look for the
    // next use, not for this one.
    Tweens::LocalPositionY(trans, pos.y + 65.0f, 0.8f).OnComplete([text, color] {
        if (!text) return;
        text->SetColor(color);
        text->GetGameObject()->SetActive(false);
    });
    // The coroutine belongs to this object, while the text may be destroyed during the wait, so
    // the text is passed as a reference that can be tested.
    StartCoroutine(FadeFlutterTxtNormal(text));
}

Routine Utils::FadeFlutterTxtNormal(Ref<Text> showTxt) {
    co_await WaitForSeconds(0.4f);
    if (!showTxt) co_return;
    Tweens::Alpha(showTxt.Get(), 0.0f, 0.35f);
}

// Squashes an item to 0.7 of its height and 1.1 of its width in 0.2 s, then returns it in 0.1 s,
// with a slight overshoot in height. It ends at scale 1 on both axes, whatever the scale was
// before.
void Utils::UpCoinsItemAnim(Transform* item) {
    if (item == nullptr) return;
    const Ref<Transform> ref(item);
    Tweens::LocalScaleY(item, 0.7f, 0.2f).OnComplete([ref] {
        // The item can be destroyed during the squash, so it is tested before the second tween
        // starts.
        if (ref) Tweens::LocalScaleY(ref.Get(), 1.0f, 0.1f).SetEase(Ease::OutBack);
    });
    Tweens::LocalScaleX(item, 1.1f, 0.2f).OnComplete([ref] {
        if (ref) Tweens::LocalScaleX(ref.Get(), 1.0f, 0.1f);
    });
}

float Utils::GetRandomFloat(float start, float end) {
    return Random::Range(start, end);
}

int32_t Utils::GetRandomInt(int32_t start, int32_t end) {
    // Both ends are included, while the engine's integer range leaves out the upper one: (1, 3)
    // asks for Range(1, 4). The sum is made in 64 bits because INT32_MAX + 1 would overflow; for
    // that end the limit stays at INT32_MAX, which is then not drawn.
    const int64_t upper = static_cast<int64_t>(end) + 1;
    return Random::Range(start, static_cast<int32_t>(std::min<int64_t>(upper, INT32_MAX)));
}

// Returns the index of the largest positive entry, not its value. {2, 7, 7} gives 1, as the first
// of equals wins. An empty list, or one with no positive entry, also gives 0, so the caller must
// rule that out before using 0 as an index.
int32_t Utils::GetMaxValueInAry(const std::vector<int32_t>& ary) {
    int32_t best = 0;
    int32_t bestValue = 0;
    for (size_t i = 0; i < ary.size(); ++i) {
        if (ary[i] > 0 && ary[i] > bestValue) {
            bestValue = ary[i];
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

void Utils::ChangeActive(GameObject* go, bool isShow) {
    // Skipping an unchanged state avoids repeated setter work when this is called in each frame;
    // the three helpers below follow the same pattern.
    if (go != nullptr && go->ActiveSelf() != isShow) go->SetActive(isShow);
}

void Utils::ChangeScale(Transform* trans, const Vector3& scale) {
    if (trans != nullptr && trans->LocalScale() != scale) trans->SetLocalScale(scale);
}

void Utils::ChangeImgColor(Image* img, const Color& color) {
    if (img != nullptr && img->GetColor() != color) img->SetColor(color);
}

void Utils::ChangeTextColor(Text* text, const Color& color) {
    if (text != nullptr && text->GetColor() != color) text->SetColor(color);
}

// Each centre is the local position plus that of the direct parent, so the two parents must share
// one coordinate space. Scale and rotation are not taken into account.
bool Utils::MyIsRectTransformOverlap(const RectTransform* rect1, const RectTransform* rect2) {
    if (rect1 == nullptr || rect2 == nullptr) return false;
    const auto centre = [](const RectTransform* rect) {
        Vector3 c = rect->LocalPosition();
        if (const Transform* parent = rect->Parent()) c = c + parent->LocalPosition();
        return c;
    };
    return IsRectTransformOverlap(centre(rect1), centre(rect2), rect1->GetRect(), rect2->GetRect());
}

// Builds both boxes around the given centres from width and height alone; the rectangles' own x
// and y are not used, so the positions must be those of the centres.
bool Utils::IsRectTransformOverlap(const Vector3& c1Pos, const Vector3& c2Pos, const Rect& rect1,
                                   const Rect& rect2) {
    const float r1MinX = c1Pos.x - rect1.width / 2, r1MaxX = c1Pos.x + rect1.width / 2;
    const float r1MinY = c1Pos.y - rect1.height / 2, r1MaxY = c1Pos.y + rect1.height / 2;
    const float r2MinX = c2Pos.x - rect2.width / 2, r2MaxX = c2Pos.x + rect2.width / 2;
    const float r2MinY = c2Pos.y - rect2.height / 2, r2MaxY = c2Pos.y + rect2.height / 2;
    // Boxes apart on one axis cannot overlap. Touching edges count as apart: centres 0 and 10 with
    // widths of 10 meet at 5 and give false.
    if (r1MaxX <= r2MinX || r2MaxX <= r1MinX) return false;
    if (r1MaxY <= r2MinY || r2MaxY <= r1MinY) return false;
    return true;
}

void Utils::SetTimeScale(int32_t timer) {
    // Only whole factors can be set; 0 stops scaled time, and with it the chest countdowns that
    // use DeltaTime.
    if (Time::TimeScale() != static_cast<float>(timer)) Time::SetTimeScale(static_cast<float>(timer));
}
