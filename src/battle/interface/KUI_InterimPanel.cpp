/*
 * Carries the player from the home screen into a battle through a chain of callbacks.
 * StartInterimAnim fades the cover in, FadeInEnded places the camera and starts the wait,
 * ChangeScene switches the scene set and fades the cover out, and StartType hands over to the home
 * panel. phase_ records which link is running: it turns away a second start and tells ChangeScene
 * whether a fade out is due. When the panel, its image or the Utils object is absent, the chain is
 * shortened instead of stopped. PrepareBattleGold has to run beforehand where no preparation panel
 * has set the battle up.
 */
#include "battle/interface/KUI_InterimPanel.h"

#include "battle/CameraAnimatior.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PanelWidgets.h"
#include "framework/RapidBlurEffect.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

// The wait between the two fades, on the Utils host in game time. It holds only a handle to the panel,
// which may be gone when the wait ends.
Routine BlackWait(Ref<GameObject> root, float seconds) {
    co_await WaitForSeconds(seconds);
    if (!root) co_return;
    // The panel is looked up again after the wait, so no raw pointer to it is held while the
    // coroutine sleeps.
    if (KUI_InterimPanel* panel = KUI_InterimPanel::Current()) panel->ChangeScene();
}

}  // namespace

KUI_InterimPanel* KUI_InterimPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_InterimPanel>(kName);
}

KUI_InterimPanel* KUI_InterimPanel::Open() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive(kName)) panels->OpenUI(kName, true, nullptr, 1.0f, true, {});
    // Asked again after the opening, so a panel that could not be made reaches the caller as null.
    return Current();
}

void KUI_InterimPanel::StartWithoutPreparation() {
    // Comes first because both routes below end in StartGame, which needs the gold and the cleared
    // bonuses in place.
    PrepareBattleGold();
    if (KUI_InterimPanel* panel = Open()) {
        panel->StartInterimAnim();
        return;
    }
    Log::Warning("KUI_InterimPanel: no interim panel; the battle starts without its fade");
    // Without the panel the needed steps are done by hand in the order of the fade: pending
    // result, scene set, then the battle.
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    SceneModeManager::m_Instance()->ChangeGameScene(LevelSceneSet());
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->StartGame();
}

void KUI_InterimPanel::Init() {
    InitUI();
}

void KUI_InterimPanel::InitUI() {
    const PanelWidgets widgets(kName, Resource());
    img_interim = Ref<Image>(widgets.Get<Image>("Img_interim"));
    if (Image* image = img_interim.Get()) image->GetGameObject()->SetActive(false);
}

void KUI_InterimPanel::StartInterimAnim() {
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    Image* image = img_interim.Get();
    // With no image there is no fade to wait for. phase_ is still Idle, so ChangeScene only
    // switches the scene set and returns; StartType has to be called here.
    if (image == nullptr) {
        Log::Warning("KUI_InterimPanel: no cover image; the scene switches and the battle starts at once");
        if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
        ChangeScene();
        StartType();
        return;
    }
    // A second call during a run would start another chain on the same image, with two scene
    // switches and two battle starts.
    if (phase_ != Phase::Idle) {
        Log::Warning("KUI_InterimPanel: a battle start is already under way; the second one is ignored");
        return;
    }
    // Drawn above every other panel, whatever was opened since the last start.
    ABUIManagerDepend::m_Instance()->PushUp(kName);
    phase_ = Phase::FadingIn;
    image->GetGameObject()->SetActive(true);
    // The image keeps the alpha of its last run, so it is set to clear black before the tween
    // raises it to 1.
    image->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    // SetUpdate(true) keeps both fades on unscaled time, so a changed time scale does not stretch
    // them; the wait between them does follow it.
    fade_ = Tweens::Alpha(image, 1.0f, kFadeSeconds)
                .SetUpdate(true)
                .SetTarget(Ref<Object>(image))
                .OnComplete(WhileAlive(*this, [](KUI_InterimPanel& panel) { panel.FadeInEnded(); }));
}

void KUI_InterimPanel::FadeInEnded() {
    // Set before the wait, since ChangeScene goes on to the fade out only from Black. The camera
    // jumps now because the cover hides it.
    phase_ = Phase::Black;
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) camera->IntiCameraPoint();
    Wait();
}

void KUI_InterimPanel::Wait() {
    Utils* utils = Utils::Instance();
    // Without a host for the coroutine the black pause is skipped; phase_ is already Black, so the
    // fade out still follows.
    if (utils == nullptr) {
        Log::Warning("KUI_InterimPanel: no Utils object for the wait; the scene switches at once");
        ChangeScene();
        return;
    }
    utils->StartCoroutine(BlackWait(resource, kBlackSeconds));
}

void KUI_InterimPanel::ChangeScene() {
    SceneModeManager::m_Instance()->ChangeGameScene(LevelSceneSet());
    // Any other phase means no cover is up: the scene set has been switched, and the caller
    // carries on by itself.
    if (phase_ != Phase::Black) return;
    // The blur goes off while the screen is still black, so the change is not seen.
    if (RapidBlurEffect* blur = RapidBlurEffect::Instance(); blur != nullptr && blur->Enabled())
        blur->SetEnabled(false);
    phase_ = Phase::FadingOut;
    Image* image = img_interim.Get();
    if (image == nullptr) {
        // The image can vanish during the wait. Back to Idle, or the next start would be refused
        // as already under way.
        phase_ = Phase::Idle;
        StartType();
        return;
    }
    fade_ = Tweens::Alpha(image, 0.0f, kFadeSeconds)
                .SetUpdate(true)
                .SetTarget(Ref<Object>(image))
                .OnComplete(WhileAlive(*this, [](KUI_InterimPanel& panel) {
                    if (Image* cover = panel.img_interim.Get()) cover->GetGameObject()->SetActive(false);
                    // Idle comes before StartType, so the panel is free again by the time the
                    // battle starts.
                    panel.phase_ = Phase::Idle;
                    panel.StartType();
                }));
}

void KUI_InterimPanel::StartType() {
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (home == nullptr) {
        Log::Warning("KUI_InterimPanel: no home panel to start the battle from");
        return;
    }
    home->StartGame();
}

int32_t KUI_InterimPanel::LevelSceneSet() {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    const int32_t id = scenes->GetSceneId(PlayerDate::mPlayLevel);
    // The default -1 stands for nothing stored yet. With 2 stored and 3 wanted, set 3 is loaded
    // and 3 is stored; the next call finds them equal and only returns 3.
    if (PlayerPrefs::GetInt(SceneModeManager::kCurModeIdKey, -1) != id) {
        scenes->LoadOnceMode(id);
        PlayerPrefs::SetInt(SceneModeManager::kCurModeIdKey, id);
    }
    return id;
}

void KUI_InterimPanel::PrepareBattleGold() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // These flags live in the shared ModeLogicManager, so buffs from an earlier preparation would
    // carry over into this battle if they were not cleared.
    battle->isBuff = false;
    battle->IsGoballistic = false;
    battle->mPrepareAttack = false;
    battle->mPrepareHp = false;
    battle->mPrepareTower = false;
    battle->mPrepareAddGold = false;
    battle->mPrepareSpeed = false;
    battle->mCreateSuperCount = 0;
    const LevelMessage* levels = LevelMessage::m_Instance();
    battle->mBaseGoldCount = levels->GetCurArmyBaseGoldCount();
    battle->mBaseMonsterCount = levels->GetCurMonsterBaseGoldCount();
    // The full base at once, with no count up; it must follow the line that reads mBaseGoldCount
    // from the table.
    battle->goldNum = battle->mBaseGoldCount;
}
