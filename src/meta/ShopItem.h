#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Script.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// One row of the shop, identified by its place in the list (mShopId): 0 free coins and 1 free gems for a
// video (five a day each), 2 a blind box for coins and 3 for gems, 4 to 9 gem packs that turn gems into
// coins.
class ShopItem : public engine::Script {
    LANEKEEP_COMPONENT(ShopItem)

public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kDailyClaims = 5;
    static constexpr const char* kClaimsUsedUpZh = "今日次数已达上限，请明天再来!";
    static constexpr const char* kClaimsUsedUpEn = "Today has reached the limit, please come back tomorrow!";
    static constexpr const char* kLockedZh = "第10关后解锁";
    static constexpr const char* kLockedEn = "Pass Stage ten to unlock!";
    static constexpr const char* kNoGemsZh = "钻石不足！不能购买";
    static constexpr const char* kNoGemsEn = "Purchase failed, insufficient gems";

    ShopItem() = default;
    // Bindings are made by code: a copy starts without them.
    ShopItem(const ShopItem& other) : Script(other), mShopId(other.mShopId), d(other.d) {}

    // The gems a pack row costs (0 for the other rows), and the coins it pays for `coinsPerGem` (D):
    // computed in single precision, D times the gems first, then the row's factor, truncated.
    static int32_t PackGems(int32_t id);
    static int64_t PackCoins(int32_t id, float coinsPerGem);
    // The coins of the free-coin row: three times the advertisement coin amount, as digits.
    static std::string FreeCoins();

    // Binds "Btn_Buy", "Image/Text0" and "Btn_Buy/Text".
    void Bind();
    void SetShopId(int32_t id) { mShopId = id; }
    void UpdatTxt();
    void OnClickBuyBtn();
    void PlayVideo();
    void VideoSucceed();
    void GetDiamondBuyState(const std::string& diamondCount, const std::string& addCoinCount);
    void AddVit(int32_t count);

    int32_t mShopId = 0;
    engine::Ref<engine::Text> mTxt;
    engine::Ref<engine::Text> btn_txt;
    engine::Ref<engine::GameObject> btnBuy;
    double d = 0.0;

private:
    std::vector<engine::ScopedConnection> connections_;
};
