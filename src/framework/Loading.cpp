/*
 * Runs two loading screens that load a scene with its activation held back. Loading picks a tip
 * and starts the bar in Awake, starts the load in Start and counts time down in Update;
 * LoadMainScene watches that countdown to let the scene in. Its bar runs on a clock of its own,
 * apart from the load's progress. AsyncLoadScene instead makes its bar follow the progress and
 * lets the scene in at 100 percent.
 */
#include "framework/Loading.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "framework/ManualSwitchManager.h"

using namespace engine;

namespace {

constexpr Vector3 kMarkerStart{-390.0f, 3.6f, 0.0f};
constexpr Vector3 kMarkerEnd{159.5f, 0.5f, 0.0f};

void ScaleToScreen(Transform* bg) {
    if (bg == nullptr) return;
    const float s = static_cast<float>(Screen::Height()) / 1920.0f;
    bg->SetLocalScale(Vector3{s, s, s});
}

}  // namespace

void Loading::Awake() {
    LocalizationManager::m_Instance()->InIt();
    const int32_t tipCount = static_cast<int32_t>(loadTips.size());
    tipText_ = loadTips[static_cast<size_t>(Random::Range(0, tipCount))];
    if (LocalizationManager::m_Instance()->IsChinese()) {
        tipText_ = loadTips[static_cast<size_t>(Random::Range(0, tipCount))];
    } else {
        const auto& english = ManualSwitchManager::m_Instance()->loadEnglishTips;
        const int32_t i = Random::Range(0, tipCount - 1);
        // The index is drawn from the size of loadTips, not of the English list, so it is checked
        // here; one out of range leaves the tip empty.
        tipText_ = static_cast<size_t>(i) < english.size() ? english[static_cast<size_t>(i)] : std::string();
    }
    Transform* own = GetTransform();
    if (Transform* tip = own->Find("BG/Text (7)")) mLoadTips_ = tip->GetGameObject()->GetComponent<Text>();
    if (Transform* bar = own->Find("BG/Progress/bg/value"))
        gamebar_ = bar->GetGameObject()->GetComponent<Image>();
    if (Transform* pct = own->Find("BG/Progress/bg/value/Text"))
        gamebarValue_ = pct->GetGameObject()->GetComponent<Text>();
    gamebareff_ = own->Find("BG/Progress/bg/value/eff");
    if (!gamebareff_) Log::Warning("Loading: child 'BG/Progress/bg/value/eff' is missing");
    fillAmount_ = 0.0f;
    percentText_.clear();
    if (gamebareff_) gamebareff_->SetLocalPosition(kMarkerStart);
    Show();
    StartCoroutine(FillBar(Ref<Loading>(this)));
}

void Loading::Start() {
    BG_ = GetTransform()->Find("BG");
    ScaleToScreen(BG_.Get());
    StartCoroutine(LoadMainScene(Ref<Loading>(this)));
}

// The bar fills to 70 % and the marker travels along it: after 0.1 s, over 0.5 s, linearly.
Routine Loading::FillBar(Ref<Loading> self) {
    co_await WaitForSeconds(0.1f);
    const double begin = Time::ElapsedPrecise();
    for (;;) {
        // The screen may be gone after a wait, so self is tested on each round before it is used.
        if (!self) co_return;
        // After 0.25 s t is 0.5, which gives a fill of 0.35 and puts the marker at x = -115.25.
        // The end test follows the writes, so the step at t = 1 is still applied.
        const float t = Mathf::Clamp01(static_cast<float>((Time::ElapsedPrecise() - begin) / 0.5));
        self->fillAmount_ = 0.7f * t;
        if (self->gamebareff_)
            self->gamebareff_->SetLocalPosition(Vector3::LerpUnclamped(kMarkerStart, kMarkerEnd, t));
        if (t >= 1.0f) co_return;
        co_await NextFrame();
    }
}

Routine Loading::LoadMainScene(Ref<Loading> self) {
    std::shared_ptr<AsyncOperation> op = World::Current().Scenes().LoadSceneAsync(1);
    if (!op) co_return;
    op->SetAllowSceneActivation(false);
    if (self) self->loadState_ = op;
    while (!op->IsDone()) {
        // Update lowers time each frame; until it reaches 0 the activation stays held, however
        // quickly the scene loads.
        if (self && self->time <= 0.0f) op->SetAllowSceneActivation(true);
        co_await NextFrame();
    }
}

void Loading::Update() {
    time -= Time::DeltaTime();
    const double rounded = std::nearbyint(static_cast<double>(fillAmount_) * 100.0) / 100.0;
    percentText_ = ToText(rounded * 100.0) + "%";
    Show();
}

void Loading::Show() {
    if (mLoadTips_) mLoadTips_->SetText(tipText_);
    if (gamebar_) gamebar_->SetFillAmount(fillAmount_);
    if (gamebarValue_) gamebarValue_->SetText(percentText_);
}

float Loading::GetAspectRatio01() {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Dividing the longer side by the shorter makes the ratio independent of orientation: 2048 x
    // 1536 and 1536 x 2048 both give about 1.333. A side of zero gives 1.
    const float shortSide = std::min(w, h);
    return shortSide > 0.0f ? std::max(w, h) / shortSide : 1.0f;
}

bool Loading::IspadResolution01() {
    const float ratio = GetAspectRatio01();
    return ratio > 1.2833f && ratio < 1.3833f;
}

void Loading::Judge6p() {
    const int32_t w = Screen::Width();
    const int32_t h = Screen::Height();
    if (IspadResolution01() || (w != 1080 && w != 750) || h == 0) return;
    // A screen of 1080 x 1920 gives 0.5625 + 0.1 = 0.6625 and so a resolution of 715 x 1272. Both
    // sides take the same factor, which keeps their ratio apart from the truncation.
    const float a = static_cast<float>(w) / static_cast<float>(h) + 0.1f;
    Screen::SetResolution(static_cast<int32_t>(a * w), static_cast<int32_t>(a * h), true, 60);
    if (!Screen::FullScreen()) Screen::SetFullScreen(true);
}

void AsyncLoadScene::Start() {
    fillAmount_ = 0.0f;
    ScaleToScreen(GetTransform()->Find("BG"));
    operation_ = World::Current().Scenes().LoadSceneAsync(Globe::nextSceneName);
    if (operation_) operation_->SetAllowSceneActivation(false);
}

void AsyncLoadScene::Update() {
    if (!operation_) return;
    // Progress from 0.9 on counts as complete, so the bar can fill up while the activation is
    // still held.
    targetValue = operation_->Progress() >= 0.9f ? 1.0f : operation_->Progress();
    if (fillAmount_ != targetValue) {
        fillAmount_ = Mathf::Lerp(fillAmount_, targetValue, Time::DeltaTime() * loadingSpeed);
        // Each Lerp covers only a fraction of the remaining gap, so the fill would creep towards
        // the target. The snap matters because the percentage is truncated: 0.991 would stay at
        // 99, but becomes 1 and gives 100.
        if (std::fabs(fillAmount_ - targetValue) < 0.01f) fillAmount_ = targetValue;
    }
    const int32_t percent = static_cast<int32_t>(fillAmount_ * 100.0f);
    percentText_ = std::to_string(percent) + "%";
    if (percent == 100) operation_->SetAllowSceneActivation(true);
}
