/*
 * Runs a tile that gives coins for a watched video and then locks itself for a cool-down. A click
 * opens the video, its reward callback leads to VideoSucceed, and that sends the coins flying and
 * calls SetButtonState(false), which starts CountDown; CountDown ends by calling
 * SetButtonState(true). tempValue_ holds the seconds left and is what the countdown goes by, while
 * the board manager gets a copy. run_ names the countdown that is current, so an older one stops
 * by itself.
 */
#include "board/UI_ShopOtherAdFreeItem.h"

#include <set>

#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_Intensify.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/InputArea.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "services/AnalyzeManager.h"
#include "services/RewardedVideo.h"

using namespace engine;

namespace {

constexpr const char* kUnlock = "Btn_buy/Root_unlock";
constexpr const char* kLock = "Btn_buy/Root_lock";

DigitAmount OfferCoins() {
    return CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->CoinAD(false), "3");
}

}  // namespace

UI_ShopOtherAdFreeItem::UI_ShopOtherAdFreeItem(GameObject* root) : UI_UIBase(root) {
    if (GameObject* unlock = Node(kUnlock))
        InputArea::AttachKUIOnClick(unlock, [this](GameObject*) { OnClickBtnClick(); });
    tempValue_ = 0;
    UpdateText();
    UIManager::m_Instance()->UI_ShopOtherAdFreeItem = this;
}

UI_ShopOtherAdFreeItem::~UI_ShopOtherAdFreeItem() {
    // Clears the shared pointer only if it still names this tile; a newer tile may have registered
    // before the old one is destroyed.
    if (UIManager::m_Instance()->UI_ShopOtherAdFreeItem == this)
        UIManager::m_Instance()->UI_ShopOtherAdFreeItem = nullptr;
}

GameObject* UI_ShopOtherAdFreeItem::Node(const char* path) const {
    Transform* found = ui_compoment ? ui_compoment->GetTransform()->Find(path) : nullptr;
    if (found == nullptr) {
        // Each missing path is reported once for all tiles together. The countdown looks a node up
        // every second and would otherwise flood the log.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            Log::Warning(std::string("UI_ShopOtherAdFreeItem: missing child '") + path + "'");
        return nullptr;
    }
    return found->GetGameObject();
}

// The hour part is fixed text. 65 gives "00:01:05" and 600 gives "00:10:00"; minutes get their
// leading zero below 600 seconds, which is below ten minutes.
std::string UI_ShopOtherAdFreeItem::CountdownText(int32_t seconds) {
    const int32_t m = seconds / 60;
    const int32_t s = seconds % 60;
    return "00:" + std::string(seconds < 600 ? "0" : "") + std::to_string(m) + ":" + (s <= 9 ? "0" : "") +
           std::to_string(s);
}

void UI_ShopOtherAdFreeItem::UpdateText() {
    // Without the army tiles the offer is not recomputed, and newCoinsText_ keeps its earlier
    // value, "0" at the start.
    if (UIManager::m_Instance()->UI_ItemShow == nullptr) return;
    newCoinsText_ = OfferCoins();
    if (GameObject* name = Node("Txt_name"))
        if (Text* text = name->GetComponent<Text>())
            text->SetText(CoinUnit::UnitConversion(newCoinsText_, true));
}

void UI_ShopOtherAdFreeItem::OnClickBtnClick() {
    if (isClick) return;
    PlayBtnSound();
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "变强界面", "获得金币", "货币", "金币",
                        OfferCoins());
    video.onRewarded = WhileAlive(*this, [](UI_ShopOtherAdFreeItem& tile) { tile.VideoSucceed(); });
    video.AdsClick();
}

void UI_ShopOtherAdFreeItem::VideoSucceed() {
    isClick = true;
    // Recomputes the offer first, so the amount on the tile and the amount that flies are the same
    // string.
    UpdateText();
    GameObject* unlock = Node(kUnlock);
    const Vector3 from = unlock != nullptr ? unlock->GetTransform()->Position() : Vector3::Zero();
    Log::Info("upgrade screen: free coins " + newCoinsText_ + " paid");
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
        home->PlayCoinFly(newCoinsText_, from,
                          WhileAlive(*this,
                                     [](UI_ShopOtherAdFreeItem& tile) {
                                         tile.isClick = false;
                                         if (UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify) {
                                             upgrade->UpdateUpLevelInfo();
                                             upgrade->UpdateGuardTower();
                                         }
                                     }),
                          false);
    } else {
        isClick = false;
    }
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    board->shopAdClickTimer = kCoolDown;
    // Must be set before SetButtonState(false): the countdown started there reads tempValue_, and
    // a leftover 0 would open the button again straight away.
    tempValue_ = kCoolDown;
    board->SetShopAdClickTimer();
    board->SetADCOUNT(board->ADCOUNT() + 1);
    SetButtonState(false);
}

// The two directions are not symmetric: true only switches the display, while false also starts a
// new countdown from the current tempValue_.
void UI_ShopOtherAdFreeItem::SetButtonState(bool available) {
    if (GameObject* unlock = Node(kUnlock)) unlock->SetActive(available);
    if (GameObject* lock = Node(kLock)) lock->SetActive(!available);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (available) {
        if (home != nullptr) home->ShowHideShopTip(true);
        return;
    }
    // Raising run_ retires any countdown still waiting: one started as run 3 wakes, finds 4 and
    // leaves without touching the tile.
    if (Utils* utils = Utils::Instance())
        utils->StartCoroutine(CountDown(LifeGuard<UI_ShopOtherAdFreeItem>(*this), ++run_));
    if (home != nullptr) home->ShowHideShopTip(false);
}

Routine UI_ShopOtherAdFreeItem::CountDown(LifeGuard<UI_ShopOtherAdFreeItem> self, int32_t run) {
    // Tested after every wait, before any member is read, because the tile can be destroyed while
    // the routine sleeps on the Utils object.
    while (self && self->run_ == run) {
        // Zero is tested before the decrement, so a start at 600 first shows 00:09:59, keeps
        // 00:00:00 up for a full second and opens after 600 waits.
        if (self->tempValue_ <= 0) {
            self->SetButtonState(true);
            AnalyzeManager::m_Instance()->AdsExposure("变强界面", "获得金币", "货币", "金币", OfferCoins());
            co_return;
        }
        --self->tempValue_;
        // The copy is saved only when a pass happens to fall on a frame number divisible by ten,
        // so it can lag several seconds behind tempValue_.
        if (Time::FrameCount() % 10 == 0) {
            NewCompositeManager* board = NewCompositeManager::m_Instance();
            board->shopAdClickTimer = self->tempValue_;
            board->SetShopAdClickTimer();
        }
        self->ChangeShowTimeDown();
        co_await WaitForSeconds(1.0f);
    }
}

void UI_ShopOtherAdFreeItem::ChangeShowTimeDown() {
    if (GameObject* time = Node("Btn_buy/Root_lock/Txt_time"))
        if (Text* text = time->GetComponent<Text>()) text->SetText(CountdownText(tempValue_));
}

// Searches directly and not through Node, so a missing child is simply false with no warning. It
// reads the node's own active flag, whatever its parents' state.
bool UI_ShopOtherAdFreeItem::ChangeShowRoot_unlock() const {
    Transform* found = ui_compoment ? ui_compoment->GetTransform()->Find(kUnlock) : nullptr;
    return found != nullptr && found->GetGameObject()->ActiveSelf();
}
