// The battle HUD's counters: the crystal counter with its count-up, the boss bar, the defence progress
// bar and the countdown of a time-limited level or boss.
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/MultiHpBar.h"
#include "data/LevelMessage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CoroutineHelper.h"
#include "framework/Global.h"
#include "framework/PanelWidgets.h"

using namespace engine;

namespace {

// Keeps the HUD's numbers and bars in step with the battle by looking up widgets by path and
// writing to them. Some methods write once when the battle calls them; RunCounters does the
// running work on each frame, redrawing the countdown and advancing the crystal count-up. mLerp
// carries the count-up between frames, while mIsTimeLimit and mIsBossTimeLimit decide whether a
// countdown is drawn. ResetCounters clears all three at a battle's reset, so InitTimeLimitModeShow
// has to come after it to switch a countdown on.
constexpr const char* kGoldText = "Root_Top/Top/Gold/Txt_GoldCount";
constexpr const char* kBossShow = "Root_Top/Top/HpShow";
constexpr const char* kBossBar = "Root_Top/Top/HpShow/hpBar";
constexpr const char* kDefence = "Root_Top/Top/DefencePro";
constexpr const char* kDefenceBar = "Root_Top/Top/DefencePro/Progress";
constexpr const char* kDefenceMarker = "Root_Top/Top/DefencePro/Play";
constexpr const char* kDefenceFlag = "Root_Top/Top/DefencePro/Qizi";
constexpr const char* kTimeLimit = "CreateList/TimeLimitMode";
constexpr const char* kTimeLimitLoop = "CreateList/TimeLimitMode/ProressTime";
constexpr const char* kTimeForward = "CreateList/TimeLimitMode/TimeForward";
constexpr const char* kTimeMiddle = "CreateList/TimeLimitMode/TimeMiddle";
constexpr const char* kTimeEnd = "CreateList/TimeLimitMode/TimeEnd";
constexpr const char* kTimeFill = "CreateList/TimeLimitMode/ProressBg/ProressValue";
constexpr const char* kRedFrame = "hongkuang";
// The crystal counter's widest text.
constexpr int32_t kGoldShownMax = 100000;
// The defence bar's height, and the marker's place before the first stage.
constexpr float kDefenceBarHeight = 30.0f;
// LoadProgress later moves the marker along x only, so the y set from here holds for the whole
// battle.
constexpr float kDefenceMarkerX = -260.0f;
constexpr float kDefenceMarkerY = -65.0f;
// The countdown's end animation plays from this many seconds left, the red frame below this many.
constexpr int32_t kEndSeconds = 60;
constexpr int32_t kRedFrameSeconds = 20;

// Passes null through, so a failed widget lookup can be handed straight in and the caller tests
// only the animator.
Animator* AnimatorOf(GameObject* go) {
    return go != nullptr ? go->GetComponent<Animator>() : nullptr;
}

// Enables or disables the component alone; the object's own active state stays as it was.
void SwitchAnimator(GameObject* go, bool on) {
    if (Animator* anim = AnimatorOf(go)) anim->SetEnabled(on);
}

// The fill of a countdown bar: the time left of the limit minus 3 s, so the first 3 s show full. A
// limit of 0 or less shows full.
float CountdownFill(float left, float start, bool& warned) {
    // With 45 s left of a start value of 90 the fill is 0.5.
    if (start > 0.0f) return left / start;
    if (!warned) {
        // The flag belongs to the caller, so a countdown drawn on each frame logs this once until
        // InitTimeLimitModeShow clears limitWarned_.
        warned = true;
        Log::Warning("KUI_GamePanel: a time limit of " + std::to_string(start) + " s shows a full bar");
    }
    return 1.0f;
}

}  // namespace

void KUI_GamePanel::UpdateTxt_GoldCount(int32_t GoldCount, bool isPlayAnim) {
    Record("UpdateTxt_GoldCount(" + std::to_string(GoldCount) + ")");
    // The true amount is stored before the text is capped: for 150000 the field holds 150000 while
    // the text reads 99999.
    shownGold = GoldCount;
    if (GoldCount >= kGoldShownMax) {
        SetText(kGoldText, "99999");
        return;
    }
    if (isPlayAnim) {
        // The count-up starts from the number on screen, not from the last amount. If the text has
        // reached 120 on its way to 200 and 260 arrives, it runs on from 120 to 260 without a
        // jump. A missing or unreadable text counts as 0.
        const Text* text = PanelWidgets("KUI_GamePanel", Resource()).Get<Text>(kGoldText);
        PlayGoldAnimation(text != nullptr ? ParseInt(text->GetText()).value_or(0) : 0, GoldCount);
    } else {
        SetText(kGoldText, std::to_string(GoldCount));
    }
    if (ModeLogicManager::m_Instance()->isGaming) UpdateItemTipsWarnAnim();
}

// Only loads and starts mLerp; the text itself changes in UpdateCoinAnim on the frames that
// follow.
void KUI_GamePanel::PlayGoldAnimation(int32_t begin, int32_t end) {
    if (begin == end) return;
    mLerp.resetTime(animTimer);
    mLerp.resetFloat(static_cast<float>(begin), static_cast<float>(end));
    mLerp.mbIsStarted = true;
}

void KUI_GamePanel::UpdateCoinAnim(float SecTime) {
    if (!mLerp.mbIsStarted) return;
    const float value = mLerp.fRun(SecTime);
    // The cast drops the fraction, so an in-between value of 57.9 shows as 57.
    SetText(kGoldText, std::to_string(static_cast<int32_t>(value)));
    // Tested after the text is written, so the run's last value reaches the screen before the
    // count-up stops.
    if (mLerp.isFinished()) mLerp.mbIsStarted = false;
}

MultiHpBar* KUI_GamePanel::BossBar() const {
    return PanelWidgets("KUI_GamePanel", Resource()).Get<MultiHpBar>(kBossBar);
}

// everyHp is the number of lines the bar is split into, not the health of one line. With maxHp
// 10000 and everyHp 4, a line holds 2500 and both speeds are 3000.
void KUI_GamePanel::InitBossHp(int32_t everyHp, int32_t maxHp) {
    Record("InitBossHp(" + std::to_string(everyHp) + "," + std::to_string(maxHp) + ")");
    if (everyHp < 1) {
        Log::Warning("KUI_GamePanel: a boss bar of " + std::to_string(everyHp) +
                     " lines is shown as one line");
        // Also keeps the division below from dividing by zero.
        everyHp = 1;
    }
    MultiHpBar* bar = BossBar();
    if (bar == nullptr) return;
    // Whole-number division drops the remainder: 1000 over 3 lines gives 333 a line, while the bar
    // still gets the full 1000 as its total.
    const int32_t perLine = maxHp / everyHp;
    bar->Init(static_cast<float>(perLine), static_cast<float>(maxHp));
    const auto speed = static_cast<float>(perLine + 500);
    bar->InitSpeed(speed, speed);
}

// num is the damage to take off, not the health left.
void KUI_GamePanel::UpdateBossHpShow(float num) {
    // The fraction is lost: a hit of 12.9 takes 12, and one of 0.6 takes nothing.
    const auto hurt = static_cast<int32_t>(num);
    Record("UpdateBossHpShow(" + std::to_string(hurt) + ")");
    MultiHpBar* bar = BossBar();
    if (bar == nullptr) return;
    // The first hit of a battle reveals the bar. ReSetGame hides the parent, so the parent is
    // activated as well; the bar alone would stay invisible under it.
    if (!bar->GetGameObject()->ActiveInHierarchy()) {
        if (GameObject* show = Widget(kBossShow)) show->SetActive(true);
        bar->GetGameObject()->SetActive(true);
    }
    bar->SubHp(static_cast<float>(hurt));
}

std::optional<float> KUI_GamePanel::DefenceBarWidth(int32_t index) {
    // Stages count from 1: stage 1 gives 190 and stage 5 gives 800. The steps between them are
    // uneven, so a width cannot be computed from the stage number.
    static constexpr std::array<float, 5> kWidths{190.0f, 345.0f, 490.0f, 630.0f, 800.0f};
    if (index < 1 || index > 5) return std::nullopt;
    return kWidths[static_cast<size_t>(index - 1)];
}

void KUI_GamePanel::ShowProGress() {
    Record("ShowProGress");
    ShowDefenceProgress(LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelDefemd);
}

// The width goes back to 0 whether the bar is shown or hidden, so it starts empty the next time it
// opens.
void KUI_GamePanel::ShowDefenceProgress(bool IsOpen) {
    if (GameObject* father = Widget(kDefence)) father->SetActive(IsOpen);
    if (GameObject* bar = Widget(kDefenceBar)) {
        if (auto* rect = dynamic_cast<RectTransform*>(bar->GetTransform()))
            rect->SetSizeDelta({0.0f, kDefenceBarHeight});
    }
}

void KUI_GamePanel::LoadProgress(int32_t index) {
    Record("LoadProgress(" + std::to_string(index) + ")");
    // This range check also guards the playfloatx lookup below. Stage 3 gives a width of 490 and
    // reads playfloatx[2]; stage 0 or 6 ends here with nothing moved.
    const std::optional<float> width = DefenceBarWidth(index);
    if (!width) return;
    GameObject* marker = Widget(kDefenceMarker);
    Animator* anim = AnimatorOf(marker);
    if (anim != nullptr) anim->SetBool("IsPlay", true);
    if (GameObject* bar = Widget(kDefenceBar)) {
        if (auto* rect = dynamic_cast<RectTransform*>(bar->GetTransform()))
            Tweens::SizeDelta(rect, {*width, kDefenceBarHeight}, 0.5f);
    }
    if (marker == nullptr) return;
    // The completion callback runs about a second later, when the marker may be gone. The Ref can
    // be tested at that moment, which a raw pointer could not.
    const Ref<Animator> played(anim);
    Tweens::LocalPositionX(marker->GetTransform(), playfloatx[static_cast<size_t>(index - 1)], 1.0f)
        .OnComplete([played] {
            if (played) played->SetBool("IsPlay", false);
        });
}

// Despite the name, true shows the bar. Unlike ShowDefenceProgress it leaves the width alone, so
// progress survives being hidden and shown again.
void KUI_GamePanel::HideDefendFlag(bool IsOpen) {
    if (LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelDefemd) return;
    if (GameObject* father = Widget(kDefence)) father->SetActive(IsOpen);
}

void KUI_GamePanel::InitTimeLimitModeShow(bool isEnableAnim) {
    Record(isEnableAnim ? "InitTimeLimitModeShow(true)" : "InitTimeLimitModeShow(false)");
    const LevelMessage* level = LevelMessage::m_Instance();
    isTimeLimitPause = false;
    mIsBossTimeLimit = false;
    limitWarned_ = false;
    GameObject* mode = Widget(kTimeLimit);
    // With the animation, the mode's own animator plays first and the loop animator takes over
    // after 3 s; without it, the widget is only switched on.
    const auto show = [&] {
        if (isEnableAnim) {
            SwitchAnimator(mode, true);
            WaitTimePlayTimeLimitLoop();
        }
        if (mode != nullptr) mode->SetActive(true);
    };
    mIsTimeLimit = level->limitTime > 0.0f;
    if (mIsTimeLimit) show();
    if (level->mAttacktype != LevelAttackType::LevelBoss) return;
    const BossType boss = ModeLogicManager::m_Instance()->bosstype;
    // Only these two bosses can carry a time limit; for the others the boss flag stays false as
    // set above.
    if (boss == BossType::boss_jianshi || boss == BossType::boss_penhuoguai) {
        mIsBossTimeLimit = level->bossLimitTime > 0.0f;
        if (mIsBossTimeLimit) show();
    }
    const PanelWidgets widgets("KUI_GamePanel", Resource());
    for (const char* path : {kTimeForward, kTimeMiddle, kTimeEnd}) {
        if (Text* text = widgets.Get<Text>(path)) text->SetColor(Color::White());
    }
}

void KUI_GamePanel::WaitTimePlayTimeLimitLoop() {
    SwitchAnimator(Widget(kTimeLimitLoop), false);
    // ReSetGame and GameOver both raise battleSerial_, so a delayed call from an earlier battle
    // finds another number and does nothing. The HUD is fetched again inside the callback because
    // it may have closed during the wait.
    const int32_t serial = battleSerial_;
    CoroutineHelper::Instance()->DelayRunByTime(3.0f, [serial] {
        KUI_GamePanel* hud = Current();
        if (hud == nullptr || hud->battleSerial_ != serial) return;
        // The two animators swap roles here: the loop starts and the opening one stops.
        SwitchAnimator(hud->Widget(kTimeLimitLoop), true);
        SwitchAnimator(hud->Widget(kTimeLimit), false);
    });
}

void KUI_GamePanel::UpdateTimeLimitModeTimeShow() {
    const LevelMessage* level = LevelMessage::m_Instance();
    // Splits the formatted time at its colons, so a text of 01:30 becomes the parts 01 and 30. The
    // text uses whole seconds, but the fill uses the unrounded time and so moves smoothly.
    const auto countdown = [this](float left, float start) {
        mTimeLimitTimeList.clear();
        const std::string text = Global::FormatIntToStringDate(static_cast<int32_t>(left));
        size_t from = 0;
        for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', from)) {
            mTimeLimitTimeList.push_back(text.substr(from, colon - from));
            from = colon + 1;
        }
        mTimeLimitTimeList.push_back(text.substr(from));
        if (Image* fill = PanelWidgets("KUI_GamePanel", Resource()).Get<Image>(kTimeFill))
            fill->SetFillAmount(CountdownFill(left, start, limitWarned_));
    };
    if (mIsTimeLimit) {
        countdown(level->limitTime, level->StartLimit);
        TimiLimitFinishEffShow();
    }
    // Runs second, so when both limits are on, the boss's time is the one left in the texts and
    // the fill.
    if (mIsBossTimeLimit) {
        countdown(level->bossLimitTime, level->StartBossLimit);
        TimiBossLimitFinishEffShow();
    }
    // A time without a colon yields one part, and the texts then keep what they showed.
    if (mTimeLimitTimeList.size() < 2) return;
    SetText(kTimeForward, mTimeLimitTimeList[0]);
    SetText(kTimeEnd, mTimeLimitTimeList[1]);
}

void KUI_GamePanel::TimiLimitFinishEffShow() {
    LimitFinishEffShow(LevelMessage::m_Instance()->limitTime);
}

void KUI_GamePanel::TimiBossLimitFinishEffShow() {
    LimitFinishEffShow(LevelMessage::m_Instance()->bossLimitTime);
}

// Called on each frame of a countdown, so both effects check whether they are already running
// before they start.
void KUI_GamePanel::LimitFinishEffShow(float left) {
    // Both limits compare whole seconds: 60.9 s already counts as 60 and starts the end animation,
    // and 19.9 s counts as 19 and raises the red frame, while 20.0 s does not.
    const auto seconds = static_cast<int32_t>(left);
    if (seconds <= kEndSeconds) {
        if (Animator* loop = AnimatorOf(Widget(kTimeLimitLoop));
            loop != nullptr && !loop->GetCurrentAnimatorStateInfo(0).IsName("End"))
            loop->Play("End");
    }
    if (seconds < kRedFrameSeconds) {
        // The red screen frame shows when it is not already up.
        if (GameObject* red = Widget(kRedFrame); red != nullptr && !red->ActiveSelf()) red->SetActive(true);
    }
}

// Clearing the two flags stops RunCounters from redrawing the countdown; isTimeLimitPause
// remembers that it was stopped, for ResetCounters to read.
void KUI_GamePanel::TimeLimitPause() {
    Record("TimeLimitPause");
    isTimeLimitPause = true;
    if (GameObject* mode = Widget(kTimeLimit)) mode->SetActive(false);
    mIsTimeLimit = false;
    mIsBossTimeLimit = false;
}

// SecTime drives only the count-up. The countdown reads the time left from LevelMessage and does
// not reduce it here.
void KUI_GamePanel::RunCounters(float SecTime) {
    if (mIsTimeLimit || mIsBossTimeLimit) UpdateTimeLimitModeTimeShow();
    UpdateCoinAnim(SecTime);
}

void KUI_GamePanel::ResetCounters() {
    // A countdown of the battle before never runs on into this one.
    mIsTimeLimit = false;
    mIsBossTimeLimit = false;
    // Must follow the two clears above, which would otherwise undo the flags it sets. StartBattle
    // drops isTimeLimitPause before its reset, so this applies only to a reset reached with the
    // pause still standing.
    if (isTimeLimitPause) InitTimeLimitModeShow(true);
    if (GameObject* marker = Widget(kDefenceMarker))
        marker->GetTransform()->SetLocalPosition({kDefenceMarkerX, kDefenceMarkerY, 0.0f});
    if (GameObject* flag = Widget(kDefenceFlag)) flag->SetActive(true);
    // Stops a leftover count-up from overwriting the amount ReSetGame writes afterwards.
    mLerp.mbIsStarted = false;
}
