/*
 * Runs the shop list and its two daily free-claim counters. Init finds the rows by walking the
 * content, gives each a ShopItem whose id is its place in List_ShopItem, then prepares the stored
 * day keys. The counts live in PlayerPrefs rather than in the panel, so the counter texts and the
 * exposure reports work from the same stored numbers. OnEnter brings the counts up to date before
 * the exposures read them, and OnExit plays an interstitial unless UpdateClickShopItem ran since
 * the last entry.
 */
#include "meta/KUI_ShopPanel.h"

#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/ShopItem.h"
#include "meta/TaskManager.h"
#include "services/AnalyzeManager.h"
#include "services/InsertVideo.h"

using namespace engine;

namespace {

// The PlayerPrefs names behind one counter: the claims made, and the day and month they belong to.
// Coins and gems share the functions below and differ only in these names.
struct DayKeys {
    const char* count;
    const char* day;
    const char* month;
};
constexpr DayKeys kCoinKeys{"shopCoinCount", "saveAddShopCoinDay", "saveAddShopCoinMonth"};
constexpr DayKeys kDiamondKeys{"diamondCount", "saveAddDiamondDay", "saveAddDiamondMonth"};

// Without network time the game clock is not today's: the counters keep what they have.
bool WaitingForTime() {
    return TaskManager::m_Instance()->CheckServerTime();
}

// Reading can also write: when the stored day or month differs from the clock, the new date is
// saved and the count goes back to 0. With 5 claims saved on day 14, a call on day 15 stores day
// 15 and returns 0; later calls that day return the stored count.
int32_t DayCount(const DayKeys& keys) {
    if (WaitingForTime()) return PlayerPrefs::GetInt(keys.count, 0);
    const DateTime now = Global::GetCurDateTime();
    if (PlayerPrefs::GetInt(keys.month, 0) == now.Month() && PlayerPrefs::GetInt(keys.day, 0) == now.Day())
        return PlayerPrefs::GetInt(keys.count, 0);
    PlayerPrefs::SetInt(keys.day, now.Day());
    PlayerPrefs::SetInt(keys.month, now.Month());
    PlayerPrefs::SetInt(keys.count, 0);
    return 0;
}

// Fills in missing keys only, so a saved date and count stay as they are. A missing day key also
// zeroes the count, because a count without its day can't be dated.
void CreateDayKeys(const DayKeys& keys) {
    if (WaitingForTime()) return;
    const DateTime now = Global::GetCurDateTime();
    if (!PlayerPrefs::HasKey(keys.day)) {
        PlayerPrefs::SetInt(keys.day, now.Day());
        PlayerPrefs::SetInt(keys.count, 0);
    }
    if (!PlayerPrefs::HasKey(keys.month)) PlayerPrefs::SetInt(keys.month, now.Month());
}

}  // namespace

KUI_ShopPanel* KUI_ShopPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_ShopPanel>(kPanelName);
}

int32_t KUI_ShopPanel::GetRewardCoin() {
    return DayCount(kCoinKeys);
}

int32_t KUI_ShopPanel::GetRewardDiamond() {
    return DayCount(kDiamondKeys);
}

// From kDailyClaims upward the text is fixed at the full mark, so a larger stored count doesn't
// show; a count of 3 gives "3/5".
std::string KUI_ShopPanel::CounterText(int32_t count) {
    return count >= ShopItem::kDailyClaims ? "5/5" : std::to_string(count) + "/5";
}

ShopItem* KUI_ShopPanel::Row(int32_t id) const {
    // Negative ids are turned away before the cast to size_t. A bad id gives null, so callers must
    // test the result.
    if (id < 0 || static_cast<size_t>(id) >= List_ShopItem.size()) return nullptr;
    return List_ShopItem[static_cast<size_t>(id)].Get();
}

void KUI_ShopPanel::Init() {
    InitUI();
    UIBase::Init();
}

void KUI_ShopPanel::InitUI() {
    const PanelWidgets w(kPanelName, Resource());
    DiamondTxt = Ref<Text>(w.Get<Text>("Shop/Content/Part0/DiamondTxt"));
    CoinTxt = Ref<Text>(w.Get<Text>("Shop/Content/Part0/CoinTxt"));
    if (GameObject* test = w.Child("Shop/Content/Part0/Btn_Coin")) {
        Btn_Coin = Ref<GameObject>(test);
        test->SetActive(PlayerDate::mIsShowInfo);
    }
    if (GameObject* test = w.Child("Shop/Content/Part0/Btn_Diamond")) {
        Btn_Diamond = Ref<GameObject>(test);
        test->SetActive(PlayerDate::mIsShowInfo);
    }
    w.OnClick(
        "Shop/Content/Part0/Btn_Coin", [] { PlayerDate::ChangeCoinCount("10000", true, false, true); },
        connections_);
    w.OnClick(
        "Shop/Content/Part0/Btn_Diamond", [] { PlayerDate::ChangeDiamondCount("1000", true); }, connections_);
    if (GameObject* list = w.Child("Shop")) shop = Ref<GameObject>(list);
    // The rows in hierarchy order: a row is any object under the content that has a buy button.
    if (GameObject* content = w.Child("Shop/Content")) {
        std::vector<GameObject*> rows;
        // Depth-first, and it doesn't look inside a row it has found, so nothing nested in a row
        // can count as a second one.
        const auto walk = [&rows](auto&& self, Transform* parent) -> void {
            for (int32_t i = 0; i < parent->ChildCount(); ++i) {
                Transform* child = parent->GetChild(i);
                if (child->Find("Btn_Buy") != nullptr) {
                    rows.push_back(child->GetGameObject());
                } else {
                    self(self, child);
                }
            }
        };
        walk(walk, content->GetTransform());
        for (GameObject* row : rows) {
            auto* item = row->GetComponent<ShopItem>();
            if (item == nullptr) item = row->AddComponent<ShopItem>();
            item->Bind();
            // The id is the list size before the append: the first row gets 0, the second 1. Row
            // relies on this match between id and index.
            item->SetShopId(static_cast<int32_t>(List_ShopItem.size()));
            List_ShopItem.emplace_back(item);
        }
        if (List_ShopItem.size() != static_cast<size_t>(ShopItem::kRows))
            Log::Error(std::string(kPanelName) + ": " + std::to_string(List_ShopItem.size()) +
                       " rows instead of 10");
    }
    updatTxt();
    updatVertical();
    CreateDayKeys(kDiamondKeys);
    ShowDiamond();
    CreateDayKeys(kCoinKeys);
    ShowCoin();
}

void KUI_ShopPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    // Cleared at each entry, so a buy press from an earlier visit doesn't hold back this visit's
    // interstitial.
    haveShopping = false;
    ShowCoin();
    ShowDiamond();
    updatTxt();
    // Goes after ShowCoin and ShowDiamond, which may reset the stored counts: read earlier,
    // yesterday's 5 would suppress today's offer.
    SendExposures(true);
}

void KUI_ShopPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    if (!haveShopping) {
        InsertVideo video("商店页面", "未购买结算");
        video.Play();
    }
}

void KUI_ShopPanel::SendExposures(bool coinsFirst) {
    AnalyzeManager* analytics = AnalyzeManager::m_Instance();
    const auto coins = [analytics] {
        // Claims are counted from 0, so 4 means the fifth is still open and 5 means none is left.
        if (PlayerPrefs::GetInt("shopCoinCount", 0) <= 4)
            analytics->AdsExposure("商店", "商店免费金币", "货币", "金币", ShopItem::FreeCoins());
    };
    const auto gems = [analytics] {
        if (PlayerPrefs::GetInt("diamondCount", 0) <= 4)
            analytics->AdsExposure("商店", "商店免费钻石", "货币", "钻石", "3");
    };
    if (coinsFirst) {
        coins();
        gems();
    } else {
        gems();
        coins();
    }
}

void KUI_ShopPanel::updatTxt() {
    for (const auto& row : List_ShopItem)
        if (ShopItem* item = row.Get()) item->UpdatTxt();
}

void KUI_ShopPanel::UpdateClickShopItem(ShopItem* item) {
    // A null item clears the remembered row but still counts as a press for OnExit.
    mCurChooseShopItem = item != nullptr ? Ref<ShopItem>(item) : Ref<ShopItem>{};
    haveShopping = true;
}

void KUI_ShopPanel::ShowCoin() {
    const int32_t count = GetRewardCoin();
    PlayerPrefs::SetInt("shopCoinCount", count);
    if (Text* text = CoinTxt.Get()) text->SetText(CounterText(count));
}

void KUI_ShopPanel::ShowDiamond() {
    const int32_t count = GetRewardDiamond();
    PlayerPrefs::SetInt("diamondCount", count);
    if (Text* text = DiamondTxt.Get()) text->SetText(CounterText(count));
}

void KUI_ShopPanel::updatVertical() {
    if (GameObject* list = shop.Get()) {
        if (auto* scroll = list->GetComponent<ScrollRect>()) scroll->SetNormalizedPosition({0.0f, 1.0f});
    }
}
