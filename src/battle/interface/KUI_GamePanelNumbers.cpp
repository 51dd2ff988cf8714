// The battle HUD's floating numbers and words, drawn from two pools of texts that are made on demand and
// never destroyed, and the reward coins flown into the coin counter.
#include <algorithm>
#include <string>

#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/PanelWidgets.h"
#include "framework/Utils.h"
#include "meta/KUI_Coins.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Shows floating numbers and words over the battle and flies reward coins to the coin counter. A
// request takes a text from its pool through TakeFlyTxt, dresses it, and hands it to a flight
// whose finish, built by LandingOf, brings it back through LandFlyTxt. A text in use sits in
// mRunningList, oldest first, and a landed one waits in mBackList. The flightId of each item tells
// a current flight's finish from that of a flight already cancelled. HideShowFlyTxt cuts the
// flights of both pools short.
constexpr const char* kPrefab = "RootFlyTxt/FlyTxtPrefab";
constexpr const char* kPrefab1 = "RootFlyTxt/FlyTxtPrefab_1";
constexpr const char* kRoot = "RootFlyTxt";
constexpr const char* kCoinIcon = "Root_Top/Top/Coin/CoinBg";
constexpr const char* kCoinText = "Root_Top/Top/Coin/CoinCount";
constexpr const char* kCoinGlow = "Root_Top/Top/Coin/CoinBg/eff_light";

// The decimal digits of n; a negative number keeps its sign out, as the glyph rows have none for it.
std::string Digits(int32_t n) {
    // Widened to 64 bits before the sign is turned, since negating the lowest int32_t would
    // overflow: -2147483648 gives "2147483648".
    const int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : n;
    return std::to_string(magnitude);
}

}  // namespace

// Tries three sources in order: a landed text, a new copy while the pool is below its limits, then
// the oldest text in flight. The lists and landing callbacks keep raw pointers into pool.items, so
// that storage must not move once a text has been handed out.
KUI_GamePanel::FlyTxtItem* KUI_GamePanel::TakeFlyTxt(FlyTxtPool& pool, GameObject* prefab, float scale) {
    // Room for every item is reserved once, so later moves between the two lists need no
    // allocation.
    if (pool.mRunningList.capacity() < pool.items.size()) {
        pool.mRunningList.reserve(pool.items.size());
        pool.mBackList.reserve(pool.items.size());
    }
    FlyTxtItem* item = nullptr;
    if (!pool.mBackList.empty()) {
        item = pool.mBackList.back();
        pool.mBackList.pop_back();
    } else if (pool.mCurHpCount < pool.mMaxHpCount &&
               pool.mCurHpCount < static_cast<int32_t>(pool.items.size())) {
        // Failing here or below leaves mCurHpCount alone, so no slot is used up and the next
        // request tries again.
        if (prefab == nullptr || !flyTxtRoot_) return nullptr;
        GameObject* copy = Instantiate(prefab, flyTxtRoot_->GetTransform(), false);
        Text* text = copy != nullptr ? copy->GetComponent<Text>() : nullptr;
        if (text == nullptr) {
            Log::Warning("KUI_GamePanel: the floating text template has no text; no number shown");
            return nullptr;
        }
        copy->SetActive(true);
        // The scale is set only when the copy is made; a reused text is not rescaled here.
        copy->GetTransform()->SetLocalScale(Vector3{scale, scale, scale});
        item = &pool.items[static_cast<size_t>(pool.mCurHpCount)];
        item->text = Ref<Text>(text);
        item->hud = this;
        item->pool = &pool;
        ++pool.mCurHpCount;
    } else if (!pool.mRunningList.empty()) {
        // Every text is in flight: the oldest is taken over. Its flight is killed first, so that its
        // finish cannot return the text to the free list while the new flight runs. It would be hidden
        // and shown again at once: it simply stays shown, which spares the switch of its scripts.
        item = pool.mRunningList.front();
        // New flights are appended at the back, so the front is the one that started first.
        pool.mRunningList.erase(pool.mRunningList.begin());
        item->flight.Kill();
        ++item->flightId;
    }
    // No item is found when nothing has landed, no copy may be made and nothing is running, as
    // with a mMaxHpCount of 0.
    if (item == nullptr || !item->text) return nullptr;
    item->text->GetGameObject()->SetActive(true);
    pool.mRunningList.push_back(item);
    return item;
}

// Gives the item a new flight number and ties the callback to it. If flightId goes from 4 to 5,
// the callback holds 5; a takeover makes it 6 and the next flight 7, so a late call with 5 is
// ignored by LandFlyTxt.
std::function<void()> KUI_GamePanel::LandingOf(FlyTxtItem* item) {
    // A pointer and a count: the callback fits the function's own storage and allocates nothing.
    const uint32_t flightId = ++item->flightId;
    return [item, flightId] { item->hud->LandFlyTxt(*item->pool, item, flightId); };
}

void KUI_GamePanel::LandFlyTxt(FlyTxtPool& pool, FlyTxtItem* item, uint32_t flightId) {
    // A flight that was killed (its text taken over or returned) has nothing to finish.
    if (item->flightId != flightId) return;
    // The number moves on at once, so a second call of the same callback does nothing.
    ++item->flightId;
    const auto it = std::find(pool.mRunningList.begin(), pool.mRunningList.end(), item);
    if (it != pool.mRunningList.end()) pool.mRunningList.erase(it);
    // A text listed twice as free could be given to two requests at the same time.
    if (std::find(pool.mBackList.begin(), pool.mBackList.end(), item) == pool.mBackList.end())
        pool.mBackList.push_back(item);
    if (item->text) item->text->GetGameObject()->SetActive(false);
}

void KUI_GamePanel::StartFlyTxt(const Vector3& position, int32_t num, FlyTxtType type) {
    // The request is recorded before the tests below, so flyTxts also holds numbers that never
    // reach the screen. The oldest entry makes way at kKeptFlyTxts.
    if (flyTxts.size() >= kKeptFlyTxts) flyTxts.erase(flyTxts.begin());
    flyTxts.push_back({position, num, type});
    if (type == FlyTxtType::eAddGold) {
        const Camera* camera = Camera::Main();
        // Gold numbers appear only while the camera's z is below -3: at -3.5 they show, at -3 or
        // -2.5 they don't.
        if (camera == nullptr || camera->GetTransform()->Position().z >= -3.0f) return;
    }
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_PausePanel")) return;
    // The template and root are looked up on first use and kept for later numbers.
    if (!flyTxtPrefab_) {
        flyTxtPrefab_ = Ref<GameObject>(Widget(kPrefab));
        flyTxtRoot_ = Ref<GameObject>(Widget(kRoot));
    }
    FlyTxtItem* item = TakeFlyTxt(mNumbers, flyTxtPrefab_.Get(), 0.3f);
    if (item == nullptr) return;
    Text* text = item->text.Get();
    text->SetColor(Color::White());
    UIStringCounter* counter = UIStringCounter::m_Instance();
    // All three types share one pool, so a text may still carry the font of its last use; each
    // case sets the font as well as the text. Gold and damage drop the sign through Digits, so -25
    // is passed on as "25", while 15 healed reads "+15".
    switch (type) {
        case FlyTxtType::eAddGold:
            text->SetFontFamily(kCrystalFont);
            text->SetText(counter->GetBitMapStrForUpCoin(Digits(num)));
            break;
        case FlyTxtType::eMinusHp:
            text->SetFontFamily(kDamageFont);
            text->SetText(counter->GetBitMapStrForDownHp(Digits(num)));
            break;
        case FlyTxtType::eAddHp:
            text->SetFontFamily("");
            text->SetText("+" + std::to_string(num));
            break;
    }
    Utils* utils = Utils::Instance();
    if (utils == nullptr) return;
    // The handle is kept so that a takeover or ReturnFlyTxts can kill the flight before it lands.
    item->flight = type == FlyTxtType::eMinusHp ? utils->FlutterTxt(text, position, LandingOf(item))
                                                : utils->FlutterCoin(text, position, LandingOf(item));
}

// Works like StartFlyTxt but with its own template and pool, at full scale and in the caller's
// colour. It keeps no record and has no camera test.
void KUI_GamePanel::StartFlyTxt1(const Vector3& position, const std::string& text, FlyTxtType /*type*/,
                                 const Color& color) {
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_PausePanel")) return;
    if (!flyTxtPrefab1_) {
        flyTxtPrefab1_ = Ref<GameObject>(Widget(kPrefab1));
        flyTxtRoot_ = Ref<GameObject>(Widget(kRoot));
    }
    FlyTxtItem* item = TakeFlyTxt(mWords, flyTxtPrefab1_.Get(), 1.0f);
    if (item == nullptr) return;
    Text* label = item->text.Get();
    label->SetColor(color);
    label->SetText(text);
    if (Utils* utils = Utils::Instance()) item->flight = utils->FlutterTxt(label, position, LandingOf(item));
}

// Empties the running list without waiting for landings. Raising flightId makes any outstanding
// callback stale, and no duplicate check is needed because TakeFlyTxt has already removed a
// running item from the free list.
void KUI_GamePanel::ReturnFlyTxts(FlyTxtPool& pool) {
    while (!pool.mRunningList.empty()) {
        FlyTxtItem* item = pool.mRunningList.back();
        pool.mRunningList.pop_back();
        item->flight.Kill();
        ++item->flightId;
        pool.mBackList.push_back(item);
        if (item->text) item->text->GetGameObject()->SetActive(false);
    }
}

void KUI_GamePanel::HideShowFlyTxt() {
    ReturnFlyTxts(mNumbers);
    ReturnFlyTxts(mWords);
}

void KUI_GamePanel::PlayCoinFly(const std::string& coinCount, const Vector3& startPos, bool isSkip) {
    // The amount is compared as text. With "0" no coins fly, and unless isSkip is set the end
    // panel is told to go on from here.
    if (coinCount == "0") {
        if (!isSkip) {
            if (KUI_EndPanel* end = KUI_EndPanel::Current()) end->EndBack(false);
        }
        return;
    }
    Record("PlayCoinFly(" + coinCount + ")");
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    if (Text* counter = widgets.Get<Text>(kCoinText))
        AnimationControl::Instance()->P_TextContentUpAnimStr(counter, true, PlayerDate::mCoinCount,
                                                             coinCount);
    GameObject* icon = widgets.Child(kCoinIcon);
    // Without the icon the coins head for the world origin.
    const Vector3 endPos = icon != nullptr ? icon->GetTransform()->Position() : Vector3::Zero();
    const Ref<GameObject> iconRef(icon);
    const Ref<GameObject> glow(widgets.Child(kCoinGlow));
    KUI_GamePanel* hud = this;
    KUI_Coins::Current()->StartFlyCoins(
        coinCount, startPos, endPos, 0.15f, 0.55f, 10.0f, 0.25f, 0.25f, 0.25f, 0.8f,
        [hud] { hud->mIsPlayEff = false; },
        [hud, iconRef, glow] {
            // The glow restarts for the first coin only, until the other callback clears
            // mIsPlayEff.
            if (!hud->mIsPlayEff && glow) {
                hud->mIsPlayEff = true;
                glow->SetActive(false);
                glow->SetActive(true);
            }
            if (!iconRef) return;
            Transform* trans = iconRef->GetTransform();
            // A coin may arrive in the middle of a bounce; starting again from 1 keeps the scale
            // from building up.
            trans->SetLocalScale(Vector3::One());
            // The bounce: up to 1.05 and back to 1 when it ends, restarted by every coin.
            hud->coinTweener_.Kill(false);
            hud->coinTweener_ = Tweens::LocalScale(trans, 1.05f, 0.04f).OnComplete([iconRef] {
                if (iconRef) iconRef->GetTransform()->SetLocalScale(Vector3::One());
            });
        });
}

// Only reports the press: one event while the end panel is open, otherwise two under the battle's
// own names.
void KUI_GamePanel::OnClickCoin() {
    SDKManager* sdk = SDKManager::Instance();
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_EndPanel")) {
        sdk->CustomEvent("Button_1:End_Coin", "");
        return;
    }
    sdk->CustomEvent("Button_1:Game_Coin", "");
    sdk->GAevent("Button_1_Game_Coin");
}
