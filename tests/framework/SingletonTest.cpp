/*
 * Checks the singleton bases. Single and BaseManager supply their own instance on access, while
 * Monsigle and OrvelSington hand out a component that has been added to a game object and read
 * null before one exists. A manager instance outlives a single test, so its initialised state can
 * carry over to the next.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "framework/BaseManager.h"
#include "framework/Monsigle.h"
#include "framework/OrvelSington.h"
#include "framework/Single.h"

namespace {

struct Counted : Single<Counted> {
    static inline int constructed = 0;
    Counted() { ++constructed; }
};

struct PlainManager : BaseManager<PlainManager> {};

// Init reports success, yet without the base call nothing marks the manager as initialised.
struct ForgetfulManager : BaseManager<ForgetfulManager> {
    bool Init(const ParamArray&) override { return true; }  // does not call the base
};

class HubA : public Monsigle<HubA> {
    LANEKEEP_COMPONENT(HubA)
};
class HubB : public Monsigle<HubB> {
    LANEKEEP_COMPONENT(HubB)
};
class HubC : public OrvelSington<HubC> {
    LANEKEEP_COMPONENT(HubC)
};

}  // namespace

TEST(Single, CreatesOneInstanceOnFirstAccess) {
    // Holds because Counted is local to this source and nothing touches it earlier.
    EXPECT_EQ(Counted::constructed, 0);
    Counted* first = Counted::m_Instance();
    EXPECT_EQ(Counted::m_Instance(), first);
    EXPECT_EQ(Counted::constructed, 1);
}

TEST(BaseManager, CountsAsInitialisedOnlyWhenTheBaseInitRan) {
    EXPECT_FALSE(PlainManager::m_Instance()->CheckIsInit());
    EXPECT_TRUE(PlainManager::m_Instance()->Init({}));
    EXPECT_TRUE(PlainManager::m_Instance()->CheckIsInit());
    ForgetfulManager::m_Instance()->Init({});
    EXPECT_FALSE(ForgetfulManager::m_Instance()->CheckIsInit());
}

TEST(BaseManager, DefaultOperationsDoNothing) {
    PlainManager* m = PlainManager::m_Instance();
    m->Update(0.5f, 0.5f);
    m->ParseText("anything");
    // Exit also ends an initialised state left by the test above, which uses the same instance.
    EXPECT_TRUE(m->Exit());
    EXPECT_FALSE(m->CheckIsInit());
}

TEST(Monsigle, IsNullBeforeItsObjectExistsAndFollowsTheNewestObject) {
    EXPECT_EQ(HubA::Instance(), nullptr);
    auto* first = engine::GameObject::Create("A1")->AddComponent<HubA>();
    EXPECT_EQ(HubA::Instance(), first);
    auto* second = engine::GameObject::Create("A2")->AddComponent<HubA>();
    EXPECT_EQ(HubA::Instance(), second);
    EXPECT_TRUE(first->IsActiveAndEnabled()) << "the first object keeps working";
}

TEST(Monsigle, KeepsASlotPerClassAcrossBothBases) {
    auto* a = engine::GameObject::Create("A")->AddComponent<HubA>();
    // HubB shares its base template with HubA, and HubC uses another; a common slot would return a
    // here.
    EXPECT_EQ(HubB::Instance(), nullptr);
    EXPECT_EQ(HubC::Instance(), nullptr);
    auto* c = engine::GameObject::Create("C")->AddComponent<HubC>();
    EXPECT_EQ(HubA::Instance(), a);
    EXPECT_EQ(HubC::Instance(), c);
}

TEST(Monsigle, ReadsNullOnceTheRegisteredObjectIsDestroyed) {
    auto* a = engine::GameObject::Create("A")->AddComponent<HubA>();
    // The object goes at once, with no frame in between, so Instance has to notice the loss by the
    // very next call.
    engine::Object::DestroyImmediate(a->GetGameObject());
    EXPECT_EQ(HubA::Instance(), nullptr);
}
