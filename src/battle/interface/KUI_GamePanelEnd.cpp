// The end of a battle on the HUD: a side has fallen (EndGame) and the battle is closed with its result
// (GameOver), which records the level, stops the battle and shows the results.
#include <chrono>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/StartCreateOre.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/KUI_RelivePanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "services/AdjustManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

Vector3 MainCameraPos() {
    const CameraAnimatior* camera = CameraAnimatior::Instance();
    return camera != nullptr && camera->MainCameraObj ? camera->MainCameraObj->GetTransform()->Position()
                                                      : Vector3::Zero();
}

void CloseChatPanel() {
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ChatPanel"))
        GameChatManager::m_Instance()->CloseChat();
}

// The attribution token of a won level, or null for a level that has none.
const char* WinToken(int32_t level) {
    switch (level) {
        case 1:
            return "p6cf3y";
        case 5:
            return "d2qk6m";
        case 10:
            return "v9gs3x";
        case 20:
            return "h4rj7t";
        default:
            return nullptr;
    }
}

// The win and loss streaks of the adaptive difficulty count only on levels above 3 that are not a
// multiple of 10 and whose last digit is neither of the director's two eased digits.
void CountStreaks(bool isSucceed) {
    const int32_t level = PlayerDate::mPlayLevel;
    const EnemyAttacked* director = EnemyAttacked::m_Instance();
    const int32_t digit = level % 10;
    if (level <= 3 || digit == 0 || digit == director->rangNumOne || digit == director->rangNumTwo) return;
    LevelIncreNumManager* streaks = LevelIncreNumManager::m_Instance();
    if (isSucceed) {
        streaks->CurrentVictoryNum(streaks->CurrentVictoryNum() + 1);
        if (streaks->CurrentFailedNum() != 0) streaks->CurrentFailedNum(0);
        streaks->ClearFailedNum();
        if (streaks->CurrentFailedLessNum() != 0) streaks->CurrentFailedLessNum(0);
        streaks->FailedStartGame = false;
        if (LevelMessage::m_Instance()->mAttacktype == LevelAttackType::LevelBoss)
            streaks->SetMonterVictory();
        return;
    }
    streaks->CurrentFailedNum(streaks->CurrentFailedNum() + 1);
    if (streaks->FailedStartGame) {
        streaks->FailedStartGame = false;
    } else {
        streaks->CurrentFailedLessNum(streaks->CurrentFailedLessNum() + 1);
    }
    if (streaks->CurrentVictoryNum() != 0) streaks->CurrentVictoryNum(0);
    streaks->ClearVictoryNum();
}

}  // namespace

void KUI_GamePanel::EndGame(bool isSucceed, bool isEndLessOver) {
    Record(std::string("EndGame(") + (isSucceed ? "true" : "false") + ", " +
           (isEndLessOver ? "true" : "false") + ")");
    PlayerDate::mIsEndLessGameOver = isEndLessOver;
    StartCreateOre::m_Instance()->ClearCreateOre();
    EnemyAttacked::m_Instance()->ClearCallMethond();
    CloseChatPanel();
    if (isSucceed) {
        GameOver(true);
        return;
    }
    // The fight stops. The first loss of a battle offers the revive; a loss after the offer (refused,
    // run out, or a second fall) closes the battle.
    ModeLogicManager::m_Instance()->IsEnd = false;
    if (IsRelive) {
        GameOver(false);
        return;
    }
    IsRelive = true;
    HideDefendFlag(false);
    ShowStateImg(false);
    if (Tutorial_Attack) Tutorial_Attack->SetActive(false);
    if (Tutorial_DragCamera) Tutorial_DragCamera->SetActive(false);
    GreySetManager::m_Instance()->IsGreyScreen = false;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->CloseUI("KUI_PausePanel", true, false, nullptr, 1.0f, {});
    TimeLimitPause();
    RoleIconExitAmin();
    panels->OpenUI("KUI_RelivePanel", false,
                   [] {
                       if (KUI_RelivePanel* offer = KUI_RelivePanel::Current()) offer->ReliveOne();
                   },
                   1.0f, true, {});
}

void KUI_GamePanel::GameOver(bool isSucceed) {
    Record(std::string("GameOver(") + (isSucceed ? "true" : "false") + ")");
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (IsEnding() || panels->CheckIsActive("KUI_CompoundPanel") || panels->CheckIsActive("KUI_EndPanel"))
        return;
    const int32_t level = PlayerDate::mPlayLevel;
    if (const char* token = WinToken(level); isSucceed && token != nullptr)
        AdjustManager::m_Instance()->SendEvent(token, {});
    RoleIconExitAmin();
    // The battle the HUD was reset for is closed; units still queued are never spawned, as the cards
    // tick only while the fight runs.
    ++battleSerial_;
    endedSerial_ = battleSerial_;
    CountStreaks(isSucceed);
    if (!isSucceed) {
        ModeLogicManager::m_Instance()->IsEnd = false;
        GameModeManager* sounds = GameModeManager::m_Instance();
        sounds->PlayAudio("soure_shibai", MainCameraPos(), false, false, 0.5f);
        sounds->PlayAudio("sound_yeye", MainCameraPos(), false, false, 1.0f);
        if (SDKManager* sdk = SDKManager::Instance()) {
            sdk->CustomEvent("Process_1:FailGames", std::to_string(level));
            sdk->GALevelevent("Process_1_FailGames", std::to_string(level));
            sdk->GAevent("FailGames");
        }
    }
    if (SDKManager* sdk = SDKManager::Instance()) {
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        sdk->levelEvent(std::to_string(level), mEventStartTime, now, isSucceed ? "PASS" : "FAILURE");
        sdk->InterEvent();
    }
    // The scripted results of the guided battles record the level themselves, always as won.
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (!tutorial->isTutorial || tutorial->mCurtTutorialStep > 6) PlayerDate::ChangePlayLevel(isSucceed);
    CloseChatPanel();
    ModeLogicManager::m_Instance()->EndGame();
    HideDefendFlag(false);
    GreySetManager::m_Instance()->IsGreyScreen = false;
    panels->CloseUI("KUI_PausePanel", true, false, nullptr, 1.0f, {});
    // An offer still open when the battle closes another way has no outcome left to give.
    panels->CloseUI("KUI_RelivePanel", true, false, nullptr, 1.0f, {});
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < 7) {
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) {
            guide->Step5(mGameTime);
            return;
        }
        Log::Warning("KUI_GamePanel: no tutorial overlay for the scripted results; the results panel opens");
    }
    panels->OpenUI("KUI_EndPanel", true, nullptr, 1.0f, true, {});
    panels->CloseUI("KUI_GamePanel", true, false, nullptr, 1.0f, {});
}
