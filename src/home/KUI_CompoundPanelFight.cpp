#include <algorithm>
#include <array>
#include <memory>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AttackAnimBase.h"
#include "framework/Extension.h"
#include "framework/PoolManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/UI_Express.h"

// The background fight show of the home panel: two fighters on stage, the older retired every 3 s and a
// new one sent in from the other side, on the battlefield object "AttackShow" behind the panel.

using namespace engine;

namespace {

struct FighterKind {
    int32_t type;
    bool isPlayer;
};

// The fighter sent in for each index: the sides alternate and each type comes once per side.
constexpr std::array<FighterKind, 6> kFighterOrder{
    {{2, false}, {0, true}, {1, false}, {2, true}, {0, false}, {1, true}}};
constexpr float kShowStartDelay = 1.0f;
constexpr float kRetireInterval = 3.0f;
// After a showing, an open blind box hides the show again.
constexpr float kBlindBoxCheckDelay = 0.6f;
constexpr int32_t kFightersOnStage = 2;

// Where the coin-drop effects land on the show's ground, first to third.
constexpr std::array<Vector3, 3> kCoinDropPositions{
    {{-1.2f, 0.0f, -0.2f}, {-1.25f, 0.0f, -0.3f}, {-1.3f, 0.0f, -0.27f}}};

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

// The host shows the show's ground; the fighters are pooled models outside it, so their pictures follow
// the host's state while they go on fighting.
void SetHostActive(KUI_CompoundPanel& panel, bool active) {
    if (GameObject* field = panel.GetAttackShow()) field->SetActive(active);
    for (const std::shared_ptr<AttackAnimBase>& fighter : ModeLogicManager::m_Instance()->AttackAnimBaseList)
        AttackAnimBase::SetModelVisible(fighter->GetObj(), active);
}

// The fighter when it still lives and is still on stage, else null: a fighter that has left the list
// (and may live on in a delayed step of its own) is not taken for one on stage.
std::shared_ptr<AttackAnimBase> OnStage(const std::weak_ptr<AttackAnimBase>& watched) {
    std::shared_ptr<AttackAnimBase> fighter = watched.lock();
    if (!fighter) return nullptr;
    const auto& list = Battle()->AttackAnimBaseList;
    return std::find(list.begin(), list.end(), fighter) != list.end() ? fighter : nullptr;
}

}  // namespace

GameObject* KUI_CompoundPanel::GetAttackShow() {
    if (!attackShow_) {
        attackShow_ = Ref<GameObject>(AttackAnimBase::ShowHost());
        static bool reported = false;
        if (!attackShow_ && !reported) {
            Log::Warning("home fight show: the scene has no object 'AttackShow'");
            reported = true;
        }
    }
    return attackShow_.Get();
}

bool KUI_CompoundPanel::FightShowBlocked() const {
    if (intensify_ && intensify_->PanelIsShow()) return true;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    for (const char* covering : {"KUI_SkinPanel", "KUI_ShopPanel", "KUI_EndPanel", "KUI_SignInPanel",
                                 "KUI_TaskPanel", "KUI_OnlineRewardsPanel"}) {
        if (panels->CheckIsActive(covering)) return true;
    }
    if (Root_OutLine && Root_OutLine->LocalScale() == Vector3::One()) return true;
    if (express_ && express_->ExpressIsShow()) return true;
    const auto activeChild = [this](const char* path) {
        const Transform* t = Resource() != nullptr ? Extension::ExtFindChild(Resource(), path) : nullptr;
        return t != nullptr && t->GetGameObject()->ActiveSelf();
    };
    // The home's settings window is "Root_Set1".
    if (activeChild("Root_Set1") || activeChild("Root_BoxPopup")) return true;
    if (Root_NoEnoughVits && Root_NoEnoughVits->LocalScale() == Vector3::One()) return true;
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (tutorial->mCurtTutorialStep == 7) return true;
    if (tutorial->mCurtTutorialStep == 11 && PlayerDate::mPlayLevel > 10) return true;
    if (activeChild("Root_Bottom/Buttom/Tutorial_StartGame")) return true;
    return false;
}

void KUI_CompoundPanel::ShowStartPanelShowFight(bool isShow) {
    isShowAttackAnim = isShow && !FightShowBlocked();
    SetHostActive(*this, isShowAttackAnim);
    Later(*this, kBlindBoxCheckDelay, [](KUI_CompoundPanel& panel) {
        if (!ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_BlindBox")) return;
        panel.isShowAttackAnim = false;
        SetHostActive(panel, false);
    });
}

void KUI_CompoundPanel::EnterShowStartPanelShowFight() {
    Battle()->Is_CompoundPanel = true;
    isShowAttackAnim = true;
    Later(*this, kShowStartDelay, [](KUI_CompoundPanel& panel) {
        // The strip's pictures and the coin drops; the fighters are the battle's own models.
        ABManagerDepend::m_Instance()->LoadAssetBundle(GameModeManager::kModelBundle, true, true);
        panel.CheckShowStartPanelShowFight();
        if (panel.isShowAttackAnim) SetHostActive(panel, true);
    });
}

void KUI_CompoundPanel::ExitShowStartPanelShowFight() {
    ModeLogicManager* battle = Battle();
    const auto fighters = battle->AttackAnimBaseList;
    for (const std::shared_ptr<AttackAnimBase>& fighter : fighters) {
        if (GameObject* model = fighter->GetObj()) {
            AttackAnimBase::SetModelVisible(model, true);
            PoolManager::Instance()->Unspawn(model);
        }
    }
    battle->AttackAnimBaseList.clear();
    mOldAttackAnim.reset();
    mNewAttackAnim.reset();
    battle->Is_CompoundPanel = false;
    ShowStartPanelShowFight(false);
    SetHostActive(*this, false);
}

void KUI_CompoundPanel::CheckShowStartPanelShowFight() {
    if (!Battle()->Is_CompoundPanel) return;
    mOldAttackAnim.reset();
    mAttackCount = 0;
    mAttackIndex = Random::Range(0, static_cast<int32_t>(kFighterOrder.size()));
    CreateArmyById();
}

void KUI_CompoundPanel::CreateArmyById() {
    if (!Battle()->Is_CompoundPanel) return;
    if (mAttackIndex < 0 || mAttackIndex >= static_cast<int32_t>(kFighterOrder.size())) mAttackIndex = 0;
    const FighterKind kind = kFighterOrder[static_cast<size_t>(mAttackIndex)];
    CreateArmy(kind.type, kind.isPlayer);
    mAttackIndex = (mAttackIndex + 1) % static_cast<int32_t>(kFighterOrder.size());
    CheckCount();
}

void KUI_CompoundPanel::CreateArmy(int32_t modeId, bool isPlayer) {
    // The battle's own models, at the level of the chosen skin (a player's) or of the first monsters.
    const GameObject* modelTemplate = GameModeManager::m_Instance()->GetObj(modeId, isPlayer, 0, false);
    if (modelTemplate == nullptr) return;
    GameObject* model = PoolManager::Instance()->Spawn(modelTemplate);
    if (model == nullptr) return;
    AttackAnimBase::SetModelVisible(model, isShowAttackAnim);
    auto fighter = std::make_shared<AttackAnimBase>(modeId, isPlayer, model);
    Battle()->AttackAnimBaseList.push_back(fighter);
    mNewAttackAnim = fighter;
    if (!OnStage(mOldAttackAnim)) mOldAttackAnim = fighter;
}

void KUI_CompoundPanel::CheckCount() {
    ++mAttackCount;
    if (mAttackCount < kFightersOnStage) {
        CreateArmyById();
        return;
    }
    Later(*this, kRetireInterval, [](KUI_CompoundPanel& panel) {
        if (const std::shared_ptr<AttackAnimBase> older = OnStage(panel.mOldAttackAnim)) older->Dead();
        panel.mOldAttackAnim = OnStage(panel.mNewAttackAnim);
        --panel.mAttackCount;
        panel.CreateArmyById();
    });
}

void KUI_CompoundPanel::UpdateAttackShow(float SecTime) {
    if (!Battle()->Is_CompoundPanel) return;
    // A snapshot: a fighter's step may take it or another off the list.
    const auto fighters = Battle()->AttackAnimBaseList;
    for (const std::shared_ptr<AttackAnimBase>& fighter : fighters)
        fighter->Run(SecTime);
}

void KUI_CompoundPanel::ShowJinBi(bool isShow) {
    std::array<Ref<GameObject>*, 3> drops{&DiaoJinBi, &DiaoJinBi1, &DiaoJinBi2};
    PoolManager* pool = PoolManager::Instance();
    if (pool == nullptr) return;
    if (!isShow) {
        for (Ref<GameObject>* drop : drops) {
            if (*drop && (*drop)->ActiveSelf()) pool->Unspawn(drop->Get());
        }
        return;
    }
    size_t slot = 2;
    if (!DiaoJinBi || !DiaoJinBi->ActiveSelf()) {
        slot = 0;
    } else if (!DiaoJinBi1 || !DiaoJinBi1->ActiveSelf()) {
        slot = 1;
    }
    Ref<GameObject>& drop = *drops[slot];
    if (!drop) {
        const GameObject* pile = JinBi();
        if (pile == nullptr) return;
        drop = Ref<GameObject>(pool->Spawn(pile));
    } else if (!drop->ActiveSelf()) {
        // Each slot keeps its own pile: the pool hands out any inactive copy, which may be another slot's.
        drop->SetActive(true);
    }
    if (drop) drop->GetTransform()->SetPosition(AttackAnimBase::StageToWorld(kCoinDropPositions[slot]));
}
