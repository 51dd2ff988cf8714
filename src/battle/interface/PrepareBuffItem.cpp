/*
 * Runs one card of the prepare panel, from showing a buff to applying it to the coming battle.
 * Init ties the card to its slot and buttons, and OnEnter then starts each display with a buff and
 * has ResetInfo draw it. A click pays with coins, with a video or, the first time, with nothing;
 * these ways meet in VideoSucceed, which marks the card and calls StartBuff. mIsSelect keeps one
 * display from being taken twice.
 */
#include "battle/interface/PrepareBuffItem.h"

#include <array>

#include "battle/CameraAnimatior.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_PreparePanel.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kAtlas = "multi/normalaltas";

// Descriptions by buff id: Chinese, English.
constexpr std::array<std::array<const char*, 2>, PrepareBuffItem::kBuffCount> kDescriptions{{
    {"增援", "Reinforce"},
    {"防御塔\n10秒无敌", "Defense Tower\n10s immune sttack"},
    {"攻击+50%", "ATK+50%"},
    {"开局送\n1000矿", "Get free\n1000 ore in game begining"},
    {"加速生产", "Speed up production"},
    {"血量+50%", "HP+50%"},
}};

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

const char* Pick(const char* chinese, const char* english) {
    return Chinese() ? chinese : english;
}

// Plays the click at the main camera's position, or at the origin when there is no camera.
void PlayClick() {
    Vector3 at = Vector3::Zero();
    if (const CameraAnimatior* camera = CameraAnimatior::Instance();
        camera != nullptr && camera->MainCameraObj)
        at = camera->MainCameraObj->GetTransform()->Position();
    GameModeManager::m_Instance()->PlayAudio("onclick", at, false, false, 0.3f);
}

void SetShown(GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

}  // namespace

// An id outside the table gives an empty text instead of reading past its end.
std::string PrepareBuffItem::GetDes(int32_t id, bool chinese) {
    if (id < 0 || id >= kBuffCount) return "";
    return kDescriptions[static_cast<size_t>(id)][chinese ? 0 : 1];
}

std::string PrepareBuffItem::GetDes(int32_t id) {
    return GetDes(id, Chinese());
}

// Finds a child by path and remembers it. A remembered reference that has become empty is looked
// up again, and a missing path is warned about once per card.
GameObject* PrepareBuffItem::Part(const std::string& path) {
    if (auto it = parts_.find(path); it != parts_.end() && it->second) return it->second.Get();
    Transform* found = GetGameObject()->GetTransform()->Find(path);
    if (found == nullptr) {
        if (missing_.insert(path).second)
            Log::Warning("PrepareBuffItem: card '" + GetGameObject()->Name() + "' has no part '" + path +
                         "'");
        return nullptr;
    }
    parts_[path] = Ref<GameObject>(found->GetGameObject());
    return found->GetGameObject();
}

template <class T>
T* PrepareBuffItem::PartOf(const std::string& path) {
    GameObject* go = Part(path);
    if (go == nullptr) return nullptr;
    T* component = go->GetComponent<T>();
    // The suffix keeps this warning apart from the one Part records for a missing object at the
    // same path.
    if (component == nullptr && missing_.insert(path + "#component").second)
        Log::Warning("PrepareBuffItem: part '" + path + "' lacks the component it needs");
    return component;
}

// A sprite that cannot be found leaves the current picture in place and is warned about once.
void PrepareBuffItem::SetSprite(const std::string& path, const std::string& sprite) {
    Image* image = PartOf<Image>(path);
    if (image == nullptr) return;
    std::shared_ptr<Sprite> picture = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, sprite);
    if (!picture) {
        if (missing_.insert(sprite).second)
            Log::Warning("PrepareBuffItem: no sprite '" + sprite + "' in " + kAtlas);
        return;
    }
    image->SetSprite(std::move(picture));
}

void PrepareBuffItem::Init(int32_t slot) {
    mId = slot;
    // Handles from an earlier Init go first, so they do not pile up.
    buttons_.clear();
    if (Button* button = PartOf<Button>("BG/Btn"))
        buttons_.emplace_back(button->onClick.Add([this] { OnClickBuyBtn(); }));
    if (GameObject* test = Part("Test1")) {
        // The test button is bound either way but shows only while mIsShowInfo is set.
        test->SetActive(PlayerDate::mIsShowInfo);
        if (Button* button = test->GetComponent<Button>())
            buttons_.emplace_back(button->onClick.Add([this] { OnClickFreeBtn(); }));
    }
}

// Starts a new display of the card. The raised counter makes the condition stored with an earlier
// video fail, and the pending video itself is dropped as well.
void PrepareBuffItem::OnEnter(int32_t buffId, int32_t freeSlot) {
    ++display_;
    video_.Drop();
    mBuffId = buffId;
    mIsSelect = false;
    // Only the card whose slot equals freeSlot becomes the video card; the others cost coins.
    mIsVideo = freeSlot == mId;
    // VideoSucceed switches the button off, so a new display has to switch it on again.
    if (Button* button = PartOf<Button>("BG/Btn")) button->SetInteractable(true);
    ResetInfo();
}

// Draws the card from mBuffId, mIsVideo and mIsSelect. Until the first-open preference is 1, the
// video card reads as free and has no video icon.
void PrepareBuffItem::ResetInfo() {
    if (Text* price = PartOf<Text>("BG/Btn/CoinText")) price->SetText(CoinBuy(true));
    Text* label = PartOf<Text>("BG/Btn/Text");
    if (PlayerPrefs::GetInt(KUI_PreparePanel::kFirstOpenPanelKey, 0) == 1) {
        if (label != nullptr) label->SetText("");
        SetShown(Part("BG/Btn/Video"), mIsVideo);
        // The exposure is reported only when the video icon is actually shown.
        if (mIsVideo) {
            AnalyzeManager::m_Instance()->AdsExposure(kMainScene, kSubScene, "buff", GetDes(mBuffId), "1");
        }
    } else {
        if (label != nullptr) label->SetText(mIsVideo ? Pick("免费", "Free") : "");
        SetShown(Part("BG/Btn/Video"), false);
    }
    SetShown(Part("BG/Btn/CoinText"), !mIsVideo);
    SetSprite("BG/Icon", "Prepare_Icon" + std::to_string(mBuffId) + "sp");
    if (Text* des = PartOf<Text>("Des")) des->SetText(GetDes(mBuffId));
    SetSprite("BG", mIsVideo ? "Prepare_ItemBff0sp" : "Prepare_ItemBff1sp");
    SetSprite("BG/Btn", mIsVideo ? "Skin_CoinBtnsp" : "Skin_ItemInfoTimeBg0sp");
    SetShown(Part("Select"), mIsSelect);
    // Speed 1 lets the video card move, while 0 holds a coin card on the first frame.
    RestartAnim(mIsVideo ? 1.0f : 0.0f);
}

// Rebinds before playing, so the state starts from its beginning whatever ran before. An inactive
// animator is left alone.
void PrepareBuffItem::RestartAnim(float speed) {
    Animator* anim = PartOf<Animator>("BG");
    if (anim == nullptr || !anim->IsActiveAndEnabled()) return;
    anim->Rebind();
    if (anim->HasState(0, kAnimState)) anim->Play(kAnimState, 0, 0.0f);
    anim->speed = speed;
}

// The converted form is for the label only; comparing and paying need the plain digits.
std::string PrepareBuffItem::CoinBuy(bool convert) const {
    const DigitAmount price = UIStringCounter::m_Instance()->PrepareBuffCion(PlayerDate::mPlayLevel);
    return convert ? CoinUnit::UnitConversion(price, true) : price;
}

// Takes one of three ways: a rewarded video, the free first pick or a coin purchase. A card
// already taken ignores the click.
void PrepareBuffItem::OnClickBuyBtn() {
    if (mIsSelect) return;
    PlayClick();
    KUI_PreparePanel* panel = KUI_PreparePanel::Current();
    // Noted before any payment, so the panel keeps this slot even when the purchase does not go
    // through.
    if (panel != nullptr) panel->mChooseBuffItemId = mId;
    if (mIsVideo) {
        if (PlayerPrefs::GetInt(KUI_PreparePanel::kFirstOpenBuffKey, 0) == 1) {
            RewardedVideo video(RewardedVideo::RewardedPlacement(),
                                RewardContext{kMainScene, kSubScene, "buff", GetDes(mBuffId), "1"});
            // Copied out so that the callback can name the request it belongs to.
            const std::string session = video.SessionId();
            // Captures a reference instead of the bare pointer, because the card may be gone when
            // the reward arrives.
            video.onRewarded = [self = Ref<PrepareBuffItem>(this), session] {
                if (PrepareBuffItem* card = self.Get()) {
                    card->OnVideoReward(session);
                } else {
                    Log::Warning("PrepareBuffItem: buff reward " + session +
                                 " arrived without its card; dropped");
                }
            };
            // A request refused (too soon after the last) keeps the video already pending.
            if (!video.AdsClick()) return;
            // Kept by value, so the condition below can tell whether the card has been set up
            // again since this request.
            const int32_t display = display_;
            // The reward is tied to the same display, a card not yet taken and a prepare panel
            // still open.
            video_.Hold(session, [self = Ref<PrepareBuffItem>(this), display] {
                const PrepareBuffItem* card = self.Get();
                const KUI_PreparePanel* open = KUI_PreparePanel::Current();
                return card != nullptr && card->display_ == display && !card->mIsSelect && open != nullptr &&
                       open->IsOpen() &&
                       ABUIManagerDepend::m_Instance()->CheckIsActive(KUI_PreparePanel::kName);
            });
            // Nothing is applied yet; the buff comes with the reward callback.
            return;
        }
        // The free first pick: the buff applies without a video, and both preferences are set so
        // that later displays and clicks go through the video.
        VideoSucceed();
        PlayerPrefs::SetInt(KUI_PreparePanel::kFirstOpenBuffKey, 1);
        PlayerPrefs::SetInt(KUI_PreparePanel::kFirstOpenPanelKey, 1);
        if (panel != nullptr) panel->SaveTutorial();
        return;
    }
    const std::string price = CoinBuy(false);
    // Only a result of 1 counts as too few coins, so an amount equal to the price is enough.
    if (CoinUnit::CompareTwoStringNum(price, PlayerDate::mCoinCount) == 1) {
        ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
        if (!panels->CheckIsActive("KUI_HintPanel"))
            panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
        if (KUI_HintPanel* hint = KUI_HintPanel::Current())
            hint->ShowHint(Pick("金币不足", "Gold shortage"), HintAnimType::eBoxCoinTips);
        return;
    }
    // The panel takes the price when there is one; otherwise the coins are changed directly.
    if (panel != nullptr) {
        panel->ChangeCompositePanelCoins(price, false);
    } else {
        PlayerDate::ChangeCoinCount(price, false, false, true);
    }
    VideoSucceed();
}

// Gives the buff only if video_ accepts the session id.
void PrepareBuffItem::OnVideoReward(const std::string& sessionId) {
    if (video_.Accept(sessionId)) VideoSucceed();
}

// The common end of all three ways. The mark is set before the buff is applied, so a second call
// ends at the check.
void PrepareBuffItem::VideoSucceed() {
    if (mIsSelect) {
        Log::Info("PrepareBuffItem: the buff of card " + std::to_string(mId) + " is taken already");
        return;
    }
    mIsSelect = true;
    // A video still pending must not deliver again once the card is taken.
    video_.Drop();
    SetShown(Part("Select"), true);
    SetShown(Part("BG/Btn/Video"), false);
    SetShown(Part("BG/Btn/CoinText"), false);
    SetSprite("BG/Btn", "Prepare_Btn2sp");
    if (Text* label = PartOf<Text>("BG/Btn/Text")) label->SetText(Pick("已选", "Selected"));
    if (Button* button = PartOf<Button>("BG/Btn")) button->SetInteractable(false);
    StartBuff();
    RestartAnim(0.0f);
    if (SDKManager* hub = SDKManager::Instance())
        hub->CustomEvent("ToContinueStart_Buff",
                         "Id:" + std::to_string(mBuffId) + "_" + (mIsVideo ? "True" : "False"));
}

// Applies the buff to the battle's state and answers whether it did. Buffs 0, 1 and 3 refuse while
// their flag is set, so their effect is not added twice; the others only set a flag.
bool PrepareBuffItem::StartBuff() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    KUI_PreparePanel* panel = KUI_PreparePanel::Current();
    switch (mBuffId) {
        case 0:
            if (battle->IsGoballistic) return false;
            PlayerDate::ChangeUIShowSuperStartCount();
            battle->IsGoballistic = true;
            if (panel != nullptr) {
                panel->SuperGameAddGoldCount();
            } else {
                // Without a panel the bonus is half the base gold, fraction cut off: 301 gives
                // 150.
                battle->goldNum += static_cast<int32_t>(static_cast<float>(battle->mBaseGoldCount) * 0.5f);
            }
            break;
        case 1:
            if (battle->mPrepareTower) return false;
            battle->mPrepareTower = true;
            battle->mStartPrepareTower = false;
            break;
        case 2:
            battle->mPrepareAttack = true;
            break;
        case 3:
            if (battle->mPrepareAddGold) return false;
            battle->mPrepareAddGold = true;
            if (panel != nullptr) {
                panel->ChangGoldCount(1000);
            } else {
                battle->goldNum += 1000;
            }
            break;
        case 4:
            battle->mPrepareSpeed = true;
            break;
        case 5:
            battle->mPrepareHp = true;
            break;
        default:
            Log::Warning("PrepareBuffItem: buff " + std::to_string(mBuffId) +
                         " does not exist; nothing applies");
            return false;
    }
    // Stored one higher than the buff id, so buff 0 is kept as 1 and differs from a plain zero. A
    // slot outside the list is not recorded.
    if (mId >= 0 && mId < static_cast<int32_t>(PlayerDate::mTakeBuffs.size()))
        PlayerDate::mTakeBuffs[static_cast<size_t>(mId)] = mBuffId + 1;
    return true;
}

// Passes its own slot as the free one, which turns this card into the video card with the same
// buff and clears its selection.
void PrepareBuffItem::OnClickFreeBtn() {
    OnEnter(mBuffId, mId);
}
