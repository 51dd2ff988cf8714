// The scripted results of the guided battles (levels 1 to 3): always a victory, three keys for the
// chests under a pointer, a claim that pays three times the base coins (six with the video button), and
// then the level counts as won and the player moves on: into the next battle after levels 1 and 2, home
// after level 3.
#include <algorithm>
#include <charconv>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/RapidBlurEffect.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Limits both the chests that can carry the pointer and the guided clicks counted on one results
// screen.
constexpr int32_t kGuidedChests = 3;

// The funnel ids of the scripted results by level: a first chest, the claim, the video claim.
struct LevelGuids {
    // Compared with PlayerDate::mPlayLevel, so a lookup has to happen before EndBack moves the
    // level on.
    int32_t level;
    const char* chest;
    const char* chestFlag;
    // The claim has no flag beside it, because it goes out through SendGuid, while the chest and
    // video ids go through SendGuidOnce with theirs.
    const char* claim;
    const char* video;
    const char* videoFlag;
};

constexpr LevelGuids kGuids[] = {
    {1, "105", "step105", "106", "107", "step107"},
    {2, "205", "step205", "206", "207", "step207"},
    {3, "304", "step304", "305", "306", "step306"},
};

// Answers null for a level outside the table, so each caller tests the result and sends nothing
// then. The pointer refers to the constant table and stays valid.
const LevelGuids* GuidsOfLevel() {
    for (const LevelGuids& g : kGuids)
        if (g.level == PlayerDate::mPlayLevel) return &g;
    return nullptr;
}

// Zero or negative seconds set the scale at once, without a tween. An empty reference is ignored.
void ScaleTo(const Ref<GameObject>& go, float scale, float seconds) {
    if (!go) return;
    if (seconds <= 0.0f) {
        go->GetTransform()->SetLocalScale(Vector3{scale, scale, scale});
        return;
    }
    Tweens::LocalScale(go->GetTransform(), scale, seconds);
}

}  // namespace

// Converts the text amount that UIStringCounter gives for mPlayLevel + 1, so level 2 asks with 3.
// Text that is empty, malformed or above 2147483647 pays 0 and leaves a warning.
int32_t KUI_TutorialPanel::mEndBaseCoinCount() {
    const std::string coins = UIStringCounter::m_Instance()->EndCoin(PlayerDate::mPlayLevel + 1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(coins.data(), coins.data() + coins.size(), value);
    // from_chars stops quietly at the first character that is no digit, so the end pointer is
    // tested too; otherwise "12a" would pass as 12.
    if (error != std::errc() || end != coins.data() + coins.size()) {
        Log::Warning("KUI_TutorialPanel: the end coins '" + coins + "' are not a 32-bit number; 0 paid");
        return 0;
    }
    return value;
}

// Takes the battle time in seconds, closes the earlier steps, records the game in PlayerDate and
// sets up chests, keys and claim guards for a new results screen.
void KUI_TutorialPanel::Step5(float time) {
    Time::SetTimeScale(1.0f);
    for (const Ref<GameObject>* step : {&mStep1, &mStep2, &mStep3, &mStep4, &mStep6_1, &mStep6_2, &mStep7})
        Show(*step, false);
    ExitStep4();
    Show(mStepMaskBg, false);
    SetSprite(Win, LocalizationManager::m_Instance()->IsChinese() ? "shenglisp" : "shengli_victorysp");
    Show(mStep5, true);
    // The fraction is cut off, not rounded: 83.9 seconds are shown and recorded as 83.
    mGameTime = static_cast<int32_t>(time);
    SetText(mStep5BoxHarm, std::to_string(ModeLogicManager::m_Instance()->harmEnd));
    SetText(mStep5BoxTime, Global::FormatIntToStringDate(mGameTime));
    // The claim button starts at scale zero and grows only when ClickBoxItem spends the last key.
    ScaleTo(Btn_Succeed_Normal, 0.0f, 0.0f);
    PlayerDate::EventValue_EndGame(mGameTime);
    PlayerDate::ChangePlayGameCount(true);
    PlayerDate::ChangePlayGameTotalTime(mGameTime);
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->CustomEvent("Enter_EndPanel", "");
        sdk->GAevent("Enter_EndPanel");
    }
    Show(mSucceedBox, true);
    if (Animator* anim = mStep5BoxAnim ? mStep5BoxAnim->GetComponent<Animator>() : nullptr)
        anim->Play("KUI_EndPanelAnim_SucceedBox", 0, 0.0f);
    // Has to be zero before CheckEndBoxTutorial runs below, as that places no pointer once the
    // count has reached three.
    mCurClickTutorialCount = 0;
    GameManager::m_Instance()->InfoBoxList(EndBoxType::None);
    // Refilled before the icons are drawn, since UpdateEndBoxKeyShow reads this count.
    mCurKeyCount = mMaxKeyCount;
    UpdateEndBoxKeyShow();
    // The chests enter before the pointer is placed, because the placing reads their isClick.
    for (const Ref<EndBoxItem>& item : mEndBoxItemList)
        if (item) item->OnEnter();
    CheckEndBoxTutorial();
    // Each chest's index joins the wiggle draw; ClickBoxItem takes it out again when the chest is
    // opened.
    for (size_t i = 0; i < mEndBoxItemList.size(); ++i)
        mEndBoxItemaAnimIdList.push_back(static_cast<int32_t>(i));
    WiggleChest();
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    if (KUI_MainInterfaceBtn* bar =
            ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        bar->IsShowTopHideBottom();
    ABUIManagerDepend::m_Instance()->PushUp("KUI_MainInterfaceBtn");
    Show(mDoublePanel, false);
    Show(mStep5GetEff, false);
    Show(mStep5ClickBg, true);
    Fade(mStep5ClickBg, 0.0f, 1.0f, 0.3f);
    // Both guards open again for this screen: isGetAward lets one claim pay, isEnd lets EndBack
    // run once.
    isEnd = false;
    isGetAward = false;
    Log::Info("tutorial: scripted results of level " + std::to_string(PlayerDate::mPlayLevel) + " after " +
              std::to_string(mGameTime) + " s");
}

// Icon k shows a key while more than k keys are left: with 2 keys, icons 0 and 1 are filled and
// icon 2 is empty.
void KUI_TutorialPanel::UpdateEndBoxKeyShow() {
    const Ref<GameObject>* keys[] = {&Img_KeyItem0, &Img_KeyItem1, &Img_KeyItem2};
    for (int32_t k = 0; k < 3; ++k)
        SetSprite(*keys[k], mCurKeyCount > k ? "end_boxkeysp" : "end_unboxkeysp");
}

// Touches only the chests that CheckEndBoxTutorial can point at, and copes with a list shorter
// than three.
void KUI_TutorialPanel::HideChestTips() {
    for (size_t i = 0; i < mEndBoxItemList.size() && i < static_cast<size_t>(kGuidedChests); ++i)
        if (mEndBoxItemList[i]) mEndBoxItemList[i]->ShowTutorialTips(false);
}

// Places the pointer and arms isEndBoxTutorial for one click. ClickBoxItem disarms it, so another
// call is needed before a further click counts as guided. Nothing happens once this screen's count
// or the player's total has reached its limit.
void KUI_TutorialPanel::CheckEndBoxTutorial() {
    if (mCurClickTutorialCount >= kGuidedChests ||
        PlayerDate::mCurEndBoxTutorialCount >= PlayerDate::mMaxEndBoxTutorialCount)
        return;
    isEndBoxTutorial = true;
    // The pointer goes to the first of the first three chests still closed; the others lose theirs.
    bool placed = false;
    for (size_t i = 0; i < mEndBoxItemList.size() && i < static_cast<size_t>(kGuidedChests); ++i) {
        EndBoxItem* item = mEndBoxItemList[i].Get();
        if (item == nullptr) continue;
        // The third chest takes the pointer even when it is open, if neither chest before it did.
        // With chest 0 open and chest 1 closed, chest 1 gets it and chest 2 does not.
        const bool here = !placed && (!item->isClick || i + 1 == static_cast<size_t>(kGuidedChests));
        item->ShowTutorialTips(here);
        placed = placed || here;
    }
}

// Spends a key on chest mId and answers whether there was one. On false neither the keys nor the
// guided count have changed.
bool KUI_TutorialPanel::ClickBoxItem(int32_t mId) {
    // The count grows only on guided clicks, so several clicks can find it at zero. The test also
    // stands before the key check, so a click without keys gets here as well.
    if (mCurClickTutorialCount == 0) {
        if (const LevelGuids* guids = GuidsOfLevel())
            TutorialManager::SendGuidOnce(guids->chest, guids->chestFlag);
    }
    if (mCurKeyCount <= 0) return false;
    --mCurKeyCount;
    UpdateEndBoxKeyShow();
    // With the last key gone, the claim button grows to full size and its effect appears.
    if (mCurKeyCount <= 0) {
        if (Btn_Succeed_Normal) Tweens::LocalScale(Btn_Succeed_Normal->GetTransform(), 1.0f, 0.2f);
        Show(mStep5GetEff, true);
    }
    // Disarmed after one count, so further clicks do not use up the player's guided total until a
    // pointer is placed again.
    if (isEndBoxTutorial) {
        ++mCurClickTutorialCount;
        PlayerDate::ChangeEndBoxTutorialCount();
        isEndBoxTutorial = false;
        HideChestTips();
    }
    // An opened chest leaves the wiggle draw; an id that is not in the list is ignored.
    if (auto it = std::find(mEndBoxItemaAnimIdList.begin(), mEndBoxItemaAnimIdList.end(), mId);
        it != mEndBoxItemaAnimIdList.end())
        mEndBoxItemaAnimIdList.erase(it);
    return true;
}

// Draws a position in the list of closed chests, not a chest id: with chest 1 opened the list
// starts 0, 2, so position 1 means chest 2.
void KUI_TutorialPanel::WiggleChest() {
    mPlayAnimId = Random::Range(0, static_cast<int32_t>(mEndBoxItemaAnimIdList.size()));
    // The position drawn from an empty list must not be used as an index.
    if (mEndBoxItemaAnimIdList.empty()) return;
    const int32_t id = mEndBoxItemaAnimIdList[static_cast<size_t>(mPlayAnimId)];
    if (id < 0 || static_cast<size_t>(id) >= mEndBoxItemList.size()) return;
    EndBoxItem* item = mEndBoxItemList[static_cast<size_t>(id)].Get();
    if (item != nullptr && !item->isClick) item->PlayBoxAnim(1);
}

// Opens the claim with its tripled amount but pays nothing and leaves isGetAward alone; the two
// claim buttons do the paying.
void KUI_TutorialPanel::OnClickSucceedNormalBtn() {
    if (isGetAward) return;
    PlayBtnSound();
    Show(mDoublePanel, true);
    Show(mStep5GetEff, false);
    Show(mStep5DoubleClickBg, true);
    // Made transparent at once, so the backdrop stays unseen for the 0.1 seconds before its fade
    // starts.
    Fade(mStep5DoubleClickBg, 0.0f, 0.0f, 0.0f);
    After(0.1f, [](KUI_TutorialPanel& panel) { panel.Fade(panel.mStep5DoubleClickBg, 0.0f, 1.0f, 0.3f); });
    // Has to use the same factor as OnClickNormalBtn pays: a base of 200 is shown as 600.
    SetText(Txt_Step5DoubleCoin,
            CoinUnit::UnitConversion(CoinUnit::GetStringMultiply(std::to_string(mEndBaseCoinCount()), "3"),
                                     true));
    if (const LevelGuids* guids = GuidsOfLevel()) TutorialManager::SendGuid(guids->claim);
}

// Pays the claim once and schedules the way out. The guard is set before anything else, so a
// second click during the 1.2 seconds does nothing.
void KUI_TutorialPanel::OnClickNormalBtn() {
    if (isGetAward) return;
    isGetAward = true;
    PlayBtnSound();
    After(1.2f, [](KUI_TutorialPanel& panel) { panel.EndBack(); });
    // Holds the base amount, not the tripled one, because OnClickVideoBtn multiplies it again for
    // its own share.
    mEndAwardCoin = std::to_string(mEndBaseCoinCount());
    const Vector3 from = Pos_Coin ? Pos_Coin->GetTransform()->Position() : Vector3::Zero();
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->PlayCoinFly(mEndAwardCoin, from, false);
    PlayerDate::ChangeCoinCount(CoinUnit::GetStringMultiply(mEndAwardCoin, "3"), true, false, true);
    // The callback keeps its own copy of the reference and hides the backdrop after the fade, so
    // it needs nothing from the panel.
    Fade(mStep5DoubleClickBg, 1.0f, 0.0f, 0.3f, [bg = mStep5DoubleClickBg] { Show(bg, false); });
}

void KUI_TutorialPanel::OnClickVideoBtn() {
    // The guided screens pay the video's reward without showing an advertisement.
    if (const LevelGuids* guids = GuidsOfLevel())
        TutorialManager::SendGuidOnce(guids->video, guids->videoFlag);
    // Tested here as well, because OnClickNormalBtn returns silently on a claimed award and the
    // second payment below would still be made.
    if (isGetAward) return;
    OnClickNormalBtn();
    // The second triple share: with a base of 200 the normal claim pays 600 and this adds 600, six
    // times the base in all.
    PlayerDate::ChangeCoinCount(CoinUnit::GetStringMultiply(mEndAwardCoin, "3"), true, false, true);
}

// Leaves the battle. The level is changed first, so the scene lookup and the branch at the end
// both work with the new level.
void KUI_TutorialPanel::EndBack() {
    if (isEnd) return;
    isEnd = true;
    // The guided battle counts as won whatever its outcome.
    PlayerDate::ChangePlayLevel(true);
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    scenes->ChangeHallScene(scenes->GetSceneId(PlayerDate::mPlayLevel));
    StartCreateOre::m_Instance()->ClearCreateOre();
    EnemyAttacked::m_Instance()->ClearCallMethond();
    if (Animator* anim = mStep5BoxAnim ? mStep5BoxAnim->GetComponent<Animator>() : nullptr)
        anim->Play("Exit", 0, 0.0f);
    ModeLogicManager::m_Instance()->ExitGame();
    // Opens the home panel, so it has to run before that panel is looked up below.
    ExitStep5();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    // By now the level is counted and the battle closed; only the move onward is left out.
    if (home == nullptr) {
        Log::Warning("KUI_TutorialPanel: no home panel to go on from the scripted results");
        return;
    }
    // Tests the level already moved on: after level 2 it is 3 and the next battle starts, after
    // level 3 it is 4 and the home panel shows.
    if (PlayerDate::mPlayLevel <= 3) {
        home->OnClickStartBtn();
    } else {
        home->HomePanel(true);
    }
}

// Closes the results, brings up the home panel and ends in Step6, whichever branch the preference
// takes.
void KUI_TutorialPanel::ExitStep5() {
    if (PlayerPrefs::GetInt("ExitStep6", 0) == 1) {
        OnExitStep6_1();
    } else {
        TutorialManager::m_Instance()->ChangeTutorialStep(6);
    }
    Show(mStep5, false);
    // Leaves the mask black at the lowest visible 8-bit alpha, so it can hardly be seen.
    if (Image* image = mBg_Mask ? mBg_Mask->GetComponent<Image>() : nullptr)
        image->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f / 255.0f});
    // The camera blur stays behind the home board when the board is unfolded.
    if (RapidBlurEffect* blur = RapidBlurEffect::Instance()) {
        const UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
        const bool boardShown = board != nullptr && board->CompositeIsShow();
        blur->SetEnabled(boardShown);
        if (boardShown) blur->RenderChange();
    }
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    // The callback looks the home panel up when it runs instead of holding a pointer from now.
    panels->OpenUI("KUI_CompoundPanel", false,
                   [] {
                       if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->PanelAnimEnd();
                       ABUIManagerDepend::m_Instance()->SetScale("KUI_CompoundPanel", 1.0f);
                   },
                   1.0f, true, {"true", "true"});
    Step6();
}
