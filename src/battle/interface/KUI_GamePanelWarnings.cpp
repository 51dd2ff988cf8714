// The battle HUD's warnings and tips: the banners raised by the enemy director, the bosses, raids and
// the camera; the new-enemy tip; the counter-tip panel shown once a battle; the periodic recruit advice
// on the recruit cards; and the toasts with icon blinks when a card cannot recruit.
#include <memory>
#include <string>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/GameCreateArmyManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/units/PlayBase.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"

using namespace engine;

namespace {

// Raises the battle's banners, sounds, tips and recruit advice on widgets found by path, and skips
// a widget that isn't there. ShowHint and ShowEndlessHint start banners, and the closing methods
// hide them or play their exit animations. InitRestrain arms a countdown that UpdateRestrain runs
// down to show the counter-tip panel once. CheckArmyCount works on its own timer and marks cards
// in cardAdvice_, and no new advice comes until those marks are cleared. Delayed callbacks look
// the panel up again, since it may be gone by then.
constexpr const char* kBoss = "Hint/Boss";
constexpr const char* kBossRage = "Hint/Boss1";
constexpr const char* kLeader = "Hint/Leader";
constexpr const char* kSneakAttack = "Hint/SneakAttack";
constexpr const char* kCallHelp = "Hint/CallHelp";
constexpr const char* kModeTypeEnd = "Hint/ModeTypeEnd";
constexpr const char* kAttackTips = "Hint/AttackTips";
constexpr const char* kAttackBackTips = "Hint/AttackBackTips";
constexpr const char* kAttackTowerTips = "Hint/AttackTowerTips";
constexpr const char* kAttackTowerBg = "Hint/AttackTowerTips/BG";
constexpr const char* kRedFrame = "hongkuang";
constexpr const char* kNewTip = "TipsNewMonster";
constexpr const char* kNewTipIcon = "TipsNewMonster/BG/Icon";
constexpr const char* kNewTipText = "TipsNewMonster/BG/Text";
constexpr const char* kRestrain = "Restrain";
constexpr const char* kHeroIcon = "Root_Top/Top/Hero/Img_HeroCount";
constexpr const char* kGoldIcon = "Root_Top/Top/Gold/Img_GoldCount";
// The miners a battle wants on the field before the advice turns to the enemy.
constexpr int32_t kAdvisedMiners = 3;

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

// Counts the miners in the current mode's unit list, skipping empty entries; with no mode the
// answer is 0.
int32_t MinersOnField() {
    const std::shared_ptr<ModeLogicBase>& mode = ModeLogicManager::m_Instance()->mCurMode;
    if (!mode) return 0;
    int32_t miners = 0;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList) {
        if (unit && unit->type == ArmyType::eArmyMill_4) ++miners;
    }
    return miners;
}

// The card that counters an enemy type: archers beat warriors, mages beat archers, warriors the rest.
int32_t CounterCard(MonterArmyType enemy) {
    switch (enemy) {
        case MonterArmyType::eArmySword_1:
            return 2;
        case MonterArmyType::eArmyShooter_2:
            return 3;
        default:
            return 1;
    }
}

void Toast(const std::string& text) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    // The panel is asked for again after opening, and the text is dropped if there is still none.
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) hint->ShowHint(text, HintAnimType::eGameCreat);
}

}  // namespace

void KUI_GamePanel::RestartBanner(const char* path) {
    GameObject* banner = Widget(path);
    if (banner == nullptr) return;
    // Switching on an object that is already on changes nothing, so it goes off first to make a
    // banner still on screen start over.
    banner->SetActive(false);
    banner->SetActive(true);
}

void KUI_GamePanel::PlayHintSound(const char* clip, bool fadeIn) {
    const Camera* camera = Camera::Main();
    // The clip is played where the camera stands, or at the origin when there is no camera.
    const Vector3 at = camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
    GameModeManager::m_Instance()->PlayAudio(clip, at, false, fadeIn, 1.0f);
}

void KUI_GamePanel::RemindSneakAttack() {
    // Some 50 to 69 s later the voice warns again while the fight goes on.
    CoroutineHelper::Instance()->DelayRunByTime(static_cast<float>(Random::Range(50, 70)), [] {
        // The panel and the state of the battle are read when the delay ends, not when it is set,
        // because either may have changed in that minute.
        KUI_GamePanel* hud = Current();
        if (hud != nullptr && ModeLogicManager::m_Instance()->IsEnd)
            hud->PlayHintSound("sound_shaonv1", false);
    });
}

void KUI_GamePanel::ShowHint(GameHint hint) {
    Record("ShowHint(" + std::to_string(static_cast<int32_t>(hint)) + ")");
    // Every hint is recorded, even a raid held back by the level test below or a value that has no
    // banner.
    hints.push_back(hint);
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    switch (hint) {
        case GameHint::eBoss:
            RestartBanner(kBoss);
            PlayHintSound("soure_bosslaixi", true);
            break;
        case GameHint::eLeader:
            RestartBanner(kLeader);
            break;
        case GameHint::eSneakAttack: {
            // The raid warning waits for the player to know the stances.
            if (PlayerDate::mPlayLevel < 4) return;
            RestartBanner(kSneakAttack);
            PlayHintSound("soure_xiaoxintouxi", true);
            if (battle->IsEnd) PlayHintSound("sound_shaonv1", false);
            RemindSneakAttack();
            // At level 4 exactly, the warning also switches the enemy's stance to attack; at later
            // levels it changes nothing in the battle.
            if (PlayerDate::mPlayLevel == 4) battle->monterStateType = MonterStateType::eAttack;
            break;
        }
        case GameHint::eCallHelp:
            RestartBanner(kCallHelp);
            break;
        case GameHint::eModeTypeEnd:
            RestartBanner(kModeTypeEnd);
            break;
        case GameHint::eAttackTips:
            RestartBanner(kAttackTips);
            break;
        case GameHint::eAttackBackTips:
            PlayHintSound("soure_xiaoxintouxi", true);
            RestartBanner(kAttackBackTips);
            break;
        case GameHint::eAttackTowerTips:
            PlayHintSound("soure_xiaoxintouxi", true);
            if (GameObject* banner = Widget(kAttackTowerTips)) banner->SetActive(false);
            RestartBanner(kRedFrame);
            if (GameObject* banner = Widget(kAttackTowerTips)) banner->SetActive(true);
            break;
        case GameHint::eBossBaoZou:
            PlayHintSound("soure_bosslaixi", true);
            RestartBanner(kBossRage);
            break;
        default:
            Log::Warning("KUI_GamePanel: no banner " + std::to_string(static_cast<int32_t>(hint)));
            break;
    }
}

// The endless mode's version knows only the help and raid banners and ignores other hints. Its
// raid has no level test, leaves the enemy's stance alone and adds nothing to hints.
void KUI_GamePanel::ShowEndlessHint(GameHint hint) {
    if (hint == GameHint::eCallHelp) {
        RestartBanner(kCallHelp);
    } else if (hint == GameHint::eSneakAttack) {
        RestartBanner(kSneakAttack);
        PlayHintSound("soure_xiaoxintouxi", true);
        if (ModeLogicManager::m_Instance()->IsEnd) PlayHintSound("sound_shaonv1", false);
        RemindSneakAttack();
    }
}

// Plays the exit animation of the tower banner, not of the red frame, and only when ISopen is
// false. A banner that isn't visible is left as it is.
void KUI_GamePanel::CloseRedKuang(bool ISopen) {
    Record(ISopen ? "CloseRedKuang(true)" : "CloseRedKuang(false)");
    if (ISopen) return;
    GameObject* banner = Widget(kAttackTowerTips);
    Animator* anim = banner != nullptr ? banner->GetComponent<Animator>() : nullptr;
    if (anim != nullptr && banner->ActiveInHierarchy()) anim->Play("AttackBackTipsExitAnim_1", 0, 0.0f);
}

// Plays the red frame's exit animation if the frame is visible. ISopen only changes the recorded
// text.
void KUI_GamePanel::CloseBackTips(bool ISopen) {
    Record(ISopen ? "CloseBackTips(true)" : "CloseBackTips(false)");
    GameObject* frame = Widget(kRedFrame);
    Animator* anim = frame != nullptr ? frame->GetComponent<Animator>() : nullptr;
    if (anim != nullptr && frame->ActiveInHierarchy()) anim->Play("hongkunagExit", 0, 0.0f);
}

// Hides these banners and both tutorial objects at once, with no exit animation. The boss rage
// banner, the tower banner and the red frame are not in the list and stay as they are.
void KUI_GamePanel::CloseAllTips() {
    for (const char* path :
         {kBoss, kLeader, kSneakAttack, kCallHelp, kModeTypeEnd, kAttackTips, kAttackBackTips}) {
        if (GameObject* banner = Widget(path)) banner->SetActive(false);
    }
    if (mTutorial_Guard) mTutorial_Guard->SetActive(false);
    if (mTutorial_Attack) mTutorial_Attack->SetActive(false);
}

void KUI_GamePanel::ClickPuseButton(bool IsStrik) {
    if (GameObject* frame = Widget(kRedFrame)) frame->SetActive(false);
    if (!IsStrik) return;
    GameObject* banner = Widget(kAttackTowerTips);
    if (banner != nullptr && banner->ActiveInHierarchy()) {
        // Only the background is hidden. The banner object stays active, and CloseBG can bring the
        // background back.
        if (GameObject* bg = Widget(kAttackTowerBg)) bg->SetActive(false);
    }
}

// Undoes what ClickPuseButton hid. With IsClose false the background returns without further
// tests; with IsClose true, background and red frame return only if a mode is running and its
// IsQixiDeath is false.
void KUI_GamePanel::CloseBG(bool IsStrik, bool IsClose) {
    if (!IsStrik) return;
    GameObject* bg = Widget(kAttackTowerBg);
    if (!IsClose) {
        if (bg != nullptr) bg->SetActive(true);
        return;
    }
    const std::shared_ptr<ModeLogicBase>& mode = ModeLogicManager::m_Instance()->mCurMode;
    if (mode && !mode->IsQixiDeath()) {
        if (bg != nullptr) bg->SetActive(true);
        if (GameObject* frame = Widget(kRedFrame)) frame->SetActive(true);
    }
}

void KUI_GamePanel::ShowRedTips() {
    GameObject* frame = Widget(kRedFrame);
    // A frame already switched on is left alone, so its animation isn't restarted as RestartBanner
    // would do.
    if (frame != nullptr && !frame->ActiveSelf()) frame->SetActive(true);
}

// Ids 0 to 2 also set the icon's size and the tip text. Any other id just restarts the banner and
// sets the two times below.
void KUI_GamePanel::ShowNewTipsMonster(int32_t id) {
    Record("ShowNewTipsMonster(" + std::to_string(id) + ")");
    RestartBanner(kNewTip);
    if (id >= 0 && id <= 2) {
        if (id == 2) SetSprite(kNewTipIcon, "army3_0sp");
        if (id == 1) SetSprite(kNewTipIcon, "army2_0sp");
        GameObject* icon = Widget(kNewTipIcon);
        if (auto* rect = icon != nullptr ? dynamic_cast<RectTransform*>(icon->GetTransform()) : nullptr)
            rect->SetSizeDelta(id == 2 ? mMasterScale : mNormalScale);
        SetText(kNewTipText, GetRandHint(id));
    }
    // Both values are for the counter-tip panel: if it hasn't been shown yet, UpdateRestrain opens
    // it 3 s from now, and it then stays for 2 + 3 = 5 s instead of 2.
    mCurMonterCreateTime = 3.0f;
    mAddTime = 3.0f;
}

// Nothing is drawn at random: the id and the language alone decide the text, and an unknown id
// gives an empty one.
std::string KUI_GamePanel::GetRandHint(int32_t id) {
    const bool zh = Chinese();
    switch (id) {
        case 0:
            return zh ? "战士对魔法师有额外的伤害哦" : "Warriors have extra damage to magicians";
        case 1:
            return zh ? "弓箭手对勇士有额外的伤害加成哦"
                      : "Archers have additional damage bonus to the Warriors";
        case 2:
            return zh ? "魔法师对弓箭手有额外的伤害加成哦"
                      : "The magician has an additional damage bonus to the archer";
        default:
            return "";
    }
}

void KUI_GamePanel::InitRestrain() {
    if (GameObject* panel = Widget(kRestrain)) panel->SetActive(false);
    mAddTime = 0.0f;
    if (PlayerDate::mPlayLevel < 3) {
        // Marking the panel as already shown keeps UpdateRestrain idle for the whole battle below
        // level 3.
        mIsShowMonterCreate = true;
        return;
    }
    mIsShowMonterCreate = false;
    mCurMonterCreateTime = mMaxMonterCreateTime;
}

void KUI_GamePanel::UpdateRestrain(float SecTime) {
    if (mIsShowMonterCreate) return;
    mCurMonterCreateTime -= SecTime;
    if (mCurMonterCreateTime > 0.0f) return;
    // Set before the configuration and widgets are looked up, so a missing one isn't tried again
    // on each update.
    mIsShowMonterCreate = true;
    const int32_t level = PlayerDate::mPlayLevel;
    // Every tenth level shows only the fourth icon, Icon3. Other levels take the first three from
    // the table and leave the fourth off.
    std::array<bool, 4> shown{false, false, false, level % 10 == 0};
    if (level % 10 != 0) {
        const std::shared_ptr<LevelAttackConfig>& config = LevelMessage::m_Instance()->mLevelAttackConfig;
        if (config && !config->LevelCountList.empty()) {
            const auto rows = static_cast<int32_t>(config->LevelCountList.size());
            // Levels past the end of the table start over: with 5 rows, level 13 gives 12 % 5 = 2,
            // the third row. Adding rows before the second remainder keeps the index from being
            // negative, since % keeps the sign of its left side.
            const int32_t index = ((level - 1) % rows + rows) % rows;
            if (const std::shared_ptr<LevelAttack>& row =
                    config->LevelCountList[static_cast<size_t>(index)]) {
                for (size_t k = 0; k < 3; ++k)
                    shown[k] = row->restraintTips[k] == 1;
            }
        }
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        if (GameObject* icon = Widget("Restrain/Content/Icon" + std::to_string(k))) icon->SetActive(shown[k]);
    }
    GameObject* panel = Widget(kRestrain);
    if (panel == nullptr) return;
    // Made transparent before it is switched on, so the panel can't flash at full strength before
    // the fade begins.
    if (CanvasGroup* group = panel->GetComponent<CanvasGroup>()) group->SetAlpha(0.0f);
    panel->SetActive(true);
    FadeGroup(panel, 1.0f, 0.3f, nullptr);
    const Ref<GameObject> fading(panel);
    // The wait counts from the start of the fade-in. With mAddTime at 0 the fade-out begins after
    // 2 s and the panel is switched off about 0.3 s later. Changing mAddTime after this point has
    // no effect on it.
    CoroutineHelper::Instance()->DelayRunByTime(2.0f + mAddTime, [fading] {
        KUI_GamePanel* hud = Current();
        if (!fading || hud == nullptr) return;
        hud->FadeGroup(fading.Get(), 0.0f, 0.3f, [fading] {
            if (fading) fading->SetActive(false);
        });
    });
}

// Gives at most one piece of card advice per interval, from level 4 on. Too few miners comes first
// and ends the check; otherwise the advice is a counter to an enemy type.
void KUI_GamePanel::CheckArmyCount(float SecTime) {
    if (PlayerDate::mPlayLevel < 4) return;
    mCurCheckArmyCountTime += SecTime;
    // The timer keeps growing while advice is shown, but nothing new comes up. Hiding the advice
    // sets it to zero, so a full interval passes before the next.
    if (mCurCheckArmyCountTime < mMaxCheckArmyCountTime || GetCurTutorialTipsShow()) return;
    mCurCheckArmyCountTime = 0.0f;
    if (MinersOnField() < kAdvisedMiners) {
        ShowCardAdvice(0, true);
        return;
    }
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Needs more than 200 gold and fewer than 30 heroes, so there is both money and room to follow
    // the advice.
    if (battle->goldNum > 200 && mCurHeroCount < 30 && battle->mCurMode) {
        const std::vector<MonterArmyType> enemies = battle->mCurMode->ShowFailedHint();
        if (!enemies.empty()) {
            MonterArmyType advised = enemies.front();
            // Picks the first enemy type that differs from the last one advised, so that the
            // advice changes. After a shooter, a list of shooter and sword gives sword, hence card
            // 2. If no other type is listed, the first is repeated. While mCurShowTipsType is
            // eArmyMill_4 the first entry is taken directly.
            if (mCurShowTipsType != MonterArmyType::eArmyMill_4) {
                for (MonterArmyType enemy : enemies) {
                    if (enemy != mCurShowTipsType) {
                        advised = enemy;
                        break;
                    }
                }
            }
            mCurShowTipsType = advised;
            ShowCardAdvice(CounterCard(advised), true);
        }
    }
    // Starts at 45 heroes; from 30 to 44 neither the counter advice nor this one is given.
    if (mCurHeroCount > 44) StartShowAttack();
}

// Reads the marks in cardAdvice_, not the widgets, so advice counts as shown even when a card has
// no bubble.
bool KUI_GamePanel::GetCurTutorialTipsShow() const {
    for (bool shown : cardAdvice_) {
        if (shown) return true;
    }
    return false;
}

// Clears the marks of all cards and starts the advice interval again.
void KUI_GamePanel::HideArmyCount() {
    mCurCheckArmyCountTime = 0.0f;
    for (int32_t card = 0; card < kArmyKinds; ++card)
        ShowCardAdvice(card, false);
}

void KUI_GamePanel::HideArmyCountByItem(int32_t item) {
    mCurCheckArmyCountTime = 0.0f;
    ShowCardAdvice(item, false);
}

void KUI_GamePanel::ShowCardAdvice(int32_t item, bool show) {
    if (item < 0 || item >= kArmyKinds) return;
    // The mark is set before the bubble is looked for, as CheckArmyCount waits on the mark and
    // must not depend on the widget.
    cardAdvice_[static_cast<size_t>(item)] = show;
    // The card's own advice bubble, when its content has one.
    GameObject* card = Widget(kCardPath + std::to_string(item));
    Transform* tip = card != nullptr ? card->GetTransform()->Find("TutorialTips") : nullptr;
    if (tip != nullptr) tip->GetGameObject()->SetActive(show);
}

bool KUI_GamePanel::CardAdviceShown(int32_t item) const {
    return item >= 0 && item < kArmyKinds && cardAdvice_[static_cast<size_t>(item)];
}

void KUI_GamePanel::ShowEffMaxHero() {
    Record("ShowEffMaxHero");
    const bool zh = Chinese();
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // Adds up both creation counts. With a limit of 20, a total of 18 means there is still room
    // but not for this hero, so a warrior is suggested; at 20 the limit itself is named.
    if (battle->CreateListHaveCount() + GameCreateArmyManager::m_Instance()->CreateListHaveCount() <
        PlayerDate::mCurGameHeroCount) {
        Toast(zh ? "无法招募该英雄,请招募勇士!" : "unable to recruit this Champion,please recruit warrior!");
    } else {
        Toast(zh ? "招募英雄人数已达上限！" : "The number of recruited heroes has reached the upper limit！");
    }
    BlinkIcon(kHeroIcon, mMaxHeroColor);
    UpdateItemTipsWarnAnim();
}

void KUI_GamePanel::ShowEffMaxGold() {
    Record("ShowEffMaxGold");
    Toast(Chinese() ? "水晶不足，无法招募！" : "Not enough crystals, fail to recruit！");
    BlinkIcon(kGoldIcon, mMaxGoldColor);
}

// Blinks the icon twice and leaves it white. The first tint runs from 0 to 0.3 s and drops to
// white; the second starts at 0.45 s and ends at 0.75 s.
void KUI_GamePanel::BlinkIcon(const char* path, const Color& color) {
    GameObject* go = Widget(path);
    Image* icon = go != nullptr ? go->GetComponent<Image>() : nullptr;
    if (icon == nullptr) return;
    // The tweens finish later, so the callback holds a Ref and does nothing if the icon is gone.
    const Ref<Image> ref(icon);
    const auto white = [ref] {
        if (ref) ref->SetColor(Color::White());
    };
    Tweens::ColorTo(icon, color, 0.3f).OnComplete(white);
    Tweens::ColorTo(icon, color, 0.3f).SetDelay(0.45f).OnComplete(white);
}
