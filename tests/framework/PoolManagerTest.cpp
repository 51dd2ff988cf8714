/*
 * Exercises the object pools from first spawn to return, reuse, clearing and destruction. Pools
 * are found by the template's name, and a copy lives either under the pool's own holder or under a
 * parent the caller gives; each kind is kept in its own list and has its own return call.
 * CountingNotices rides on the templates, so its copies record the notices they get. Later tests
 * use PoolUse, which ties a copy to one spawn, so that a late return or delayed step cannot affect
 * the copy's next user.
 */
#include "framework/PoolManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/World.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolObject.h"

using namespace engine;

namespace {

// Counts the pool's notices on each copy; a message reaches it only while its object is active.
class CountingNotices : public PoolObject {
    LANEKEEP_COMPONENT(CountingNotices)

public:
    void OnSpawn() override {
        ++spawns;
        // Reading the count inside the notice shows whether the new use had already begun when
        // OnSpawn ran; a test reading it after Spawn could not tell.
        useAtSpawn = GetGameObject()->UseCount();
    }
    void OnUnSpawn() override { ++unspawns; }

    int spawns = 0;
    int unspawns = 0;
    uint32_t useAtSpawn = 0;
};

// The component is dereferenced unchecked, so this and Unspawns are only for objects that carry
// CountingNotices, such as copies of the fixture's templates.
int Spawns(GameObject* go) {
    return go->GetComponent<CountingNotices>()->spawns;
}
int Unspawns(GameObject* go) {
    return go->GetComponent<CountingNotices>()->unspawns;
}

class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is one instance shared by the tests, so pools left by an earlier one would
        // otherwise supply copies of a "Coin" template that is gone.
        PoolManager::Instance()->Clear();
        coin_ = MakeTemplate("Coin");
        arrow_ = MakeTemplate("Arrow");
    }
    // TearDown runs before the fixture's members are destroyed, so the pools are cleared while
    // coin_ and arrow_ still exist.
    void TearDown() override { PoolManager::Instance()->Clear(); }

    static std::unique_ptr<GameObject> MakeTemplate(const std::string& name) {
        // The caller's unique_ptr owns the template, so a test can end its life early by resetting
        // it.
        auto go = GameObject::CreateDetached(name);
        go->AddComponent<CountingNotices>();
        return go;
    }

    PoolManager& pools() { return *PoolManager::Instance(); }

    std::unique_ptr<GameObject> coin_;
    std::unique_ptr<GameObject> arrow_;
};

}  // namespace

TEST_F(Pools, SpawnsNewCopiesUntilOneIsReturnedAndThenReusesIt) {
    GameObject* a = pools().Spawn(coin_.get());
    GameObject* b = pools().Spawn(coin_.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Name(), "Coin(Clone)");

    TemplatePool* pool = pools().FindPool("Coin");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(a->GetTransform()->Parent(), pool->ParentPos());
    EXPECT_EQ(pool->ParentPos()->GetGameObject()->Name(), "Coin");
    EXPECT_EQ(pool->ParentPos()->Parent(), nullptr) << "the holder is a root object";

    pools().Unspawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    // b is still in use, so a is the only free copy, and the list stays at two entries.
    EXPECT_EQ(pools().Spawn(coin_.get()), a);
    EXPECT_EQ(pool->m_objecs.size(), 2u);
}

TEST_F(Pools, HandsOutTheFreeCopyLatestInTheList) {
    GameObject* first = pools().Spawn(coin_.get());
    GameObject* second = pools().Spawn(coin_.get());
    pools().Spawn(coin_.get());
    pools().Unspawn(second);
    // Returning second before first separates list position from return time: if the latest return
    // won, first would come out next. The third copy stays busy and is no candidate.
    pools().Unspawn(first);
    EXPECT_EQ(pools().Spawn(coin_.get()), second);
    EXPECT_EQ(pools().Spawn(coin_.get()), first);
}

TEST_F(Pools, NotifiesAfterActivatingAndBeforeDeactivating) {
    GameObject* copy = pools().Spawn(coin_.get());
    EXPECT_EQ(Spawns(copy), 1);
    pools().Unspawn(copy);
    // The component hears messages only while its object is active, so a count of 1 proves that
    // the notice was sent before the copy was switched off.
    EXPECT_EQ(Unspawns(copy), 1);

    pools().Unspawn(copy);
    EXPECT_FALSE(copy->ActiveSelf()) << "returning a free copy leaves it free";
    EXPECT_EQ(pools().Spawn(coin_.get()), copy);
    EXPECT_EQ(Spawns(copy), 2);
}

TEST_F(Pools, TemplatesOfOneNameShareAPool) {
    auto otherCoin = GameObject::CreateDetached("Coin");
    // The tag is the only difference between the two templates, so it reveals which of them b was
    // copied from.
    otherCoin->SetTag("Other");
    GameObject* a = pools().Spawn(coin_.get());
    GameObject* b = pools().Spawn(otherCoin.get());
    EXPECT_EQ(pools().PoolNames(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(b->Tag(), "Untagged") << "the pool keeps copying the template it was made for";
    EXPECT_TRUE(pools().FindPool("Coin")->Contain(a));
    EXPECT_TRUE(pools().FindPool("Coin")->Contain(b));
}

TEST_F(Pools, SpawnUnderAParentReusesAnyInactiveChildThere) {
    GameObject* parent = GameObject::Create("Flights");
    GameObject* stranger = GameObject::Create("Stranger", parent->GetTransform());
    GameObject* busy = GameObject::Create("Busy", parent->GetTransform());
    // Neither child came from a pool; stranger qualifies for reuse merely by being inactive, and
    // busy must be passed over.
    stranger->SetActive(false);

    EXPECT_EQ(pools().panrtSpawn(coin_.get(), parent->GetTransform()), stranger);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_TRUE(busy->ActiveSelf());
    EXPECT_TRUE(pools().FindPool("Coin")->m_newObj.empty()) << "a reused stranger is not the pool's copy";

    // Both children are active by now, so a new copy has to be made. It is recorded in the parent
    // list, not in the holder list that Contain looks through.
    GameObject* copy = pools().panrtSpawn(coin_.get(), parent->GetTransform());
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(pools().FindPool("Coin")->panrtContain(copy));
    EXPECT_FALSE(pools().FindPool("Coin")->Contain(copy));
    EXPECT_EQ(Spawns(copy), 1);

    // With stranger and copy both inactive, the choice falls on the later child.
    stranger->SetActive(false);
    pools().UnspawnPanrt(copy);
    EXPECT_EQ(Unspawns(copy), 1);
    EXPECT_EQ(pools().panrtSpawn(coin_.get(), parent->GetTransform()), copy) << "the last inactive child";
}

TEST_F(Pools, UnspawnAllReturnsEveryHandedOutCopyOfEveryPoolOnce) {
    GameObject* parent = GameObject::Create("Flights");
    GameObject* coinA = pools().Spawn(coin_.get());
    GameObject* coinB = pools().Spawn(coin_.get());
    GameObject* placed = pools().panrtSpawn(coin_.get(), parent->GetTransform());
    GameObject* arrow = pools().Spawn(arrow_.get());
    GameObject* freeArrow = pools().Spawn(arrow_.get());
    // This arrow has had its notice already, so UnspawnAll must leave its count at 1, the same
    // number as the copies it returns itself.
    pools().Unspawn(freeArrow);

    pools().UnspawnAll();
    for (GameObject* go : {coinA, coinB, placed, arrow, freeArrow}) {
        EXPECT_FALSE(go->ActiveSelf()) << go->Name();
        EXPECT_EQ(Unspawns(go), 1) << "free copies are not returned again";
    }
}

TEST_F(Pools, ReturningAStrangerIsLoggedAndChangesNothing) {
    GameObject* stranger = GameObject::Create("Stranger");
    GameObject* copy = pools().Spawn(coin_.get());
    LogCapture log;
    // One warning is due for each of three refusals: an object of no pool, a holder copy passed to
    // the parent-list return, and null.
    pools().Unspawn(stranger);
    pools().UnspawnPanrt(copy);
    pools().Unspawn(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_TRUE(copy->ActiveSelf()) << "a holder copy is not returned through the parent list";
}

TEST_F(Pools, CopiesDestroyedElsewhereAreDroppedAndTheHolderIsRemade) {
    GameObject* a = pools().Spawn(coin_.get());
    pools().Unspawn(a);
    TemplatePool* pool = pools().FindPool("Coin");
    // Destroying the holder destroys its child a too, so the pool is left with a dead entry. The
    // next spawn has to drop that entry and build a new holder, which is why the list then counts
    // 1 and not 2.
    Object::DestroyImmediate(pool->ParentPos()->GetGameObject());

    GameObject* b = pools().Spawn(coin_.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool->m_objecs.size(), 1u);
    EXPECT_EQ(b->GetTransform()->Parent(), pool->ParentPos());
    EXPECT_EQ(Spawns(b), 1);
}

TEST_F(Pools, ClearForgetsThePoolsButLeavesTheCopies) {
    GameObject* a = pools().Spawn(coin_.get());
    pools().Unspawn(a);
    // The Ref can tell whether the object still exists after Clear; the raw pointer a cannot.
    const Ref<GameObject> kept(a);
    pools().Clear();
    EXPECT_TRUE(pools().PoolNames().empty());

    GameObject* b = pools().Spawn(coin_.get());
    EXPECT_NE(b, a);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(Pools, AGoneTemplateStillServesFreeCopiesButMakesNoNewOnes) {
    GameObject* a = pools().Spawn(coin_.get());
    pools().Unspawn(a);
    // The pool outlives its template and is still found by name, so sameName reaches it. The first
    // spawn needs only the free copy; the second would have to copy the destroyed template, so it
    // logs an error and gives null.
    coin_.reset();
    auto sameName = GameObject::CreateDetached("Coin");

    EXPECT_EQ(pools().Spawn(sameName.get()), a);
    LogCapture log;
    EXPECT_EQ(pools().Spawn(sameName.get()), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Coin"));
}

TEST_F(Pools, ASceneObjectCanBeTheTemplate) {
    GameObject* original = GameObject::Create("Effect");
    original->AddComponent<CountingNotices>();
    GameObject* copy = pools().Spawn(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(Spawns(copy), 1);
    // The template itself is never handed out, so it gets no notice.
    EXPECT_EQ(Spawns(original), 0);
}

TEST_F(Pools, EverySpawnBeginsANewUseOfTheCopy) {
    GameObject* parent = GameObject::Create("Flights");
    GameObject* copy = pools().Spawn(coin_.get());
    EXPECT_EQ(copy->UseCount(), 1u);
    EXPECT_EQ(copy->GetComponent<CountingNotices>()->useAtSpawn, 1u) << "\"OnSpawn\" sees the new use";
    // first stands for use number 1. It stays current through the return and ends when the next
    // spawn raises the count to 2.
    const PoolUse first = PoolUse::Of(copy);
    EXPECT_TRUE(first.IsCurrent());
    EXPECT_EQ(first.Get(), copy);

    pools().Unspawn(copy);
    EXPECT_TRUE(first.IsCurrent()) << "a return ends nothing until the copy is handed out again";
    ASSERT_EQ(pools().Spawn(coin_.get()), copy);
    EXPECT_FALSE(first.IsCurrent());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_TRUE(PoolUse::Of(copy).IsCurrent());
    EXPECT_EQ(PoolUse::Of(copy).Count(), 2u);

    GameObject* placed = pools().panrtSpawn(coin_.get(), parent->GetTransform());
    EXPECT_EQ(placed->UseCount(), 1u) << "spawning under a parent counts too";
    // copy is at its second use here, and Instantiate must not carry that count over.
    EXPECT_EQ(Instantiate(copy)->UseCount(), 0u) << "a plain copy starts unused";

    const PoolUse gone = PoolUse::Of(placed);
    Object::DestroyImmediate(placed);
    EXPECT_FALSE(gone.IsCurrent());
    EXPECT_FALSE(PoolUse().IsCurrent());
    EXPECT_FALSE(PoolUse::Of(nullptr));
}

TEST_F(Pools, AReturnMadeForAnEndedUseLeavesTheNextUseAlone) {
    GameObject* parent = GameObject::Create("Flights");
    GameObject* copy = pools().Spawn(coin_.get());
    GameObject* placed = pools().panrtSpawn(coin_.get(), parent->GetTransform());
    // Both uses are recorded before the return, so the respawns below turn them into ended ones.
    const PoolUse old = PoolUse::Of(copy);
    const PoolUse oldPlaced = PoolUse::Of(placed);
    pools().Unspawn(copy);
    pools().UnspawnPanrt(placed);
    ASSERT_EQ(pools().Spawn(coin_.get()), copy);
    ASSERT_EQ(pools().panrtSpawn(coin_.get(), parent->GetTransform()), placed);

    // Both copies are active again, so their state alone would allow a return; only the use number
    // tells the old user from the new one.
    EXPECT_FALSE(pools().Unspawn(old));
    EXPECT_FALSE(pools().UnspawnPanrt(oldPlaced));
    EXPECT_FALSE(pools().FindPool("Coin")->UnSpawn(old));
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(placed->ActiveSelf());
    EXPECT_EQ(Unspawns(copy), 1);

    EXPECT_TRUE(pools().Unspawn(PoolUse::Of(copy)));
    EXPECT_TRUE(pools().UnspawnPanrt(PoolUse::Of(placed)));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(placed->ActiveSelf());
}

// A fallen unit's steps: a dissolve after 1 s and its return after 3 s, each made for that use. The
// copy is returned early (a restart) and handed to a new user before either step is due.
TEST_F(Pools, DelayedStepsOfAReturnedCopyNeverTouchItsNewUser) {
    Time::SetTimeScale(1.0f);
    struct Case {
        const char* what;
        bool interrupted;
    };
    for (const Case& c : {Case{"left alone", false}, Case{"returned and reused mid-delay", true}}) {
        SCOPED_TRACE(c.what);
        GameObject* copy = pools().Spawn(coin_.get());
        // The second pass gets the copy the first pass returned, which still carries "Dissolved",
        // so the tag has to be reset.
        copy->SetTag("Untagged");
        const PoolUse use = PoolUse::Of(copy);
        CoroutineHelper* delays = CoroutineHelper::Instance();
        // The step captures the use and not the object pointer, which would still be valid after
        // the copy changed hands. Get gives null once the use has ended, and the tag is left
        // alone.
        delays->DelayRunByTime(1.0f, [use] {
            if (GameObject* go = use.Get()) go->SetTag("Dissolved");
        });
        delays->DelayRunByTime(3.0f, [use] { PoolManager::Instance()->Unspawn(use); });

        // Counting sixty frames to a second, this stops at 0.5 s, ahead of both steps; the 240
        // frames below go on to 4.5 s, past both.
        World::Current().RunFrames(30);
        if (c.interrupted) {
            pools().Unspawn(copy);
            ASSERT_EQ(pools().Spawn(coin_.get()), copy) << "the same copy, a new use";
        }
        World::Current().RunFrames(4 * 60);
        EXPECT_EQ(copy->Tag(), c.interrupted ? "Untagged" : "Dissolved");
        // Left alone, the copy was returned by its own delayed step. Interrupted, that step
        // belongs to an ended use, so the new user's copy must still be active.
        EXPECT_EQ(copy->ActiveSelf(), c.interrupted);
        if (copy->ActiveSelf()) pools().Unspawn(copy);
    }
    CoroutineHelper::Instance()->Stop();
}
