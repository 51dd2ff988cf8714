#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Script.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

// The loading screen: a random tip and a progress bar while the main scene loads in the background;
// the main scene takes over once the minimum display time has run out.
class Loading : public engine::Script {
    LANEKEEP_COMPONENT(Loading)

public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // Minimum display time left (scaled seconds).
    float time = 0.5f;
    std::array<std::string, 2> loadTips{"合理搭配英雄，才能取得胜利", "皮肤属性叠加，皮肤越多，战力越强"};

    // What the screen shows: the bar's fill (0..1), its percentage text and the tip.
    float FillAmount() const { return fillAmount_; }
    const std::string& PercentText() const { return percentText_; }
    const std::string& TipText() const { return tipText_; }

    static float GetAspectRatio01();
    static bool IspadResolution01();
    static void Judge6p();

private:
    engine::Routine LoadMainScene(engine::Ref<Loading> self);
    engine::Routine FillBar(engine::Ref<Loading> self);

    std::shared_ptr<engine::AsyncOperation> loadState_;
    engine::Ref<engine::Transform> BG_;
    engine::Ref<engine::Transform> gamebareff_;
    engine::Ref<engine::Image> gamebar_;
    engine::Ref<engine::Text> gamebarValue_;
    engine::Ref<engine::Text> mLoadTips_;
    void Show();
    float fillAmount_ = 0.0f;
    std::string percentText_;
    std::string tipText_;
};

// The second variant of the loading screen; no scene carries it by default.
class AsyncLoadScene : public engine::Script {
    LANEKEEP_COMPONENT(AsyncLoadScene)

public:
    void Start() override;
    void Update() override;

    float loadingSpeed = 1.5f;
    float targetValue = 0.0f;
    float FillAmount() const { return fillAmount_; }
    const std::string& PercentText() const { return percentText_; }

private:
    std::shared_ptr<engine::AsyncOperation> operation_;
    float fillAmount_ = 0.0f;
    std::string percentText_;
};
