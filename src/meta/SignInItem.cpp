/*
 * Drives one day's tile of the sign-in panel. InitInfo gives it the day's record and attaches the
 * click, UpdateBtnState draws it from that record, and OnClickSignIn either claims today's reward
 * or offers a video to make up a missed day. The record's BtnState() steers both look and click: 1
 * is claimed, 2 can be made up, and 0 is claimable only if its Id is the manager's current one.
 * Both ways of claiming save first, then redraw the tile, pay the coins and refresh the panel.
 */
#include "meta/SignInItem.h"

#include "board/CoinUnit.h"
#include "engine/anim/Animator.h"
#include "engine/core/NumberText.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIBase.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_SignInPanel.h"
#include "meta/SignInManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

std::shared_ptr<Sprite> AtlasSprite(const std::string& name) {
    return ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", name);
}

void SetSprite(Image* image, const std::string& name) {
    if (image == nullptr) return;
    // A sprite that cannot be loaded leaves the image as it is.
    if (auto sprite = AtlasSprite(name)) image->SetSprite(sprite);
}

// Makes the Img_Have image invisible while its object stays active; deactivating the object would
// hide its child Img_Have/Text too.
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

SignInItem::SignInItem(GameObject* tile) : tile_(tile) {
    const PanelWidgets widgets("KUI_SignInPanel/SignInItem", tile);
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    Coin = Ref<Text>(widgets.Get<Text>("Coin"));
    Img_Have = Ref<Image>(widgets.Get<Image>("Img_Have"));
    Img_HaveText = Ref<Text>(widgets.Get<Text>("Img_Have/Text"));
    ZheZhao = Ref<GameObject>(widgets.Child("ZheZhao"));
    Di = Ref<Image>(widgets.Get<Image>("Di"));
    PropIcon = Ref<GameObject>(widgets.Child("PropIcon"));
    if (tile != nullptr) animator_ = Ref<Animator>(tile->GetComponent<Animator>());
}

// A video callback may still be waiting with a pointer to this tile. It checks this flag before
// using the pointer.
SignInItem::~SignInItem() {
    *alive_ = false;
}

void SignInItem::InitInfo(std::shared_ptr<SignInInfo> info) {
    // Must be set before the redraw, which returns at once without a record.
    mInfo = std::move(info);
    UpdateBtnState();
    InputArea::AttachKUIOnClick(tile_.Get(), [this](GameObject*) { OnClickSignIn(); });
}

void SignInItem::UpdateBtnState() {
    if (mInfo == nullptr) return;
    const bool chinese = IsChinese();
    // Only a coin reward writes its amount; for other types the text stays as it was.
    if (mInfo->PorpId == SignInType::eCoin && Coin)
        Coin->SetText((chinese ? "金币x" : "Gold x") + CoinUnit::UnitConversion(ToText(mInfo->Count), true));
    GameObject* have = Img_Have ? Img_Have->GetGameObject() : nullptr;
    const auto stateText = [this](const char* text, const Color& color) {
        if (!Img_HaveText) return;
        Img_HaveText->SetText(text);
        Img_HaveText->SetColor(color);
    };
    const auto animate = [this](bool on) {
        if (animator_) animator_->SetEnabled(on);
    };
    const int32_t state = mInfo->BtnState();
    if (state == 2) {
        stateText(chinese ? "立即补签" : "Check-in Now", kOpenColor);
        animate(false);
        if (have != nullptr) have->SetActive(true);
        SetSprite(Img_Have.Get(), "shipinsp");
        // The other states make this image transparent, so its colour has to be restored for the
        // sprite to be seen.
        if (Img_Have) Img_Have->SetColor(Color::White());
        if (ZheZhao) ZheZhao->SetActive(false);
        SetSprite(Di.Get(), "lvtiaosp");
    } else if (state == 1) {
        if (have != nullptr) have->SetActive(true);
        animate(false);
        stateText(chinese ? "已领取" : "Claimed", kClaimedColor);
        SetSprite(Img_Have.Get(), "signinbtn_havesp");
        if (Img_Have) Img_Have->SetColor(kClear);
        if (ZheZhao) ZheZhao->SetActive(true);
        SetSprite(Di.Get(), "lantiaosp");
    } else {
        // Starts by hiding everything, which is the look of a day that is not current. Only the
        // tile whose Id matches the current sign-in goes on to be lit, animated and labelled.
        if (have != nullptr) have->SetActive(false);
        if (ZheZhao) ZheZhao->SetActive(false);
        animate(false);
        if (mInfo->Id != SignInManager::m_Instance()->GetCurSignInId()) return;
        animate(true);
        stateText(chinese ? "可领取" : "Receive", kOpenColor);
        if (have != nullptr) have->SetActive(true);
        if (Img_Have) Img_Have->SetColor(kClear);
        SetSprite(Di.Get(), "lvtiaosp");
    }
}

void SignInItem::PayCoins() {
    if (mInfo == nullptr || mInfo->PorpId != SignInType::eCoin) return;
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr) return;
    home->UpdateSignIn();
    // The coins fly from the prop icon, or from the origin when the tile has none.
    const Vector3 from = PropIcon ? PropIcon->GetTransform()->Position() : Vector3::Zero();
    home->PlayCoinFly(ToText(mInfo->Count), from, nullptr, false);
}

void SignInItem::OnClickSignIn() {
    if (mInfo == nullptr) return;
    SignInManager* signIn = SignInManager::m_Instance();
    const int32_t today = signIn->GetCurSignInId();
    const int32_t state = mInfo->BtnState();
    // A day in state 0 that is not today matches neither this test nor the one for state 2, so
    // clicking it does nothing.
    if (state == 0 && mInfo->Id == today) {
        // Saved before the redraw, because UpdateBtnState asks the record for its state again.
        signIn->SaveSignIn();
        UpdateBtnState();
        PayCoins();
        if (mInfo->PorpId == SignInType::eCoin) {
            if (SDKManager* sdk = SDKManager::Instance()) sdk->GAevent("SignIn");
        }
        // Captures nothing and looks the panel up when the 0.8 seconds are over, so a panel that
        // has gone by then is simply skipped.
        RunLater(0.8f, [] {
            if (KUI_SignInPanel* panel = KUI_SignInPanel::Current()) panel->OnClickExitBtn();
        });
        if (KUI_SignInPanel* panel = KUI_SignInPanel::Current()) panel->UpdateSignInBtn();
        return;
    }
    // Only earlier days can be made up: if today is 5, day 3 goes on to the video, while 5 and
    // later stop here.
    if (state != 2 || mInfo->Id >= today) return;
    RewardedVideo video(RewardedVideo::RewardedPlacement(), "签到界面", "补签", "签到", "补签", "1");
    const std::weak_ptr<bool> alive = alive_;
    video.onRewarded = [this, alive] {
        // The lock fails once the flag itself is freed, and the value is false once the destructor
        // has run; either way the dead tile is not touched.
        const auto living = alive.lock();
        if (living && *living) VideoSucceed();
    };
    video.AdsClick();
}

void SignInItem::VideoSucceed() {
    if (mInfo == nullptr) return;
    // Takes the record's Id, since the day being made up is not the current one that SaveSignIn
    // deals with.
    SignInManager::m_Instance()->SaveRepairSignIn(mInfo->Id);
    UpdateBtnState();
    PayCoins();
    if (KUI_SignInPanel* panel = KUI_SignInPanel::Current()) {
        panel->UpdateSignInBtn();
        // Comes last, after the tile's own redraw and payout; no member of this tile is used after
        // it.
        panel->InitSignInItemInfo(true);
    }
}
