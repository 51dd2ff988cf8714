/*
 * Carries a recruit card from the press to the finished unit. A press that passes the crystal,
 * population and miner checks pays, raises mCreateCount and hands the unit row to
 * GameCreateArmyManager's queue. UpdateMaskAnim arms the countdown and Update runs it down, then
 * reports to the queue. Completion and cancelling both end in UpdateCreateInfoShow, which lowers
 * the count and clears the mask once it reaches zero. The art is derived afresh from the card's
 * state by CardArt, so state must be changed before UpdateIconShow is called.
 */
#include "battle/interface/GameCreateArmyItem.h"

#include <charconv>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "board/NewCompositeManager.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/EventTriggerListener.h"
#include "framework/Extension.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kAtlas = "multi/normalaltas";

// Sounds are played at the camera's position, or at the origin while there is no camera.
Vector3 MainCameraPos() {
    const CameraAnimatior* camera = CameraAnimatior::Instance();
    return camera != nullptr && camera->MainCameraObj ? camera->MainCameraObj->GetTransform()->Position()
                                                      : Vector3::Zero();
}

void PlayClick() {
    GameModeManager* sounds = GameModeManager::m_Instance();
    if (sounds->IsPlayOnclick()) sounds->PlayAudio("onclick", MainCameraPos(), false, false, 0.3f);
}

void SetSprite(Image* image, const std::string& name) {
    if (image == nullptr) return;
    std::shared_ptr<Sprite> picture = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, name);
    if (!picture) {
        // Shared by all cards, so a missing name is warned about once and not at each refresh of
        // the art. The image keeps its previous picture.
        static std::vector<std::string> logged;
        if (std::find(logged.begin(), logged.end(), name) == logged.end()) {
            logged.push_back(name);
            Log::Warning("GameCreateArmyItem: no sprite '" + name + "' in " + kAtlas + "; left as it was");
        }
        return;
    }
    image->SetSprite(std::move(picture));
}

// The suffix is added back so that ShownArt's names can be compared directly with those of
// CardArt, which end in it. No image or no sprite gives an empty name.
std::string ShownSprite(const Image* image) {
    return image != nullptr && image->GetSprite() ? image->GetSprite()->Name() + "sp" : "";
}

}  // namespace

GameCreateArmyItem::Art GameCreateArmyItem::CardArt(int32_t uiId, int32_t skin, bool clickable,
                                                    bool atHeroCap, bool goldEnough, bool limitShown) {
    const bool usable = clickable && !atHeroCap && goldEnough;
    if (uiId == 0) {
        // The miner card has no skins. Its icon ignores clickable and locks at the hero cap, for
        // lack of crystals or while the limit marker shows; a clickable card with that marker gets
        // army0_0_Locksp on GameCreateArmyBG4sp.
        const std::string icon = !atHeroCap && goldEnough && !limitShown ? "army0_0sp" : "army0_0_Locksp";
        if (!clickable) return {icon, "GameCreateArmyBGLocksp"};
        return {icon, usable && !limitShown ? "GameCreateArmyBG0sp" : "GameCreateArmyBG4sp"};
    }
    // Type 2 with skin 1 gives army2_1: army2_1sp when usable, army2_1_Locksp when clickable but
    // not affordable or at the hero cap.
    const std::string army = "army" + std::to_string(uiId) + "_" + std::to_string(skin);
    if (!clickable) {
        // A card not yet unlocked shows its chosen skin only for type 1. The others use one fixed
        // picture per type, for example gamecreateun3lv1sp for type 3.
        const std::string icon =
            uiId == 1 ? army + "_Locksp" : "gamecreateun" + std::to_string(uiId) + "lv1sp";
        return {icon, "GameCreateArmyBGLocksp"};
    }
    if (!usable) return {army + "_Locksp", "GameCreateArmyBG4sp"};
    return {army + "sp", "GameCreateArmyBG" + std::to_string(SkinManager::GetBgIndex(skin)) + "sp"};
}

GameCreateArmyItem::GameCreateArmyItem(int32_t itemId, int32_t uiId, GameObject* obj)
    : mId(itemId), mUIId(uiId), mObj(obj) {
    mBuffScale = 1.0f;
    const PanelWidgets card("KUI_GamePanel card " + std::to_string(uiId), obj);
    const auto child = [&card](const char* path) { return Ref<GameObject>(card.Child(path)); };
    mIcon = Ref<Image>(card.Get<Image>("Icon"));
    mCountBg = child("CountBg");
    Img_Mask = Ref<Image>(card.Get<Image>("Img_Mask"));
    Txt_Price = Ref<Text>(card.Get<Text>("Txt_Price"));
    Txt_Count = Ref<Text>(card.Get<Text>("CountBg/Txt_Count"));
    Txt_Level = Ref<Text>(card.Get<Text>("Txt_Level"));
    Btn_Cancel = child("Btn_Cancel");
    mTipsNew = child("TipsNew");
    mName = child("Txt_Name");
    mLevelBg = child("LevelBg");
    mGoldBg = child("GoldBg");
    TutorialTips = child("TutorialTips");
    mEffBuff = child("eff_jiantou");
    EffUpgrade = child("eff_shengji");
    Limit = child("Limit");
    if (obj != nullptr) {
        mBg = Ref<Image>(obj->GetComponent<Image>());
        mAnim = Ref<Animator>(obj->GetComponent<Animator>());
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Written to the shared battle object by each card built; the values are constants, so the
    // number of cards makes no difference.
    battle->kuangBingNum = 5;
    battle->kuang_bingNum = 6;
    if (obj != nullptr) {
        // Recruiting happens on the press, not the release, and a held card goes through the same
        // handler, so each repeat is checked and paid like a single press. The handlers capture
        // this, so the card must stay at its address for as long as they can fire.
        if (EventTriggerListener* listener = EventTriggerListener::Get(obj))
            listener->onDown = [this](GameObject*) { OnClickCreateBtn(); };
        Extension::AttchKUILongPress(obj, kLongPressSeconds, [this](GameObject*) { OnClickCreateBtn(); });
    }
    if (Btn_Cancel)
        InputArea::AttachKUIOnClick(Btn_Cancel.Get(), [this](GameObject*) { OnClickCancelBtn(); });
    // Without a row the card stays bound to its widgets, but presses and cancels return early and
    // the crystal check fails. Code that uses mArmyInfo must therefore test it first.
    mArmyInfo = ArmyManager::m_Instance()->GetArmyInfo(itemId);
    if (!mArmyInfo) {
        Log::Warning("GameCreateArmyItem: no unit row " + std::to_string(itemId) + " for card " +
                     std::to_string(uiId) + "; the card recruits nothing");
        return;
    }
    mArmyInfo->UIIndex = uiId;
    if (Txt_Price) Txt_Price->SetText(std::to_string(mArmyInfo->Price));
}

void GameCreateArmyItem::Show(const Ref<GameObject>& go, bool show) const {
    if (go) go->SetActive(show);
}

bool GameCreateArmyItem::Shown(const Ref<GameObject>& go) const {
    return go && go->ActiveSelf();
}

bool GameCreateArmyItem::IsLimitShown() const {
    return Shown(Limit);
}

void GameCreateArmyItem::SetMaskFill(float fill) {
    if (Img_Mask) Img_Mask->SetFillAmount(fill);
}

void GameCreateArmyItem::StartGame(bool isUpdateLock, const std::array<int32_t, 4>& skins) {
    mCreateCount = 0;
    isMaskAnim = false;
    Show(Btn_Cancel, false);
    Show(EffUpgrade, false);
    if (Img_Mask) Img_Mask->GetGameObject()->SetActive(false);
    if (mAnim) mAnim->SetEnabled(false);
    // Must precede UpdateIconShow below, which reads the chosen skin from this list.
    mCurArmyList = skins;
    if (IsMinerCard()) Show(Limit, false);
    ResetBuff();
    // Card 0 is unlocked from a count of 0 on; a count of 2 unlocks cards 0, 1 and 2.
    const bool unlocked = PlayerDate::GetCurArmyCount() >= mUIId;
    const auto slot = static_cast<size_t>(mUIId);
    // Without isUpdateLock, as after a revive, isClick keeps its earlier value and the upgrade
    // effect isn't played.
    if (isUpdateLock) {
        isClick = unlocked;
        const std::vector<int32_t>& raised = NewCompositeManager::m_Instance()->isCompositeAry;
        if (slot < raised.size() && raised[slot] == 1) {
            // The delayed call holds the effect object and not the card, and checks that it still
            // exists when the second is over.
            const Ref<GameObject> effect = EffUpgrade;
            if (CoroutineHelper* delays = CoroutineHelper::Instance())
                delays->DelayRunByTime(1.0f, [effect] {
                    if (!effect) return;
                    effect->SetActive(true);
                    GameModeManager::m_Instance()->PlayAudio("soure_bingzhongshengji", MainCameraPos(), false,
                                                             false, 1.0f);
                });
        }
    }
    // The marker needs an unlocked card whose entry is still 0. OnClickCreateBtn reports the first
    // accepted press through ChangeGameItemNewTipsState.
    Show(mTipsNew, isUpdateLock && unlocked && PlayerDate::mGameCreateItemNewTipsList[slot] == 0);
    if (isClick && mArmyInfo) {
        if (Txt_Price) Txt_Price->SetText(std::to_string(mArmyInfo->Price));
        if (Txt_Level)
            Txt_Level->SetText(std::to_string(NewCompositeManager::m_Instance()->itemMaxLevelAry[slot]));
    } else {
        if (Txt_Price) Txt_Price->SetText("");
        if (Txt_Level) Txt_Level->SetText("");
    }
    for (const Ref<GameObject>* badge : {&mName, &mLevelBg, &mGoldBg})
        Show(*badge, isClick);
    // Comes after isClick, the skins and the limit marker are settled, since the art depends on
    // all three.
    UpdateIconShow();
    ShowTutorialTips(false);
}

void GameCreateArmyItem::Update(float SecTime) {
    if (!isMaskAnim) return;
    // The buff speeds up the countdown rather than shortening its start value: at scale 2 a tick
    // of 0.1 s takes off 0.2 s, so a change of buff also acts on a unit already in training.
    mMaskTimer -= mBuffScale * SecTime;
    // The test for a zero maximum avoids dividing by zero; the mask is then simply empty.
    SetMaskFill(mMaxMaskTimer > 0.0f ? std::max(0.0f, mMaskTimer) / mMaxMaskTimer : 0.0f);
    if (mMaskTimer > 0.0f) return;
    // Cleared before the queue is told, so that a countdown started on this card during the calls
    // below isn't switched off here.
    isMaskAnim = false;
    GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
    queue->SucceedRemoveArmy(mId);
    queue->SucceedCreateArmy();
    UpdateCreateInfoShow();
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateItemTipsWarnAnim();
}

int32_t GameCreateArmyItem::ShownPrice() const {
    // The row's price is the fallback: from_chars leaves the value untouched when the text doesn't
    // start with a number or the number doesn't fit. An empty text thus gives the row's price, and
    // "50" gives 50.
    int32_t price = mArmyInfo ? mArmyInfo->Price : 0;
    if (Txt_Price) {
        const std::string& text = Txt_Price->GetText();
        std::from_chars(text.data(), text.data() + text.size(), price);
    }
    return price;
}

void GameCreateArmyItem::OnClickCreateBtn() {
    if (!isClick || !mArmyInfo) return;
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    // The refusals come before anything is paid or counted, so a refused press leaves crystals and
    // queue as they were. Lack of crystals is reported first when both limits apply.
    if (!isGameGoldCount()) {
        if (hud != nullptr) hud->ShowEffMaxGold();
        return;
    }
    if (isMaxHeroCount()) {
        if (hud != nullptr) hud->ShowEffMaxHero();
        return;
    }
    if (Shown(mTipsNew)) {
        PlayerDate::ChangeGameItemNewTipsState(mUIId);
        Show(mTipsNew, false);
    }
    PlayClick();
    GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
    if (IsMinerCard()) {
        // Two separate limits: GetMillCountMax refuses in any case, while the quota of
        // mCreateMillCount applies only when miners aren't free. With a quota of 5, a count of 4
        // passes and becomes 5, and the next press is refused.
        bool refused = queue->GetMillCountMax();
        if (!queue->isFreeCreateMill && !refused) {
            refused = queue->mCreateMillCount >= queue->mMaxCreateMillCount();
            if (!refused) ++queue->mCreateMillCount;
        }
        if (refused) {
            ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
            // The panel is opened only if it isn't active, and Current is asked again because
            // opening may not have produced one.
            if (!panels->CheckIsActive("KUI_HintPanel"))
                panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
            if (KUI_HintPanel* hint = KUI_HintPanel::Current())
                hint->ShowHint(LocalizationManager::m_Instance()->IsChinese()
                                   ? "  招募矿兵已达上限"
                                   : "Miner recruitment limit reached",
                               HintAnimType::eGameCreat);
            // The marker goes on before the refresh, because CardArt reads it to pick the locked
            // miner art.
            Show(Limit, true);
            UpdateIconShow();
            return;
        }
    }
    if (Img_Mask) Img_Mask->GetGameObject()->SetActive(true);
    SetMaskFill(1.0f);
    // Counts this card's units alone; UpdateCreateInfoShow takes one off for each unit finished or
    // cancelled.
    ++mCreateCount;
    Show(Btn_Cancel, true);
    ModeLogicManager::m_Instance()->AddGold(-ShownPrice(), true);
    queue->AddArmy(mArmyInfo);
    if (hud != nullptr) hud->UpdateTxt_HeroCount();
    if (mAnim) {
        mAnim->SetEnabled(true);
        // Restarts the current state from its beginning, so quick repeated presses each replay the
        // animation. StartGame switches the animator off, hence the enabling first.
        const std::string current = mAnim->GetCurrentAnimatorStateInfo(0).name;
        if (!current.empty()) mAnim->Play(current, 0, 0.0f);
    }
    // The press may have used up the miner quota or the population, so the miner card's marker and
    // art are refreshed.
    if (IsMinerCard()) UpdateTipsWarn();
    TaskManager::m_Instance()->mGameCreateArmyCount += mArmyInfo->CreatHaveCount;
    Punch();
    if (SDKManager* sdk = SDKManager::Instance()) sdk->CustomEvent("ClickCardCreate", "");
    if (hud != nullptr) hud->HideArmyCountByItem(this);
}

void GameCreateArmyItem::Punch() {
    if (!mObj) return;
    Transform* t = mObj->GetTransform();
    // The scale is set outright, so repeated presses don't add up. The card grows from 0.7 to 1.15
    // in 0.03 s and settles at 1 in another 0.02 s, well within the 0.3 s repeat of a held card.
    t->SetLocalScale(Vector3::One() * 0.7f);
    const Ref<GameObject> card = mObj;
    Tweens::LocalScale(t, 1.15f, 0.03f).SetEase(Ease::OutSine).OnComplete([card] {
        if (card) Tweens::LocalScale(card->GetTransform(), 1.0f, 0.02f);
    });
}

void GameCreateArmyItem::OnClickCancelBtn() {
    // A card without queued units has nothing to take back (its cancel button is hidden then).
    if (mCreateCount <= 0 || !mArmyInfo) return;
    PlayClick();
    ModeLogicManager::m_Instance()->AddGold(mArmyInfo->Price, false);
    GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
    // The unit has to leave the queue before UpdateCreateInfoShow, which may tell the queue to go
    // on to its next unit.
    queue->CancelRemoveArmy(mId);
    UpdateCreateInfoShow();
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        hud->UpdateTxt_HeroCount();
        hud->UpdateItemTipsWarnAnim();
    }
    // Gives back the quota place taken by the press. Free miners took none, so nothing is returned
    // for them.
    if (IsMinerCard() && !queue->isFreeCreateMill) --queue->mCreateMillCount;
    // Mirrors the addition in OnClickCreateBtn, so a cancelled unit doesn't count towards the task
    // total.
    TaskManager::m_Instance()->mGameCreateArmyCount -= mArmyInfo->CreatHaveCount;
}

void GameCreateArmyItem::UpdateMaskAnim() {
    isMaskAnim = true;
    // Starts from the full time, whatever an earlier countdown left. With a maximum of 0 the timer
    // is already spent, and the next Update completes the unit.
    mMaskTimer = mMaxMaskTimer;
    if (Img_Mask) Img_Mask->GetGameObject()->SetActive(true);
    SetMaskFill(1.0f);
}

void GameCreateArmyItem::UpdateCreateInfoShow() {
    if (!isClick) return;
    --mCreateCount;
    // Going from 1 to 0 hides the mask and the cancel button; going from 3 to 2 keeps both and
    // fills the mask again for the units left.
    if (mCreateCount <= 0) {
        mCreateCount = 0;
        isMaskAnim = false;
        if (Img_Mask) Img_Mask->GetGameObject()->SetActive(false);
        Show(Btn_Cancel, false);
        GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
        // Only the card whose type the queue is working on may release it. A card emptied while
        // another type is in training leaves that training alone.
        if (mId == queue->mCurCreateId) {
            queue->isCreate = false;
            queue->UpdateCurCreate();
        }
    } else {
        SetMaskFill(1.0f);
    }
    UpdateIconShow();
}

void GameCreateArmyItem::UpdateCurCountShow() {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    bool show = false;
    if (mode != nullptr && isClick) {
        // The field is asked by card index, the queue by unit id; 3 on the field and 2 queued show
        // 5. At zero the badge is hidden and its old text stays.
        mHaveCount = mode->GetArmyCountById(mUIId) + GameCreateArmyManager::m_Instance()->GetArmyCount(mId);
        show = mHaveCount > 0;
        if (show && Txt_Count) Txt_Count->SetText(std::to_string(mHaveCount));
    }
    Show(mCountBg, show);
}

void GameCreateArmyItem::UpdateTipsWarn() {
    if (!isClick) return;
    if (!IsMinerCard()) {
        if (!isMaxHeroCount()) UpdateIconShow();
        return;
    }
    const GameCreateArmyManager* queue = GameCreateArmyManager::m_Instance();
    const bool millMax = queue->GetMillCountMax();
    // The marker comes off only when the miner maximum, the hero cap and the quota all leave room,
    // free miners being exempt from the quota. Otherwise it is switched on for the miner maximum
    // alone, and the other two limits leave it as it stands.
    if (!millMax && !isMaxHeroCount() &&
        (queue->mCreateMillCount < queue->mMaxCreateMillCount() || queue->isFreeCreateMill)) {
        Show(Limit, false);
        UpdateIconShow();
        return;
    }
    if (millMax) Show(Limit, true);
    UpdateIconShow();
}

void GameCreateArmyItem::UpdateIconShow() {
    // The skin list has no entry for the miner card, so type 1 reads index 0 and type 3 index 2,
    // and card 0 uses skin 0.
    const int32_t skin = mUIId > 0 ? mCurArmyList[static_cast<size_t>(mUIId - 1)] : 0;
    const Art art = CardArt(mUIId, skin, isClick, isMaxHeroCount(), isGameGoldCount(), IsLimitShown());
    SetSprite(mIcon.Get(), art.icon);
    SetSprite(mBg.Get(), art.bg);
}

GameCreateArmyItem::Art GameCreateArmyItem::ShownArt() const {
    return {ShownSprite(mIcon.Get()), ShownSprite(mBg.Get())};
}

void GameCreateArmyItem::StartBuff() {
    if (!isClick) return;
    Show(mEffBuff, true);
    mBuffScale = 2.0f;
}

void GameCreateArmyItem::ResetBuff() {
    // The buff belongs to the battle and not to the card, so resetting a card while it runs
    // applies it again instead of ending it.
    if (ModeLogicManager::m_Instance()->isBuff) {
        StartBuff();
        return;
    }
    Show(mEffBuff, false);
    mBuffScale = 1.0f;
}

void GameCreateArmyItem::ShowTutorialTips(bool isShow) {
    Show(TutorialTips, isShow);
}

bool GameCreateArmyItem::GetTutorialTipsShow() const {
    return Shown(TutorialTips);
}

bool GameCreateArmyItem::isGameGoldCount() const {
    // Holding exactly the price is enough. A card without a row can't be afforded.
    return mArmyInfo && ModeLogicManager::m_Instance()->goldNum >= mArmyInfo->Price;
}

bool GameCreateArmyItem::isMaxHeroCount() const {
    if (!mArmyInfo) return false;
    // Adds the population on the field, that in the queue and what this card would bring. With a
    // cap of 20, 18 on the field and 1 queued, a unit of 1 still fits at exactly 20, while a unit
    // of 2 makes 21 and is refused; cards may therefore reach the cap at different moments.
    return ModeLogicManager::m_Instance()->CreateListHaveCount() +
               GameCreateArmyManager::m_Instance()->CreateListHaveCount() + mArmyInfo->CreatHaveCount >
           PlayerDate::mCurGameHeroCount;
}
