// The content the enemy bomber relies on: its bomb, a ballistic shot tagged for the player side's bomb
// handling, and its model with the body parts its blast hides, the throwing clip's events and the death
// clips that raise the blast and then give the body back to its pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/enemies/MonterTypeZhaDan.h"
#include "battle/units/Radar.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetBundle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Inspects the loaded prefab templates directly; the tests spawn nothing and step no frames.
// Template loads a bundle and returns its prefab's root. Events does no loading itself, so the
// model test calls Template on the same bundle first. Events lists one animator state's event
// names and At turns a name into its index, so the order of events in a clip is compared as plain
// integers.
class EnemyBomberContentTest : public HeadlessWorld {
protected:
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // The events of a state of the bomber's controller "unit", in time order.
    static std::vector<std::string> Events(const std::string& state) {
        std::vector<std::string> names;
        const std::shared_ptr<AnimatorController> found =
            ABManagerDepend::m_Instance()->GetResource<AnimatorController>("single/prefab/monter_zhadanren",
                                                                           "unit");
        // A missing controller or state gives an empty list, which At reports as -1 and the
        // callers' ASSERT_GE turns into a failure.
        if (!found) return names;
        const int32_t index = found->FindState(0, state);
        if (index < 0) return names;
        // Nothing is sorted here: the order checks rest on the order in which the state stores its
        // events.
        for (const AnimatorEvent& event : found->Layers()[0].states[static_cast<size_t>(index)].events)
            names.push_back(event.function);
        return names;
    }
    static ptrdiff_t At(const std::vector<std::string>& names, const char* name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : found - names.begin();
    }
};

TEST_F(EnemyBomberContentTest, TheBombIsABallisticShotTaggedForThePlayersSide) {
    const GameObject* bomb = Template("zhadan");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Tag(), "zhadan");
    const Collider* collider = bomb->GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_NE(bomb->GetComponent<Rigidbody>(), nullptr) << "the step sweeps it";
    EXPECT_NE(bomb->GetComponent<Radar>(), nullptr);
    // A bare behaviour with no unit attached is enough for the lookup; comparing pointers proves
    // it reaches this very template.
    MonterTypeZhaDan bomber;
    EXPECT_EQ(bomber.Monterflybow(), bomb) << "the behaviour's lookup finds it";
}

TEST_F(EnemyBomberContentTest, TheBomberModelCarriesItsBodyPartsAndItsClipEvents) {
    const GameObject* model = Template("monter_zhadanren");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(MonterTypeZhaDan::Model(), model);
    // The first three are the parts the bomber scenario expects to be inactive after the blast.
    for (const char* child : {"mode", "Bip001", "Role_zhdan", "eff_jinbi", "eff_dead", "effdiaoxue"}) {
        const Transform* found = model->GetTransform()->Find(child);
        ASSERT_NE(found, nullptr) << child;
    }
    EXPECT_NE(model->GetComponent<Animator>(), nullptr);
    const std::vector<std::string> attack = Events("Attack");
    // Needed before the comparison: a missing throw event would be -1 and count as earlier than
    // any event found. A missing second event fails by itself, as 0 < -1 is false.
    ASSERT_GE(At(attack, "ShoutMonter"), 0);
    EXPECT_LT(At(attack, "ShoutMonter"), At(attack, "NewMonterShout")) << "the throw before the clip's end";
    const std::vector<std::string> death = Events("Dead");
    ASSERT_GE(At(death, "PlayMontrDead"), 0);
    EXPECT_LT(At(death, "PlayMontrDead"), At(death, "GameFlase")) << "the blast, then the return to the pool";
}

}  // namespace
