#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/SignInInfo.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// One tile of the sign-in row over its tile object: the reward, the state text and stamp, the mask
// of a claimed tile, the bar and the highlight of today's tile. A press on the tile claims today's
// tile or makes up a missed one by video; a press on any other tile does nothing.
class SignInItem {
public:
    // Child paths of a tile; the content test checks each one in the panel.
    static constexpr std::array kWidgetPaths{"Coin",    "Img_Have", "Img_Have/Text",
                                             "ZheZhao", "Di",       "PropIcon"};
    // The state texts' colours.
    static constexpr engine::Color kOpenColor{0.654902f, 0.93333334f, 0.9372549f, 1.0f};
    static constexpr engine::Color kClaimedColor{0.9372549f, 0.8666667f, 0.654902f, 1.0f};

    explicit SignInItem(engine::GameObject* tile);
    SignInItem(const SignInItem&) = delete;
    SignInItem& operator=(const SignInItem&) = delete;
    ~SignInItem();

    // Binds the tile to its row, shows it and makes a press on the tile act.
    void InitInfo(std::shared_ptr<SignInInfo> info);
    // Shows the row's state.
    void UpdateBtnState();
    // Claims today's tile, or asks for a video to make up a missed one.
    void OnClickSignIn();
    // The reward of the make-up video.
    void VideoSucceed();

    std::shared_ptr<SignInInfo> mInfo;
    engine::GameObject* Tile() const { return tile_.Get(); }

private:
    void PayCoins();

    engine::Ref<engine::GameObject> tile_;
    engine::Ref<engine::Text> Coin;
    engine::Ref<engine::Image> Img_Have;
    engine::Ref<engine::Text> Img_HaveText;
    engine::Ref<engine::GameObject> ZheZhao;
    engine::Ref<engine::Image> Di;
    engine::Ref<engine::GameObject> PropIcon;
    engine::Ref<engine::Animator> animator_;
    // Tells a video reward that arrives after the tile is gone not to touch it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
