#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/AttackAnimBase.h"
#include "framework/PoolManager.h"
#include "home/KUI_CompoundPanel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

struct Kind {
    int32_t type;
    bool isPlayer;
};

// Index of the rotation -> the fighter it sends in.
constexpr std::array<Kind, 6> kOrder{{{2, false}, {0, true}, {1, false}, {2, true}, {0, false}, {1, true}}};

// Storage for fighters that hands a freed slot to the next fighter, so that a newcomer can take the
// very address of one that is gone (as the heap may do).
struct FighterSlots {
    static constexpr size_t kSlotBytes = 4096;
    alignas(std::max_align_t) std::array<std::array<std::byte, kSlotBytes>, 2> slots{};
    std::array<bool, 2> used{};
};

template <class T>
struct SlotAllocator {
    using value_type = T;
    FighterSlots* slots;
    explicit SlotAllocator(FighterSlots& s) : slots(&s) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& other) : slots(other.slots) {}
    T* allocate(size_t n) {
        for (size_t i = 0; i < slots->used.size(); ++i) {
            if (slots->used[i] || n * sizeof(T) > FighterSlots::kSlotBytes) continue;
            slots->used[i] = true;
            return reinterpret_cast<T*>(slots->slots[i].data());
        }
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) {
        for (size_t i = 0; i < slots->used.size(); ++i)
            if (reinterpret_cast<std::byte*>(p) == slots->slots[i].data()) slots->used[i] = false;
    }
    template <class U>
    bool operator==(const SlotAllocator<U>& other) const {
        return slots == other.slots;
    }
};

// The whole game up to the open home panel.
class HomeFightShowTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        home = KUI_CompoundPanel::Current();
        ASSERT_NE(home, nullptr);
        // Each test starts from a stopped show, whether or not entering the home panel started one:
        // the entry's delayed start and a pending retire run out while the show is off.
        RunSeconds(1.1);
        home->ExitShowStartPanelShowFight();
        RunSeconds(3.1);
    }

    static ModeLogicManager* Battle() { return ModeLogicManager::m_Instance(); }
    static std::vector<std::shared_ptr<AttackAnimBase>>& Fighters() { return Battle()->AttackAnimBaseList; }
    static GameObject* Battlefield() {
        for (GameObject* root : World::Current().Scenes().ActiveScene()->GetRootGameObjects()) {
            if (root->Name() == "AttackShow") return root;
        }
        return nullptr;
    }
    static int32_t ActiveCoinDrops() {
        TemplatePool* pool = PoolManager::Instance()->FindPool("jinbi_eff");
        if (pool == nullptr) return 0;
        int32_t active = 0;
        for (const auto& copy : pool->m_objecs)
            active += copy && copy->ActiveSelf() ? 1 : 0;
        return active;
    }

    KUI_CompoundPanel* home = nullptr;
};

TEST_F(HomeFightShowTest, StartsTwoFightersOneSecondAfterEntryAndShowsTheBattlefield) {
    ASSERT_NE(Battlefield(), nullptr);
    EXPECT_FALSE(Battlefield()->ActiveSelf());
    home->EnterShowStartPanelShowFight();
    EXPECT_TRUE(Battle()->Is_CompoundPanel);
    RunSeconds(0.9);
    EXPECT_TRUE(Fighters().empty());
    RunSeconds(0.2);
    ASSERT_EQ(Fighters().size(), 2u);
    EXPECT_TRUE(Battlefield()->ActiveSelf());
    EXPECT_EQ(home->mOldAttackAnim.lock(), Fighters()[0]);
    EXPECT_EQ(home->mNewAttackAnim.lock(), Fighters()[1]);
    // The two come from opposite sides; an enemy walks in from z −6 while the panel is open.
    EXPECT_NE(Fighters()[0]->isPlayer, Fighters()[1]->isPlayer);
    for (const auto& fighter : Fighters())
        EXPECT_EQ(fighter->Pos_StartZ, fighter->isPlayer ? 6.0f : -6.0f);
}

TEST_F(HomeFightShowTest, StartsHiddenWhenTheShowIsNotWantedAnyMore) {
    home->EnterShowStartPanelShowFight();
    home->isShowAttackAnim = false;
    RunSeconds(1.5);
    ASSERT_EQ(Fighters().size(), 2u) << "the pair comes in behind the pop-up";
    EXPECT_FALSE(Battlefield()->ActiveSelf());
    for (const auto& fighter : Fighters()) {
        for (const SpriteRenderer* renderer :
             fighter->GetObj()->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_FALSE(renderer->Enabled());
    }
}

TEST_F(HomeFightShowTest, HidingTheShowHidesItsFightersWhileTheyGoOnAndShowingBringsThemBack) {
    home->EnterShowStartPanelShowFight();
    RunSeconds(1.1);
    ASSERT_EQ(Fighters().size(), 2u);
    const auto visible = [](const std::shared_ptr<AttackAnimBase>& fighter) {
        for (const SpriteRenderer* renderer :
             fighter->GetObj()->GetComponentsInChildren<SpriteRenderer>(true))
            if (!renderer->Enabled()) return false;
        return true;
    };
    home->ShowStartPanelShowFight(false);
    EXPECT_FALSE(Battlefield()->ActiveSelf());
    EXPECT_FALSE(visible(Fighters()[0]));
    const float walked = Fighters()[0]->mTime;
    RunSeconds(3.0);
    ASSERT_EQ(Fighters().size(), 3u) << "the cycle goes on";
    EXPECT_GT(Fighters()[1]->mTime, walked) << "and the fighters with it";
    EXPECT_FALSE(visible(Fighters()[2])) << "a newcomer comes in hidden";
    home->ShowStartPanelShowFight(true);
    EXPECT_TRUE(Battlefield()->ActiveSelf());
    for (const auto& fighter : Fighters())
        EXPECT_TRUE(visible(fighter));
}

// A fighter that died just before the home was left must not dissolve or pool its model later, when a
// battle may have taken that model for a unit of its own.
TEST_F(HomeFightShowTest, ADeadFightersLateStepsLeaveAModelTakenAgainAlone) {
    home->EnterShowStartPanelShowFight();
    RunSeconds(1.1);
    ASSERT_EQ(Fighters().size(), 2u);
    const std::shared_ptr<AttackAnimBase> dying = Fighters()[0];
    const Ref<GameObject> model(dying->GetObj());
    const auto dieOff = [&model] {
        auto material = AttackAnimBase::ModeMaterial(model->GetTransform()->Find("mode")->GetGameObject());
        return material ? material->GetFloat(AttackAnimBase::kDieOff) : 0.0f;
    };
    dying->Dead();
    home->ExitShowStartPanelShowFight();
    ASSERT_FALSE(model->ActiveSelf());
    // The battle takes models of that kind from the pool until it has this one.
    const GameObject* kind = GameModeManager::m_Instance()->GetObj(dying->mType, dying->isPlayer, 0, false);
    GameObject* taken = nullptr;
    for (int32_t i = 0; i < 8 && taken != model.Get(); ++i)
        taken = PoolManager::Instance()->Spawn(kind);
    ASSERT_EQ(taken, model.Get());
    RunSeconds(3.5);
    EXPECT_TRUE(model->ActiveSelf()) << "the dead fighter's return left the battle's unit alone";
    EXPECT_EQ(dieOff(), 0.0f) << "and its dissolve never started";
}

TEST_F(HomeFightShowTest, EachIndexSendsInItsTypeAndSideAndTheNextOne) {
    Battle()->Is_CompoundPanel = true;
    for (int32_t index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        home->ExitShowStartPanelShowFight();
        Battle()->Is_CompoundPanel = true;
        home->mAttackCount = 0;
        home->mAttackIndex = index;
        home->CreateArmyById();
        ASSERT_EQ(Fighters().size(), 2u);
        const Kind first = kOrder[static_cast<size_t>(index)];
        const Kind second = kOrder[static_cast<size_t>((index + 1) % 6)];
        EXPECT_EQ(Fighters()[0]->mType, first.type);
        EXPECT_EQ(Fighters()[0]->isPlayer, first.isPlayer);
        EXPECT_EQ(Fighters()[1]->mType, second.type);
        EXPECT_EQ(Fighters()[1]->isPlayer, second.isPlayer);
        EXPECT_EQ(home->mAttackIndex, (index + 2) % 6);
        EXPECT_EQ(home->mAttackCount, 2);
    }
}

TEST_F(HomeFightShowTest, RetiresTheOlderFighterEveryThreeSecondsAndSendsInTheNext) {
    Battle()->Is_CompoundPanel = true;
    home->mAttackCount = 0;
    home->mAttackIndex = 0;
    home->CreateArmyById();
    AttackAnimBase* first = home->mOldAttackAnim.lock().get();
    AttackAnimBase* second = home->mNewAttackAnim.lock().get();

    RunSeconds(2.9);
    EXPECT_FALSE(first->mAnimtor->GetBool("Dead"));
    RunSeconds(0.2);
    EXPECT_TRUE(first->mAnimtor->GetBool("Dead"));
    EXPECT_EQ(home->mOldAttackAnim.lock().get(), second);
    ASSERT_EQ(Fighters().size(), 3u);
    EXPECT_EQ(home->mNewAttackAnim.lock(), Fighters()[2]);
    EXPECT_EQ(Fighters()[2]->mType, kOrder[2].type);
    EXPECT_EQ(home->mAttackCount, 2);

    // Three seconds on, the first is hidden and off the list, the second retired, a fourth sent in.
    RunSeconds(3.0);
    EXPECT_TRUE(second->mAnimtor->GetBool("Dead"));
    ASSERT_EQ(Fighters().size(), 3u);
    EXPECT_EQ(Fighters()[0].get(), second);
    EXPECT_EQ(Fighters()[2]->mType, kOrder[3].type);
    EXPECT_EQ(Fighters()[2]->isPlayer, kOrder[3].isPlayer);
}

TEST_F(HomeFightShowTest, StoppingReturnsEveryModelAndPendingStepsStayHarmless) {
    home->EnterShowStartPanelShowFight();
    RunSeconds(1.1);
    ASSERT_EQ(Fighters().size(), 2u);
    std::vector<Ref<GameObject>> models;
    for (const auto& fighter : Fighters())
        models.emplace_back(fighter->GetObj());

    home->ExitShowStartPanelShowFight();
    EXPECT_TRUE(Fighters().empty());
    EXPECT_FALSE(Battle()->Is_CompoundPanel);
    EXPECT_FALSE(Battlefield()->ActiveSelf());
    for (const auto& model : models)
        EXPECT_FALSE(model->ActiveSelf());

    // The retire that was due still fires; with the show off it sends nobody in.
    RunSeconds(7.0);
    EXPECT_TRUE(Fighters().empty());
}

TEST_F(HomeFightShowTest, UpdateRunsEveryFighterOnlyWhileTheShowIsOn) {
    Battle()->Is_CompoundPanel = true;
    home->mAttackCount = 0;
    home->mAttackIndex = 0;
    home->CreateArmyById();
    home->UpdateAttackShow(0.25f);
    for (const auto& fighter : Fighters())
        EXPECT_EQ(fighter->mTime, 0.25f);
    Battle()->Is_CompoundPanel = false;
    home->UpdateAttackShow(0.25f);
    for (const auto& fighter : Fighters())
        EXPECT_EQ(fighter->mTime, 0.25f);
}

TEST_F(HomeFightShowTest, AnEnemysDeathDropsCoinsAndAPlayersDoesNot) {
    Battle()->Is_CompoundPanel = true;
    home->mAttackCount = 0;
    home->mAttackIndex = 0;  // an enemy mage, then a player sword
    home->CreateArmyById();
    const auto enemy = Fighters()[0];
    const auto player = Fighters()[1];
    ASSERT_FALSE(enemy->isPlayer);
    ASSERT_TRUE(player->isPlayer);

    player->Dead();
    EXPECT_EQ(ActiveCoinDrops(), 0);
    enemy->Dead();
    ASSERT_EQ(ActiveCoinDrops(), 1);
    ASSERT_TRUE(home->DiaoJinBi && home->DiaoJinBi->ActiveSelf()) << "the first pile";
    const Vector3 at = AttackAnimBase::WorldToStage(home->DiaoJinBi->GetTransform()->Position());
    EXPECT_NEAR(at.x, -1.2f, 1e-4f);
    EXPECT_NEAR(at.z, -0.2f, 1e-4f);
}

TEST_F(HomeFightShowTest, CoinDropsTakeTheirThreePlacesAndGoBackToThePool) {
    const std::array<Vector3, 3> places{{{-1.2f, 0, -0.2f}, {-1.25f, 0, -0.3f}, {-1.3f, 0, -0.27f}}};
    const std::array<Ref<GameObject>*, 3> piles{&home->DiaoJinBi, &home->DiaoJinBi1, &home->DiaoJinBi2};
    for (size_t i = 0; i < places.size(); ++i) {
        const Vector3& place = places[i];
        home->ShowJinBi(true);
        ASSERT_TRUE(*piles[i] && (*piles[i])->ActiveSelf());
        const Vector3 at = AttackAnimBase::WorldToStage((*piles[i])->GetTransform()->Position());
        EXPECT_NEAR(at.x, place.x, 1e-4f);
        EXPECT_NEAR(at.z, place.z, 1e-4f);
    }
    EXPECT_EQ(ActiveCoinDrops(), 3);
    home->ShowJinBi(false);
    EXPECT_EQ(ActiveCoinDrops(), 0);
}

TEST_F(HomeFightShowTest, ACoinDropSwitchesItselfOffWhenItHasFallen) {
    home->ShowJinBi(true);
    EXPECT_EQ(ActiveCoinDrops(), 1);
    RunSeconds(1.6);
    EXPECT_EQ(ActiveCoinDrops(), 0);
}

// The home panel lets the world show through the band above the board (the top 150 to 520 of 1920
// reference pixels); the fighters' walk on the show's ground must lie in it, seen from the battle
// camera's start point.
TEST_F(HomeFightShowTest, TheMainCameraShowsTheLaneInTheBandAboveTheBoard) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(AttackAnimBase::ShowHost(), nullptr);
    EXPECT_EQ(camera->GetTransform()->Position(), Vector3(0.0f, 12.0f, -4.3f));
    for (float z : {-6.0f, -0.5f, 0.0f, 0.5f, 6.0f}) {
        SCOPED_TRACE(z);
        for (float y : {0.0f, 1.7f}) {
            const Vector3 seen = camera->WorldToViewportPoint(AttackAnimBase::StageToWorld({0.0f, y, z}));
            EXPECT_GT(seen.z, 0.0f);
            EXPECT_GE(seen.x, 0.0f);
            EXPECT_LE(seen.x, 1.0f);
            EXPECT_GE(seen.y, 1.0f - 520.0f / 1920.0f);
            EXPECT_LE(seen.y, 1.0f - 150.0f / 1920.0f);
        }
    }
}

}  // namespace

TEST_F(HomeFightShowTest, AFighterFreedOffStageIsNotTakenForTheNewcomerInItsPlace) {
    Battle()->Is_CompoundPanel = true;
    home->mAttackCount = 0;
    home->mAttackIndex = 0;
    home->CreateArmyById();  // two on stage; the older retires in 3 s
    FighterSlots slots;
    const auto make = [&slots] {
        GameObject* model =
            PoolManager::Instance()->Spawn(GameModeManager::m_Instance()->GetObj(1, false, 0, false));
        return std::allocate_shared<AttackAnimBase>(SlotAllocator<AttackAnimBase>(slots), 1, false, model);
    };
    // The older fighter leaves the stage and is freed before its retire is due.
    auto older = make();
    const AttackAnimBase* olderAddress = older.get();
    Fighters()[0] = older;
    home->mOldAttackAnim = older;
    Fighters().erase(Fighters().begin());
    older.reset();
    // A newcomer enters; with the older one forgotten, its storage would be free for it.
    const std::shared_ptr<AttackAnimBase> newcomer = make();
    Fighters().push_back(newcomer);
    const std::shared_ptr<AttackAnimBase> newer = home->mNewAttackAnim.lock();

    RunSeconds(3.1);
    EXPECT_FALSE(newcomer->mAnimtor->GetBool("Dead"))
        << "newcomer at the freed fighter's address: " << (newcomer.get() == olderAddress);
    EXPECT_EQ(home->mOldAttackAnim.lock(), newer);
}
