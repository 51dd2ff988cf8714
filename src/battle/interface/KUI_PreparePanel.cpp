/*
 * Prepares one battle on the shared ModeLogicManager and shows the result until the player starts
 * it. An opening runs OnEnterUpdate, which clears the last preparation, draws the buffs, settles
 * the guide, deals the cards and then sets the starting crystals. The order matters: CheckTutorial
 * may change mFreeId and needs the draw, and the cards need both. Later gains go through
 * ChangGoldCount, which raises the real total at once and leaves the visible number to be counted
 * up by Run. The static helpers hold the display rules as plain calculations without widgets.
 */
#include "battle/interface/KUI_PreparePanel.h"

#include <cmath>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/PrepareBuffItem.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/RandomArray.h"
#include "home/KUI_CompoundPanel.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

constexpr const char* kTopBar = "Root_Top/Top";
constexpr const char* kCardRow = "Root_Super/BGPanel/Root_Buff/Content";
constexpr const char* kTutorialRow = "Root_Tutorial/Root_Buff/Content";
// The order is that of the EnemyIcons result: entry n is the object that result n shows or hides,
// with the boss last.
constexpr std::array kIconPaths{
    "Root_Super/BGPanel/Restrain/Content/Icon0", "Root_Super/BGPanel/Restrain/Content/Icon1",
    "Root_Super/BGPanel/Restrain/Content/Icon2", "Root_Super/BGPanel/Restrain/Content/Icon3"};

void SetShown(GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

// The row of the level table the player's level plays, or nothing without rows.
const LevelAttack* CurrentRow() {
    const LevelMessage* levels = LevelMessage::m_Instance();
    const std::vector<std::shared_ptr<LevelAttack>>* rows = &levels->mLevelCountList;
    // The manager's own list comes first; the list in the loaded configuration serves only when
    // that one is empty.
    if (rows->empty() && levels->mLevelAttackConfig) rows = &levels->mLevelAttackConfig->LevelCountList;
    // Also keeps the remainder below from dividing by zero.
    if (rows->empty()) return nullptr;
    const auto count = static_cast<int32_t>(rows->size());
    // Levels count from 1 and wrap round the table: with 50 rows, level 51 plays index 0. The
    // second addition of count is there because % keeps a negative sign in C++: level 0 gives -1,
    // then 49.
    const int32_t index = ((PlayerDate::mPlayLevel - 1) % count + count) % count;
    // The table keeps ownership of the row, so the pointer is for immediate use and should not be
    // stored.
    return (*rows)[static_cast<size_t>(index)].get();
}

}  // namespace

KUI_PreparePanel* KUI_PreparePanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_PreparePanel>(kName);
}

int32_t KUI_PreparePanel::RecommendedLevel(float battleLevel) {
    const float scaled = battleLevel * 0.8f;
    const int32_t level = Mathf::RoundToInt(scaled);
    // A battle level of 20 gives 16; 190 gives 152, which is cut to 150. There is no lower limit,
    // so 0 stays 0.
    return level >= kMaxRecommendedLevel ? kMaxRecommendedLevel : level;
}

std::string KUI_PreparePanel::RecommendedText(int32_t level, bool chinese) {
    return std::string(chinese ? "推荐兵种等级LV." : "Recommended  level：LV.") + std::to_string(level);
}

bool KUI_PreparePanel::RecommendedIsRed(int32_t level, int32_t minArmyLevel, int32_t towerLevel) {
    // A level equal to the recommendation is enough. For 16, an army at 16 with a tower at 15 is
    // red, and both at 16 is white.
    return minArmyLevel < level || towerLevel < level;
}

std::array<bool, 4> KUI_PreparePanel::EnemyIcons(int32_t playLevel, std::span<const int32_t> restraintTips) {
    std::array<bool, 4> shown{};
    // Decided before the tips are looked at, so level 30 shows the boss even when its row has no
    // entries.
    if (playLevel % 10 == 0) {
        shown[3] = true;
        return shown;
    }
    // Must come before the loop, which reads entries 0 to 2 without a check of its own.
    if (restraintTips.size() < 3) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Warning("KUI_PreparePanel: the level row has " + std::to_string(restraintTips.size()) +
                         " restraintTips entries, fewer than the 3 enemy icons; none is shown");
        }
        return shown;
    }
    for (size_t i = 0; i < 3; ++i)
        shown[i] = restraintTips[i] == 1;
    return shown;
}

float KUI_PreparePanel::TopBarShift(float scaleRate) {
    if (scaleRate >= 1.0f) return 0.0f;
    // Scale 0.821 gives a factor of 1 and a shift of 46, and 0.9105 gives about 23. The factor is
    // not clamped, so a still narrower screen moves the bar further: 0.642 gives about 92.
    return Mathf::LerpUnclamped(0.0f, 46.0f, (scaleRate - 1.0f) / -0.179f);
}

PrepareBuffItem* KUI_PreparePanel::Card(int32_t slot) const {
    // A slot outside the list gives null, which covers the -1 that mChooseBuffItemId starts with;
    // a card that has since been destroyed gives null too.
    if (slot < 0 || slot >= static_cast<int32_t>(mPrepareBuffItemList.size())) return nullptr;
    return mPrepareBuffItemList[static_cast<size_t>(slot)].Get();
}

void KUI_PreparePanel::Init() {
    const PanelWidgets widgets(kName, Resource());
    if (GameObject* top = widgets.Child(kTopBar)) {
        const float shift = TopBarShift(VerticalScreenGetScaleRate(1080.0f, 1920.0f));
        if (shift != 0.0f) {
            Transform* t = top->GetTransform();
            // The shift is taken off the bar's present position, so running this again on the same
            // object would move it down once more.
            t->SetLocalPosition(t->LocalPosition() - Vector3{0.0f, shift, 0.0f});
        }
    }
    initUI();
    UIBase::Init();
}

void KUI_PreparePanel::initUI() {
    const PanelWidgets widgets(kName, Resource());
    // Has to exist before the first opening: ChangGoldCount and Run both leave the display alone
    // without it.
    mLerp = std::make_unique<clTimerBetweenValue>(animTimer, 0.0f, 0.0f, false);
    Txt_Gold = Ref<Text>(widgets.Get<Text>("Root_Top/Top/Root_Gold/Txt_Gold"));
    Panel_txt_coins = Ref<Text>(widgets.Get<Text>("Root_Top/Top/Root_coins/Txt_coins"));
    // Emptied first, so a repeated call does not list the cards twice and slots keep matching list
    // positions.
    mPrepareBuffItemList.clear();
    if (GameObject* row = widgets.Child(kCardRow)) {
        int32_t slot = 0;
        for (PrepareBuffItem* card : row->GetComponentsInChildren<PrepareBuffItem>(true)) {
            // The slot number is the card's index in the list, which lets Card(slot) find it and
            // lets the draw be dealt by position.
            card->Init(slot++);
            mPrepareBuffItemList.emplace_back(card);
        }
        // Only a warning: OnEnterUpdate deals no further than the shorter of the card list and the
        // draw.
        if (slot != kCardCount)
            Log::Warning("KUI_PreparePanel: " + std::to_string(slot) + " buff cards, " +
                         std::to_string(kCardCount) + " expected");
    }
    widgets.OnClick(
        "Root_Super/BGPanel/Btn_StartGame", [this] { OnClickStartGame(); }, buttons_);
    Root_Tutorial = Ref<CanvasGroup>(widgets.Get<CanvasGroup>("Root_Tutorial"));
    TutorialItem =
        Ref<PrepareBuffItem>(widgets.Get<PrepareBuffItem>("Root_Tutorial/Root_Buff/Content/Item0"));
    // The guide's copy stands in for the first card and therefore gets slot 0 as well.
    if (PrepareBuffItem* copy = TutorialItem.Get()) copy->Init(0);
    Tutorial_StartGame =
        Ref<GameObject>(widgets.Child("Root_Super/BGPanel/Btn_StartGame/Tutorial_StartGame"));
    mTestBtn = Ref<GameObject>(widgets.Child("Test1"));
    if (GameObject* test = mTestBtn.Get()) test->SetActive(PlayerDate::mIsShowInfo);
    widgets.OnClick(
        "Test1", [this] { OnClickTest(); }, buttons_);
    RecommendedLV = Ref<Text>(widgets.Get<Text>("Root_Super/Tishi"));
    for (size_t i = 0; i < kIconPaths.size(); ++i)
        mMonsterCreate[i] = Ref<GameObject>(widgets.Child(kIconPaths[i]));
}

void KUI_PreparePanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    Opening();
}

void KUI_PreparePanel::virtualEnter(const ParamArray& /*paras*/) {
    Opening();
}

void KUI_PreparePanel::OnExit(const ParamArray& paras) {
    // However the panel closes, a video still on its way pays nothing.
    open_ = false;
    for (const Ref<PrepareBuffItem>& card : mPrepareBuffItemList) {
        if (PrepareBuffItem* item = card.Get()) item->DropVideo();
    }
    // The guide's copy is not in the card list, so its video has to be dropped separately.
    if (PrepareBuffItem* copy = TutorialItem.Get()) copy->DropVideo();
    UIBase::OnExit(paras);
}

void KUI_PreparePanel::Opening() {
    open_ = true;
    // Runs after open_ is set, so the cards are dealt to a panel that already counts as open.
    OnEnterUpdate();
    PlayerDate::mTakeBuffs.fill(0);
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->ShowTutorial(false);
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 6) {
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep6();
    }
}

// Serves an opening and the test button alike, so it has to leave nothing of an earlier
// preparation behind in the shared battle state.
void KUI_PreparePanel::OnEnterUpdate() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->mPrepareTower = false;
    battle->mPrepareAttack = false;
    battle->mPrepareHp = false;
    battle->mPrepareSpeed = false;
    battle->IsGoballistic = false;
    battle->isBuff = false;
    battle->mPrepareAddGold = false;
    battle->mCreateSuperCount = 0;
    // If no draw comes back, mRandomBuff keeps its last values, or {0, 1, 2} before the first
    // draw, so the cards still get buffs.
    if (std::optional<std::vector<int32_t>> drawn = RandomArray::Random(mTotalBuffList, kCardCount)) {
        for (size_t i = 0; i < mRandomBuff.size(); ++i)
            mRandomBuff[i] = (*drawn)[i];
    }
    mFreeId = mTotalFreeBuffList.empty() ? 0 : mTotalFreeBuffList[0];
    // Placed between the draw and the dealing: it shows mRandomBuff[0] on the guide's copy and may
    // reset mFreeId, which the cards are given below.
    CheckTutorial();
    ShowRecommendedLV();
    for (size_t i = 0; i < mPrepareBuffItemList.size() && i < mRandomBuff.size(); ++i) {
        if (PrepareBuffItem* card = mPrepareBuffItemList[i].Get()) card->OnEnter(mRandomBuff[i], mFreeId);
    }
    SetShown(Tutorial_StartGame.Get(), false);
    OnEnterGoldCount();
    OnEnterUpdateTipsShow();
}

void KUI_PreparePanel::CheckTutorial() {
    // Read this flag the other way round from its name: it is true once the guide has been
    // completed, and false while it is still to be shown.
    isFirstOpenPreparePanel = PlayerPrefs::GetInt(kFirstOpenPanelKey, 0) == 1;
    CanvasGroup* overlay = Root_Tutorial.Get();
    if (overlay == nullptr) return;
    // A fade still running from an earlier call would pull the same alpha in another direction.
    tutorialFade_.Kill();
    GameObject* root = overlay->GetGameObject();
    if (isFirstOpenPreparePanel) {
        // The overlay is switched off only when it is fully clear. The callback holds a handle to
        // the object and checks it, because the object may be gone by then.
        tutorialFade_ = Tweens::Alpha(overlay, 0.0f, kFadeSeconds)
                            .SetTarget(Ref<Object>(overlay))
                            .OnComplete([ref = Ref<GameObject>(root)] {
                                if (ref) ref->SetActive(false);
                            });
        return;
    }
    root->SetActive(true);
    // Active but clear for the 0.3 s delay, then 0.3 s of fading: the guide is fully visible 0.6 s
    // after the opening.
    overlay->SetAlpha(0.0f);
    tutorialFade_ =
        Tweens::Alpha(overlay, 1.0f, kFadeSeconds).SetDelay(kFadeSeconds).SetTarget(Ref<Object>(overlay));
    mFreeId = 0;
    // The copy carries the buff of the first real card, since SaveTutorial later gives the buff to
    // that card.
    if (PrepareBuffItem* copy = TutorialItem.Get()) copy->OnEnter(mRandomBuff[0], 0);
    const PanelWidgets widgets(kName, Resource());
    GameObject* copyRow = widgets.Child(kTutorialRow);
    GameObject* row = widgets.Child(kCardRow);
    // World positions are used because the two rows have different parents; the copy then lies
    // exactly over the real card.
    if (copyRow != nullptr && row != nullptr)
        copyRow->GetTransform()->SetPosition(row->GetTransform()->Position());
}

void KUI_PreparePanel::SaveTutorial() {
    if (isFirstOpenPreparePanel) return;
    // Stored before CheckTutorial, which reads the key again and, finding 1, fades the guide out
    // instead of in.
    PlayerPrefs::SetInt(kFirstOpenPanelKey, 1);
    CheckTutorial();
    // Slot 0 is the real card under the guide's copy, so it takes the buff the player has just
    // chosen on the copy.
    mChooseBuffItemId = 0;
    VideoSucceed();
    // Points to the start button as the next step; OnEnterUpdate hides it again at the next
    // opening.
    SetShown(Tutorial_StartGame.Get(), true);
    AnalyzeManager::m_Instance()->User_Guid("201");
}

void KUI_PreparePanel::VideoSucceed() {
    if (PrepareBuffItem* card = Card(mChooseBuffItemId)) card->VideoSucceed();
}

void KUI_PreparePanel::ShowRecommendedLV() {
    Text* text = RecommendedLV.Get();
    if (text == nullptr) return;
    // Without a BattleConfig the battle level counts as 0, which makes the recommendation 0 as
    // well.
    const float battleLevel =
        BattleConfig::Instance() != nullptr ? BattleConfig::Instance()->GetLevel() : 0.0f;
    const int32_t level = RecommendedLevel(battleLevel);
    text->SetText(RecommendedText(level, LocalizationManager::m_Instance()->IsChinese()));
    const bool red = RecommendedIsRed(level, NewCompositeManager::m_Instance()->GetMinLevel(),
                                      PlayerDate::playjianTaLevel);
    text->SetColor(red ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void KUI_PreparePanel::OnEnterGoldCount() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The total, the running count and the visible text are reset together, because ChangGoldCount
    // adds to the first and starts its count from the last.
    battle->goldNum = 0;
    countingUp_ = false;
    if (Text* gold = Txt_Gold.Get()) gold->SetText("0");
    if (Text* coins = Panel_txt_coins.Get())
        coins->SetText(CoinUnit::UnitConversion(PlayerDate::mCoinCount, true));
    const LevelMessage* levels = LevelMessage::m_Instance();
    battle->mBaseGoldCount = levels->GetCurArmyBaseGoldCount();
    battle->mBaseMonsterCount = levels->GetCurMonsterBaseGoldCount();
    ChangGoldCount(battle->mBaseGoldCount);
}

void KUI_PreparePanel::ChangGoldCount(int32_t count) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->goldNum += count;
    const Text* gold = Txt_Gold.Get();
    // The start of the count is read from the text, so a gain in mid-count goes on from the
    // visible number. With a total of 200 and 120 on display, a gain of 100 counts from 120 to
    // 300. A text that is no number counts as 0.
    const int32_t shown = gold != nullptr ? ParseInt(gold->GetText()).value_or(0) : 0;
    if (shown == battle->goldNum || !mLerp) return;
    mLerp->resetFloat(static_cast<float>(shown), static_cast<float>(battle->goldNum));
    countingUp_ = true;
}

void KUI_PreparePanel::SuperGameAddGoldCount() {
    const int32_t base = ModeLogicManager::m_Instance()->mBaseGoldCount;
    // Half of the level's base, not of the present total, so gains made before do not enlarge it.
    // A base of 125 gives 62.5, cut to 62.
    ChangGoldCount(static_cast<int32_t>(static_cast<float>(base) * 0.5f));
}

void KUI_PreparePanel::ChangeCompositePanelCoins(const std::string& amount, bool isAdd) {
    PlayerDate::ChangeCoinCount(amount, isAdd, false, true);
    if (Text* coins = Panel_txt_coins.Get())
        coins->SetText(CoinUnit::UnitConversion(PlayerDate::mCoinCount, true));
}

void KUI_PreparePanel::Run(float SecTime) {
    if (!countingUp_ || !mLerp) return;
    const float value = mLerp->fRun(SecTime);
    if (Text* gold = Txt_Gold.Get()) gold->SetText(std::to_string(static_cast<int32_t>(value)));
    // Checked after the text is written, so the last value of the count is shown before the
    // updates stop.
    if (mLerp->isFinished()) countingUp_ = false;
}

void KUI_PreparePanel::OnEnterUpdateTipsShow() {
    const LevelAttack* row = CurrentRow();
    // Without a level row the tips are empty and no icon is shown, except the boss on every tenth
    // level.
    const std::span<const int32_t> tips =
        row != nullptr ? std::span<const int32_t>(row->restraintTips) : std::span<const int32_t>();
    const std::array<bool, 4> shown = EnemyIcons(PlayerDate::mPlayLevel, tips);
    for (size_t i = 0; i < shown.size(); ++i)
        SetShown(mMonsterCreate[i].Get(), shown[i]);
}

void KUI_PreparePanel::OnClickStartGame() {
    if (PlayerDate::mPlayLevel == 2) AnalyzeManager::m_Instance()->User_Guid("202");
    if (PlayerDate::mPlayLevel == 3) AnalyzeManager::m_Instance()->User_Guid("301");
    if (CheckIsLock()) return;
    PlayBtnSound();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    // The panel stays open in this case, and the button can be pressed again.
    if (home == nullptr) {
        Log::Warning("KUI_PreparePanel: no home panel to start the battle");
        return;
    }
    home->OnClickStartBtnStartGame();
}

void KUI_PreparePanel::OnClickTest() {
    if (CheckIsLock()) return;
    // Repeats the setup in place: a new draw, cleared bonuses and the crystals counted up from 0.
    OnEnterUpdate();
}
