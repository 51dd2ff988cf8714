#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Script.h"
#include "services/RewardedVideo.h"

namespace engine {
class GameObject;
}

// One buff card of the preparation panel. The first card of every opening is the free card, taken
// the first time ever without cost and afterwards for a rewarded video; the other two cost coins. A
// card is taken once per opening; taking it applies its buff to the coming battle (StartBuff).
//
// Its parts are found on first use under the card: "BG" (background and the card's animator),
// "BG/Icon", "Des", "BG/Btn" (the card's button), "BG/Btn/Text", "BG/Btn/CoinText", "BG/Btn/Video",
// "Select" and the debug button "Test1". A missing part is logged once; the card goes on without it.
class PrepareBuffItem : public engine::Script {
    LANEKEEP_COMPONENT(PrepareBuffItem)

public:
    static constexpr int32_t kBuffCount = 6;
    // The card's animator state, restarted by every display and every taking.
    static constexpr const char* kAnimState = "Prepare_Item";
    static constexpr std::array<const char*, 9> kPartPaths{"BG",           "BG/Icon",     "Des",
                                                           "BG/Btn",       "BG/Btn/Text", "BG/Btn/CoinText",
                                                           "BG/Btn/Video", "Select",      "Test1"};
    // What the free card's video is shown for (the reward name is the buff's description).
    static constexpr const char* kMainScene = "开局buff选择弹窗";
    static constexpr const char* kSubScene = "开局BUFF";

    PrepareBuffItem() = default;
    // A copy finds its own parts and holds no video.
    PrepareBuffItem(const PrepareBuffItem& other)
        : Script(other),
          mId(other.mId),
          mBuffId(other.mBuffId),
          mIsVideo(other.mIsVideo),
          mIsSelect(other.mIsSelect) {}

    // Card slot `slot`; the card's button takes the buff, the debug button makes the card free.
    void Init(int32_t slot);
    // A fresh display of buff `buffId`; the card is the free card when `freeSlot` is its slot.
    void OnEnter(int32_t buffId, int32_t freeSlot);
    // The card's button.
    void OnClickBuyBtn();
    // The buff is taken: the card shows it selected and the buff applies. Nothing for a card already
    // taken.
    void VideoSucceed();
    // A rewarded video's reward for `sessionId`: the buff is taken when it is this card's pending video,
    // the panel is open and the card untaken; anything else is logged and dropped.
    void OnVideoReward(const std::string& sessionId);
    // The debug button: this card becomes a free card again, untaken.
    void OnClickFreeBtn();
    // The coin price at the player's level, as unit text with `convert`.
    std::string CoinBuy(bool convert) const;
    // The description of buff `id` in the UI language; "" for an id outside 0-5.
    static std::string GetDes(int32_t id);
    static std::string GetDes(int32_t id, bool chinese);
    // Applies buff `mBuffId` to the battle's preparation state; false when a guarded buff was set already.
    bool StartBuff();
    bool VideoPending() const { return video_.Pending(); }
    // Forgets the pending video: its reward, when it comes, pays nothing.
    void DropVideo() { video_.Drop(); }

    int32_t mId = 0;
    int32_t mBuffId = 0;
    bool mIsVideo = false;
    bool mIsSelect = false;

private:
    void ResetInfo();
    engine::GameObject* Part(const std::string& path);
    template <class T>
    T* PartOf(const std::string& path);
    void SetSprite(const std::string& path, const std::string& sprite);
    void RestartAnim(float speed);

    std::map<std::string, engine::Ref<engine::GameObject>> parts_;
    std::set<std::string> missing_;
    std::vector<engine::ScopedConnection> buttons_;
    RewardTicket video_{"PrepareBuffItem free buff"};
    // Counts the displays, so that a video asked for in one opening pays nothing in the next.
    int32_t display_ = 0;
};
