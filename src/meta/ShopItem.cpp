/*
 * Runs one shop row, with mShopId choosing what it shows and sells. Bind finds the widgets and
 * connects the button, UpdatTxt writes the amount or price, and OnClickBuyBtn buys or starts a
 * video whose reward arrives later in VideoSucceed. The row's id must be set before either of the
 * last two, and the coin-priced box also needs UpdatTxt before a click, because that stores in d
 * the price the click compares. Balances are decimal strings handled through CoinUnit and
 * PlayerDate, while the claim counts are kept in PlayerPrefs.
 */
#include "meta/ShopItem.h"

#include <cmath>

#include "battle/GameModeManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_Coins.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/KUI_ShopPanel.h"
#include "meta/TaskManager.h"
#include "meta/VitManager.h"
#include "services/AdjustManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

// Opens the hint panel only when it is not active yet, then shows the text on it; if no panel can
// be obtained, the hint is dropped silently. Every language but Chinese gets the English text.
void Hint(const char* chinese, const char* english) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (auto* hint = panels->GetUI<KUI_HintPanel>("KUI_HintPanel"))
        hint->ShowHint(Chinese() ? chinese : english, HintAnimType::eBoxCoinTips);
}

// A gem balance that does not read as a positive number counts as none.
void RepairGems() {
    // std::stoll throws on text without digits and on overflow, so the string is tested first and
    // cut to 18 digits, which always fit in int64_t. The cut value only decides whether the
    // balance is positive; a good balance string is left as it was.
    const std::optional<int64_t> gems =
        CoinUnit::IsAllNumInStr(PlayerDate::mDiamondCount) && !PlayerDate::mDiamondCount.empty()
            ? std::optional<int64_t>(std::stoll(PlayerDate::mDiamondCount.substr(0, 18)))
            : std::nullopt;
    if (!gems || *gems <= 0) PlayerDate::mDiamondCount = "0";
}

bool FewerGemsThan(const std::string& price) {
    // Only -1 means too few, so a balance equal to the price is enough.
    return CoinUnit::CompareTwoStringNum(PlayerDate::mDiamondCount, price) == -1;
}

// Opens the blind box over the home (made the first time) and hands it back.
KUI_BlindBox* OpenBlindBox() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        home->OnClickBlindBoxBtn();
    } else {
        ABUIManagerDepend::m_Instance()->OpenUI(KUI_BlindBox::kPanelName, false, nullptr, 1.0f, true, {});
    }
    // This can be null if the panel did not open, so callers test it before buying.
    return KUI_BlindBox::Current();
}

void RefreshBar() {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->UpdateCoins();
        bar->UpdateDiamond();
    }
}

}  // namespace

int32_t ShopItem::PackGems(int32_t id) {
    static constexpr std::array<int32_t, 6> gems{5, 10, 50, 100, 500, 1000};
    // Rows 4 to 9 map to places 0 to 5, so row 6 costs 50 gems. The range test also keeps the
    // index inside the array.
    return id >= 4 && id <= 9 ? gems[static_cast<size_t>(id - 4)] : 0;
}

int64_t ShopItem::PackCoins(int32_t id, float coinsPerGem) {
    static constexpr std::array<float, 6> factors{1.0f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f};
    if (id < 4 || id > 9) return 0;
    // With D = 33.5, row 6 gives 33.5 x 50 = 1675, times 1.15 is about 1926.25, and the cast below
    // drops the fraction: 1926 coins.
    const float base = coinsPerGem * static_cast<float>(PackGems(id));
    // The first pack has no factor: its product is D x 5 as it stands.
    const float amount = id == 4 ? base : base * factors[static_cast<size_t>(id - 4)];
    return static_cast<int64_t>(amount);
}

std::string ShopItem::FreeCoins() {
    // Worked out anew on each call, so the label, the video request and the payout each use the
    // amount valid at that moment.
    return CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->CoinAD(false), "3");
}

// Meant to run once per row: connections_ is not cleared, so a second call would add another click
// handler. A missing child is logged and the remaining widgets are still bound.
void ShopItem::Bind() {
    GameObject* root = GetGameObject();
    const auto find = [root](const char* path) -> GameObject* {
        Transform* found = root->GetTransform()->Find(path);
        if (found == nullptr) Log::Error("ShopItem " + root->Name() + ": missing child '" + path + "'");
        return found != nullptr ? found->GetGameObject() : nullptr;
    };
    if (GameObject* buy = find("Btn_Buy")) {
        btnBuy = Ref<GameObject>(buy);
        if (auto* button = buy->GetComponent<Button>())
            connections_.emplace_back(button->onClick.Add([this] { OnClickBuyBtn(); }));
    }
    if (GameObject* amount = find("Image/Text0");
        amount != nullptr && amount->GetComponent<Text>() != nullptr)
        mTxt = Ref<Text>(amount->GetComponent<Text>());
    if (GameObject* price = find("Btn_Buy/Text"); price != nullptr && price->GetComponent<Text>() != nullptr)
        btn_txt = Ref<Text>(price->GetComponent<Text>());
}

void ShopItem::UpdatTxt() {
    Text* amount = mTxt.Get();
    switch (mShopId) {
        case 0:
            if (amount != nullptr) amount->SetText(CoinUnit::UnitConversion(FreeCoins(), true));
            break;
        case 2:
            // Kept in d for OnClickBuyBtn, which truncates it the same way, so the price compared
            // is the price shown.
            d = UIStringCounter::m_Instance()->BuyBlindBox();
            if (Text* price = btn_txt.Get())
                price->SetText(CoinUnit::UnitConversion(std::to_string(static_cast<int64_t>(d)), true));
            break;
        case 1:
        // The texts of rows 1 and 3 are not written here.
        case 3:
            break;
        default:
            if (amount != nullptr)
                amount->SetText(CoinUnit::UnitConversion(
                    std::to_string(PackCoins(mShopId, UIStringCounter::m_Instance()->ShopDiamondforCoin())),
                    true));
            break;
    }
}

void ShopItem::OnClickBuyBtn() {
    // Sent for every click, before any check, so refused purchases are counted as well.
    AdjustManager::m_Instance()->SendEvent("n5wb8j");
    KUI_ShopPanel* panel = KUI_ShopPanel::Current();
    switch (mShopId) {
        case 0:
            // The count is only read here and rises in VideoSucceed, so a video that gives no
            // reward uses up no claim.
            if (PlayerPrefs::GetInt("shopCoinCount", 0) < kDailyClaims) {
                PlayVideo();
            } else {
                Hint(kClaimsUsedUpZh, kClaimsUsedUpEn);
            }
            break;
        case 1:
            if (PlayerPrefs::GetInt("diamondCount", 0) < kDailyClaims) {
                PlayVideo();
            } else {
                Hint(kClaimsUsedUpZh, kClaimsUsedUpEn);
            }
            break;
        case 2:
            if (PlayerDate::mPlayLevel < PlayerDate::mUnLockBlindBoxLevel) {
                Hint(kLockedZh, kLockedEn);
            } else if (CoinUnit::CompareTwoStringNum(PlayerDate::mCoinCount,
                                                     std::to_string(static_cast<int64_t>(d))) == 1) {
                // No coins are deducted at this point, unlike row 3, which takes its gems itself
                // once DiamondBuy has succeeded.
                if (KUI_BlindBox* box = OpenBlindBox()) box->OnBuy();
            } else {
                UIBase* noCoins =
                    ABUIManagerDepend::m_Instance()->OpenUI("KUI_NoEnoughCoins", false, {}, 1.0f, true, {});
                if (auto* dialog = dynamic_cast<KUI_NoEnoughCoins*>(noCoins))
                    dialog->ShowHideNoCoinPanel(true, {});
                // The one outcome that leaves without updating the shop panel below.
                return;
            }
            break;
        case 3: {
            // Done before the comparison, so that FewerGemsThan works on a proper number.
            RepairGems();
            const std::string price = std::to_string(PlayerDate::mBlindBox_DiamondCount);
            if (PlayerDate::mPlayLevel < PlayerDate::mUnLockBlindBoxLevel) {
                Hint(kLockedZh, kLockedEn);
            } else if (FewerGemsThan(price)) {
                Hint(kNoGemsZh, kNoGemsEn);
            } else if (KUI_BlindBox* box = OpenBlindBox(); box != nullptr && box->DiamondBuy()) {
                // Gems are taken only for a card that was opened.
                PlayerDate::ChangeDiamondCount(price, false);
                RefreshBar();
            }
            break;
        }
        default:
            // Gems and coins are computed again at the click, so the payment follows the current
            // rate even if the label was written earlier.
            GetDiamondBuyState(
                std::to_string(PackGems(mShopId)),
                std::to_string(PackCoins(mShopId, UIStringCounter::m_Instance()->ShopDiamondforCoin())));
            break;
    }
    if (panel != nullptr) {
        panel->UpdateClickShopItem(this);
        panel->updatTxt();
    }
}

void ShopItem::PlayVideo() {
    if (mShopId != 0 && mShopId != 1) return;
    RewardedVideo video = mShopId == 0 ? RewardedVideo(RewardedVideo::RewardedPlacement(), "商店",
                                                       "商店免费金币", "货币", "金币", FreeCoins())
                                       : RewardedVideo(RewardedVideo::RewardedPlacement(), "商店",
                                                       "商店免费钻石", "货币", "钻石", "3");
    // The reward comes after this method has returned, when the row may be destroyed; the Ref then
    // gives null and the callback does nothing.
    const Ref<ShopItem> self(this);
    video.onRewarded = [self] {
        if (ShopItem* row = self.Get()) row->VideoSucceed();
    };
    video.AdsClick();
}

void ShopItem::VideoSucceed() {
    KUI_ShopPanel* panel = KUI_ShopPanel::Current();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    const Vector3 from = btnBuy ? btnBuy->GetTransform()->Position() : Vector3::Zero();
    if (mShopId == 0) {
        // The branches are alternatives: with a home present the amount goes to PlayCoinFly,
        // otherwise straight to the balance.
        if (home != nullptr) {
            home->PlayCoinFly(
                FreeCoins(), from, [] {}, false);
        } else {
            PlayerDate::ChangeCoinCount(FreeCoins(), true, false, true);
        }
        const int32_t count = PlayerPrefs::GetInt("shopCoinCount", 0) + 1;
        PlayerPrefs::SetInt("shopCoinCount", count);
        if (panel != nullptr) {
            panel->ShowCoin();
            // Counts 1 to 4 leave another claim open today. The fifth reaches kDailyClaims, so no
            // further exposure is sent.
            if (count <= 4) panel->SendExposures(true);
        }
    } else if (mShopId == 1) {
        // Unlike the coins above, the gems are credited by the next line whether or not the home
        // is there; this call gets no amount.
        if (home != nullptr) home->FlyDiamondAnim();
        PlayerDate::ChangeDiamondCount("3", true);
        RefreshBar();
        const int32_t count = PlayerPrefs::GetInt("diamondCount", 0) + 1;
        PlayerPrefs::SetInt("diamondCount", count);
        if (panel != nullptr) {
            panel->ShowDiamond();
            if (count <= 4) panel->SendExposures(false);
        }
    } else if (mShopId == 2) {
        AddVit(15);
    }
    if (panel != nullptr) panel->updatTxt();
}

void ShopItem::GetDiamondBuyState(const std::string& diamondCount, const std::string& addCoinCount) {
    RepairGems();
    // Nothing has been changed yet at this point, so a shortage ends the purchase with both
    // balances intact.
    if (FewerGemsThan(diamondCount)) {
        Hint(kNoGemsZh, kNoGemsEn);
        return;
    }
    const Vector3 from = btnBuy ? btnBuy->GetTransform()->Position() : Vector3::Zero();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home != nullptr) {
        home->PlayCoinFly(
            addCoinCount, from, [] {}, false);
    } else {
        PlayerDate::ChangeCoinCount(addCoinCount, true, false, true);
    }
    PlayerDate::ChangeDiamondCount(diamondCount, false);
    // Has to follow both balance changes, or the bar would show the old gem count.
    RefreshBar();
    if (home != nullptr) {
        // The coins were already handed over above, so this second flight is given "0" instead of
        // the amount.
        if (KUI_Coins* overlay = KUI_Coins::Current())
            overlay->StartFlyCoins("0", from, home->GetFlyCoinEndPos(), 0.15f, 0.35f, 10.0f, 0.25f, 0.25f,
                                   0.25f, 0.8f, nullptr, nullptr);
    }
    // One purchase counts once, whatever the pack size; a purchase refused for lack of gems does
    // not get here.
    TaskManager::m_Instance()->UpdateTask(TaskType::eBuyCoin, 1);
}

void ShopItem::AddVit(int32_t count) {
    VitManager* vit = VitManager::m_Instance();
    const int32_t sum = vit->CurrentPlayerVit() + count;
    // Capped at the maximum: with MaxVit 30, 20 + 15 = 35 becomes 30. The value is then read back,
    // so what is stored is what the manager holds.
    vit->CurrentPlayerVit(sum >= vit->MaxVit ? vit->MaxVit : sum);
    PlayerPrefs::SetInt("currentVit", vit->CurrentPlayerVit());
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowVitIcon();
}
