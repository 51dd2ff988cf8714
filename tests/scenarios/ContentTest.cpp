// The shipped content against what the code expects of it: every bundle loads without a warning, every
// prefab can be instantiated, and every panel with a class opens and closes with all its child paths,
// sprites and animation states in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonsterTag.h"
#include "battle/interface/ChatInfoManager.h"
#include "battle/interface/EndBoxItem.h"
#include "battle/interface/GameChatSoloItem.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/MultiHpBar.h"
#include "battle/units/AnimationEvent.h"
#include "battle/units/TriggerEnter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/EmojiText.h"
#include "framework/LocalizationManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A key is the folder of a bundle.json relative to assets, written with forward slashes on any
// platform, so assets/multi/kui_chatpanel/bundle.json gives "multi/kui_chatpanel". The tests use
// the same form when they load bundles by key path.
std::vector<std::string> AllBundleKeys() {
    std::vector<std::string> keys;
    const fs::path assets = fs::path(ContentRoot::Path()) / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().filename() != "bundle.json") continue;
        keys.push_back(fs::relative(entry.path().parent_path(), assets).generic_string());
    }
    // The order in which a directory iterator visits entries is unspecified. Sorting makes the
    // tests load bundles in the same order on each machine, so a failure that depends on load
    // order can be repeated.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Joins the text of records at warning level or above, one per line, and gives an empty string
// when there are none. Callers compare the result with "" instead of asking whether it is empty,
// so a failed check prints the offending messages.
std::string Warnings(const LogCapture& log) {
    std::string all;
    for (const LogRecord& r : log.Records()) {
        if (r.level >= LogLevel::Warning) all += "\n  " + r.text;
    }
    return all;
}

// Adds nothing to HeadlessWorld; the separate name only groups these tests into their own suite.
class ContentTest : public HeadlessWorld {};

}  // namespace

TEST_F(ContentTest, EveryBundleLoadsWithItsDependenciesWithoutAWarning) {
    const std::vector<std::string> keys = AllBundleKeys();
    // Without this check an empty or misplaced content folder would leave the loop with nothing to
    // do and the test would pass.
    ASSERT_FALSE(keys.empty());
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const std::string& key : keys) {
        if (key == "StreamingAssets") continue;
        loader->Init({});
        // The capture starts after Init, so what is logged from here on belongs to loading this
        // one bundle and its dependencies.
        LogCapture log;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const AssetbBundleDependPacket* packet = loader->Packet(key);
        // This has to be an ASSERT, because the next check dereferences the packet. The captured
        // warnings are added to the message since they probably tell why the load failed.
        ASSERT_NE(packet, nullptr) << key << Warnings(log);
        // The bundle may hold more assets than it has entries, so the test is not for equality.
        // Three entries with five assets pass; three entries with two assets fail, because at
        // least one entry produced nothing.
        EXPECT_LE(packet->mAssetBundle->Entries().size(), packet->mAssetBundle->AllAssets().size())
            << key << ": an asset did not load";
        EXPECT_EQ(Warnings(log), "") << key;
    }
}

TEST_F(ContentTest, EveryBundleOfTheManifestExistsAndEveryDependencyToo) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    // The manifest is read straight after Init, with no bundle loaded by the test. An empty one
    // would make the loop below pass without comparing anything.
    ASSERT_FALSE(loader->manifest.empty());
    const std::vector<std::string> keys = AllBundleKeys();
    for (const auto& [key, deps] : loader->manifest) {
        // Names are looked up among the folders found on disk, with no key filtered out. EXPECT
        // rather than ASSERT lets one run report all the missing bundles and dependencies
        // together.
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        for (const std::string& dep : deps)
            EXPECT_NE(std::find(keys.begin(), keys.end(), dep), keys.end()) << dep;
    }
}

TEST_F(ContentTest, EveryPrefabCanBeInstantiatedWithoutAWarning) {
    ContentRoot::Locate();
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // Init runs once here, before the loop, while the loading test above repeats it for each key.
    loader->Init({});
    for (const std::string& key : AllBundleKeys()) {
        if (key == "StreamingAssets") continue;
        // One capture spans the load, the instantiation and the destruction of all prefabs in the
        // bundle, so a warning from any of these steps fails the check at the end of the loop
        // body.
        LogCapture log;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const AssetbBundleDependPacket* packet = loader->Packet(key);
        ASSERT_NE(packet, nullptr) << key;
        for (const auto& [name, asset] : packet->GetAllResource()) {
            // The cast gives null for sprites, clips and other assets that are no prefabs, and
            // those are skipped.
            auto prefab = std::dynamic_pointer_cast<PrefabAsset>(asset);
            if (!prefab) continue;
            GameObject* copy = Instantiate(prefab->Template());
            ASSERT_NE(copy, nullptr) << key << "/" << name;
            // The copy is removed at once rather than at the end of a frame. No frame runs in this
            // loop, so a deferred destruction would let copies pile up in the scene.
            Object::DestroyImmediate(copy);
        }
        EXPECT_EQ(Warnings(log), "") << key;
    }
}

// Takes panels from the manager's own table, so a panel added there with a class and a bundle is
// covered without a change here. StartGame comes first because the panels are opened in a running
// game.
TEST_F(ContentTest, EveryPanelWithAClassOpensAndClosesWithAllItsWidgets) {
    StartGame();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    int opened = 0;
    for (const auto& [name, bundle] : ABUIManagerDepend::PanelTable()) {
        if (!ABUIManagerDepend::HasPanelClass(name)) continue;
        // A table entry whose bundle is not in the content folder is passed over silently. The
        // count at the end of the test keeps such skips from emptying it.
        if (!ContentRoot::Exists("assets/multi/" + bundle + "/bundle.json")) continue;
        LogCapture log;
        ASSERT_NE(panels->OpenUI(name, false, nullptr, 1.0f, true, {}), nullptr) << name;
        // The panel gets a second of running time before its state is read, so what it does in its
        // first frames also falls under the log capture.
        RunSeconds(1.0);
        EXPECT_TRUE(panels->CheckIsActive(name)) << name;
        panels->CloseUI(name, false, true, nullptr, 1.0f, {});
        // Destruction is not expected at the moment of the call: GetUI has to return null only
        // after this further second.
        RunSeconds(1.0);
        EXPECT_EQ(panels->GetUI(name), nullptr) << name << " was not destroyed";
        EXPECT_EQ(Warnings(log), "") << name;
        ++opened;
    }
    // A lower bound, not the exact number, so new panels need no edit. It fails if the two skips
    // above leave fewer than three panels tested.
    EXPECT_GE(opened, 3);
}

namespace {

// What the battle reads of each battlefield template: its child paths.
struct TemplateExpectation {
    std::string name;
    // Paths are relative to the prefab root, with a slash between levels. An empty list means that
    // only the prefab itself has to exist.
    std::vector<std::string> paths;
};

// Builds 34 expectations: 4 scenes, 2 barricade rows, 6 towers, 4 oilfields and 18 arrow towers.
// Each name serves as both the last part of the bundle key and the name of the prefab in it.
std::vector<TemplateExpectation> BattlefieldTemplates() {
    std::vector<TemplateExpectation> all;
    for (const char* scene : {"scene0", "scene1", "scene2", "scene3"})
        all.push_back({scene, {}});
    for (const char* row : {"new_zhalan_army", "new_zhalan_monster"})
        all.push_back({row, {"eff_left", "eff_right"}});
    // Towers are listed for scenes 0, 1 and 3 only, while the scene and oilfield lists also
    // contain scene 2.
    for (const char* base : {"scene0_tower_army", "scene1_tower_army", "scene3_tower_army",
                             "scene0_tower_monster", "scene1_tower_monster", "scene3_tower_monster"})
        all.push_back({base, {"mode", "eff_hudun", "effdead", "HpShow", "HpShow/hpProgress", "HpShowPoint"}});
    for (const char* field : {"scene0_oilfield", "scene1_oilfield", "scene2_oilfield", "scene3_oilfield"})
        all.push_back({field, {}});
    // The upper bound is included, so there are nine skins, 0 to 8, the same range that the model
    // lookup below is tried with.
    for (int32_t skin = 0; skin <= 8; ++skin) {
        // The army version must have "eff_hudun"; the monster version below is not asked for it.
        // The other five paths are the same on both sides.
        all.push_back({"eff_jianta_army_" + std::to_string(skin),
                       {"effdead", "HpShow", "HpShow/hpProgress", "jianta", "eff_hudun", "gongjian"}});
        all.push_back({"eff_jianta_monster_" + std::to_string(skin),
                       {"effdead", "HpShow", "HpShow/hpProgress", "jianta", "gongjian"}});
    }
    return all;
}

}  // namespace

TEST_F(ContentTest, EveryBattlefieldTemplateHasTheChildrenTheBattleReads) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    for (const TemplateExpectation& t : BattlefieldTemplates()) {
        const std::string key = "single/prefab/" + t.name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const auto prefab = loader->GetResource<PrefabAsset>(key, t.name);
        ASSERT_NE(prefab, nullptr) << key;
        // Child paths can be read from the template itself, so no copy is made for this part.
        const Transform* root = prefab->Template()->GetTransform();
        for (const std::string& path : t.paths)
            EXPECT_NE(root->Find(path), nullptr) << key << ": " << path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It selects both the army and the monster row.
        if (t.name.rfind("new_zhalan_", 0) == 0) {
            // The barricades first, then the two effects, which are no barricades.
            ASSERT_EQ(root->ChildCount(), 9) << key;
            // The order matters here, not just the presence: with nine children, indices 0 to 6
            // are barricades and 7 and 8 the effects. The count is asserted first so that these
            // two indices exist.
            EXPECT_EQ(root->GetChild(7)->GetGameObject()->Name(), "eff_left");
            EXPECT_EQ(root->GetChild(8)->GetGameObject()->Name(), "eff_right");
        }
        if (t.name.rfind("eff_jianta_", 0) == 0) {
            // A copy, whose animators have resolved their controllers.
            GameObject* copy = Instantiate(prefab->Template());
            const Animator* tower = copy->GetComponent<Animator>();
            ASSERT_NE(tower, nullptr) << key;
            EXPECT_TRUE(tower->HasState(0, "eff_jianta_chuxian")) << key;
            const Animator* bow =
                copy->GetTransform()->Find("gongjian")->GetGameObject()->GetComponent<Animator>();
            ASSERT_NE(bow, nullptr) << key;
            EXPECT_TRUE(bow->HasParameter("Attack")) << key;
            Object::DestroyImmediate(copy);
        }
    }
}

TEST_F(ContentTest, TheMainSceneHasTheRootOfTheSceneSets) {
    StartGame();
    EXPECT_NE(FindAny(SceneModeManager::kRootName), nullptr);
    // The start-up shows the level's set behind the home panel.
    GameObject* root = FindAny(SceneModeManager::kRootName);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(SceneModeManager::m_Instance()->Instance("scene0"), nullptr);
    // Active in the hierarchy is stricter than active by itself: a hidden parent would also make
    // this fail.
    EXPECT_TRUE(SceneModeManager::m_Instance()->Instance("scene0")->ActiveInHierarchy());
}

namespace {

// Every model name the battle's model lookup can produce: each army type on both sides, every skin and
// monster level, big or not, and the three bosses.
std::set<std::string> EveryModelName() {
    // The loops make 4 x 2 x (9 + 101) = 880 lookups, but many give the same name. The set keeps
    // one of each, and its size is what the unit test further down checks.
    GameModeManager* models = GameModeManager::m_Instance();
    std::set<std::string> names;
    for (int32_t id = 0; id < 4; ++id) {
        for (const bool big : {false, true}) {
            for (int32_t skin = 0; skin <= 8; ++skin) {
                // For the player side the level argument stays 0 and the skin goes in through
                // mCurArmyLevel. Filling the whole array spares this code from knowing which entry
                // belongs to which unit id.
                models->mCurArmyLevel.fill(skin);
                names.insert(models->ModelName(id, true, 0, big));
            }
            for (int32_t level = 0; level <= 100; ++level)
                names.insert(models->ModelName(id, false, level, big));
        }
    }
    // The manager is shared, so the last skin tried, 8, would otherwise remain set for whatever
    // uses it next.
    models->mCurArmyLevel.fill(0);
    for (const std::string& boss : models->bossNameString)
        names.insert(boss);
    return names;
}

// The events that the clips of the states `states` carry, all together.
std::set<std::string> EventsOf(const AnimatorController& controller, const std::vector<std::string>& states) {
    // Only layer 0 is searched. A state name the controller does not have adds nothing, so a
    // missing state shows up in the callers as missing events, not as a crash.
    std::set<std::string> events;
    for (const AnimatorState& state : controller.Layers().at(0).states) {
        if (std::find(states.begin(), states.end(), state.name) == states.end()) continue;
        for (const AnimatorEvent& event : state.events)
            events.insert(event.function);
    }
    return events;
}

// The attack clips raise the side's attack events, the death clips the death events, the knock clips
// their end: what the clip-event receiver turns into calls on the behaviours.
// The state a flag plays: a monster's attack states are named for the effects their clips start, and the
// falling-back run is the state the footstep scan knows as "moveBeak".
// The state a flag plays. The bosses' blows keep their flags' names and "JiFei" leads into their roar.
std::string StateOf(const std::string& flag, bool player, bool boss = false) {
    // The boss cases must come before the monster table, which would otherwise rename their blows.
    // "Attack1" stays "Attack1" for a boss but becomes "MonterAttack1" for an ordinary monster;
    // "Attack3" becomes "MonterAttack6" for both.
    if (boss && flag == "JiFei") return "BaoZou";
    if (boss && (flag == "Attack1" || flag == "Attack2")) return flag;
    static const std::map<std::string, std::string> kMonster = {
        {"Attack1", "MonterAttack1"},  {"Attack3", "MonterAttack6"}, {"Attack2", "MonterAttack_7"},
        {"Attack4", "MonterAttack_8"}, {"Super0", "Super_0_0"},      {"Super1", "Super_0_1"},
        {"Super2", "Super_0_2"}};
    // Applies to both sides, which is why it stands outside the monster table.
    if (flag == "Move1") return "moveBeak";
    const auto found = kMonster.find(flag);
    // The table is used only for the monster side. A player's flag, or a monster's flag that is
    // not in the table such as "Dead", names its state directly.
    return !player && found != kMonster.end() ? found->second : flag;
}

// Checks the attack, death and knock states in turn. Failures are EXPECTs that name the model and
// the state, so one run lists all the gaps of a controller.
void ExpectClipEvents(const std::string& name, const AnimatorController& controller, bool player, bool boss) {
    std::vector<std::string> attacks;
    for (const char* flag :
         {"Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Super0", "Super1", "Super2"})
        attacks.push_back(StateOf(flag, player, boss));
    // Bosses are passed with player false and so need the four monster events, even where StateOf
    // keeps their flag names.
    const std::set<std::string> attackEvents =
        player ? std::set<std::string>{"Shout", "NewShout"}
               : std::set<std::string>{"ShoutMonter", "NewMonterShout", "MonterAttackEnd", "EventStart"};
    // States are asked for one at a time, so an event in one attack cannot hide its absence from
    // another. That makes 8 x 2 = 16 checks for a player model and 8 x 4 = 32 for a monster.
    for (const std::string& attack : attacks) {
        const std::set<std::string> events = EventsOf(controller, {attack});
        for (const std::string& event : attackEvents)
            EXPECT_EQ(events.count(event), 1u) << name << ": " << attack << " lacks " << event;
    }
    // These names go in without StateOf, which would return them unchanged. "Dead" is both a state
    // name and the name of an event that each of the four states must carry.
    for (const char* death : {"Dead", "Dead1", "Dead2", "Dead3"}) {
        const std::set<std::string> events = EventsOf(controller, {death});
        EXPECT_EQ(events.count("Dead"), 1u) << name << ": " << death;
        EXPECT_EQ(events.count("PlayMontrDead"), 1u) << name << ": " << death;
    }
    // For a boss "JiFei" resolves to "BaoZou", so that state has to carry the knock's end event
    // too.
    for (const char* knock : {"JiTui", "JiFei"})
        EXPECT_EQ(EventsOf(controller, {StateOf(knock, player, boss)}).count("PlayMonterJitui"), 1u)
            << name << ": " << knock;
}

}  // namespace

TEST_F(ContentTest, EveryUnitModelTheBattleCanNameHasWhatTheUnitsRead) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    std::set<std::string> names = EveryModelName();
    // 27 player and 18 monster models of the three fighting types, two miners, three bosses.
    EXPECT_EQ(names.size(), 50u);
    // Added after the count, so the 50 covers only what the lookup and the boss list give: 27 + 18
    // + 2 + 3.
    names.insert("play_zhadanren");
    const std::vector<std::string>& flags = GameManager::m_Instance()->AnimatorName;
    // The flag list comes from the game, and its size is fixed here. When a flag is added, this
    // stops the test until someone has looked at whether StateOf must map it to a differently
    // named state.
    ASSERT_EQ(flags.size(), 21u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const auto prefab = loader->GetResource<PrefabAsset>(key, name);
        ASSERT_NE(prefab, nullptr) << key;
        // The components are read from a copy because an animator resolves its controller only on
        // an instance, not on the template.
        GameObject* copy = Instantiate(prefab->Template());
        Transform* root = copy->GetTransform();
        const Animator* anim = copy->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->Controller(), nullptr);
        // The side is told from the name alone: "play_" at the start means player, "_boss"
        // anywhere means boss, and the rest are treated as ordinary monsters.
        const bool player = name.rfind("play_", 0) == 0;
        const bool boss = name.find("_boss") != std::string::npos;
        // The parameter keeps the flag's name while the state may differ. A monster's "Attack3"
        // needs a parameter "Attack3" and a state "MonterAttack6".
        for (const std::string& flag : flags) {
            EXPECT_TRUE(anim->HasParameter(flag)) << flag;
            EXPECT_TRUE(anim->HasState(0, StateOf(flag, player, boss))) << flag;
        }
        ExpectClipEvents(name, *anim->Controller(), player, boss);
        EXPECT_NE(copy->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_NE(copy->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(copy->GetComponent<TriggerEnter>(), nullptr);
        EXPECT_NE(copy->GetComponent<AnimationEvent>(), nullptr);
        EXPECT_NE(copy->GetComponent<MonsterTag>(), nullptr);
        // These are exact paths: the slashes separate levels, while the space in "Bip01 Prop1" is
        // part of one child's name.
        std::vector<std::string> paths = {"mode",
                                          "effdiaoxue",
                                          "eff_dead",
                                          "eff_jingyingguai",
                                          "eff_kezhi_zhong",
                                          "eff_kezhi_ying",
                                          "Bip01/Bip01 Prop1/R_weapon"};
        if (name == "play_zhadanren") paths.insert(paths.end(), {"Bip001", "Role_zhdan"});
        for (const std::string& path : paths)
            EXPECT_NE(root->Find(path), nullptr) << path;
        // The skirmish keeps children 0 and 1 when it places a model and hides the rest.
        ASSERT_GE(root->ChildCount(), 2);
        // Finding "mode" by path is not enough, since the skirmish picks children by index; it
        // must be the very first child.
        EXPECT_EQ(root->GetChild(0)->GetGameObject()->Name(), "mode");
        for (const char* effect :
             {"effdiaoxue", "eff_dead", "eff_jingyingguai", "eff_kezhi_zhong", "eff_kezhi_ying"})
            EXPECT_FALSE(root->Find(effect)->GetGameObject()->ActiveSelf()) << effect << " starts hidden";
        Transform* mode = root->Find("mode");
        ASSERT_NE(mode, nullptr);
        const auto* sprite = mode->GetGameObject()->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->Billboard());
        EXPECT_NE(sprite->GetSprite(), nullptr);
        ASSERT_NE(sprite->Materials().Shared(), nullptr) << "the dissolve material";
        EXPECT_TRUE(sprite->Materials().Shared()->HasProperty("_Die_off"));
        // An exact comparison is right here, because zero is a stored starting value and not the
        // result of arithmetic.
        EXPECT_EQ(sprite->Materials().Shared()->GetFloat("_Die_off"), 0.0f);
        Object::DestroyImmediate(copy);
    }
}

// Covers the three source templates first, then the clips by name. The names are written out here,
// so a sound renamed in the content alone fails this test.
TEST_F(ContentTest, TheSoundPlayerHasItsThreeAudioTemplatesAndEverySound) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    GameModeManager* player = GameModeManager::m_Instance();
    for (const GameObject* audio : {player->Audio(), player->Audio2d(), player->Audioxuanhuan()}) {
        ASSERT_NE(audio, nullptr);
        // Exactly one source is required; a second one on the same object would fail as well as
        // none.
        EXPECT_EQ(audio->GetComponents<AudioSource>().size(), 1u) << audio->Name();
    }
    // A blend of 0 plays a sound flat and anything above it makes the position count. Only the
    // first template has to be positional; the other two must be exactly flat.
    EXPECT_GT(player->Audio()->GetComponent<AudioSource>()->SpatialBlend(), 0.0f) << "positional";
    EXPECT_EQ(player->Audio2d()->GetComponent<AudioSource>()->SpatialBlend(), 0.0f);
    EXPECT_EQ(player->Audioxuanhuan()->GetComponent<AudioSource>()->SpatialBlend(), 0.0f);
    LogCapture log;
    for (const char* name :
         {"onclick", "soure_xiaorendead", "soure_zhadanrenbaozha", "soure_siwangxiaoshi",
          "soure_shuijingchuxian", "soure_wofangwuzi", "sound_shaonv2", "soure_jizhong",
          "soure_shuijingtabaozha", "soure_wuziduibaozha", "soure_shenglinahan", "soure_kapaizuhe",
          "soure_daliangjinbi", "soure_shaoliangjinbi",
          // The battle's running sounds and the numbered footsteps it draws from.
          "soure_xiangqianpaobu1", "soure_xiangqianpaobu2", "soure_xiangqianpaobu3", "soure_xiangqianpaobu4",
          "soure_fanhuipaobu1", "soure_fanhuipaobu2", "soure_fanhuipaobu3", "soure_fanhuipaobu4",
          "soure_zhadanrenbenpao", "soure_bosszoulu1", "soure_bosszoulu2", "soure_bosszoulu3",
          // The loss of a battle.
          "soure_shibai", "sound_yeye"}) {
        // Two failures are told apart: a name with no clip stops the test, while a clip that
        // exists but has no length is reported and the loop goes on.
        const std::shared_ptr<AudioClip> clip = player->mAudioClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.0f) << name;
    }
    EXPECT_EQ(Warnings(log), "");
}

TEST_F(ContentTest, TheBattleHudsSpritesAndTheGreyScreenAreThere) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    LogCapture log;
    // The atlas has to be loaded before GetResource is asked for its sprites, since the lookup
    // takes the key of a loaded bundle.
    loader->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    for (const char* sprite :
         {"gamestate_guardsp", "gamestate_offguardsp", "gamestate_attacksp", "gamestate_offattacksp",
          "renshusp", "renshu_yingsp", "huadongsp", "huadong_yingsp"})
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    loader->LoadAssetBundleWithKeyPath("single/prefab/grayscreen", false);
    const std::shared_ptr<PrefabAsset> grey =
        loader->GetResource<PrefabAsset>("single/prefab/grayscreen", "grayscreen");
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(grey->Template(), nullptr);
    EXPECT_EQ(grey->Template()->Tag(), "grayscreen");
    Transform* quad = grey->Template()->GetTransform()->Find("Quad");
    ASSERT_NE(quad, nullptr);
    const Material* material = quad->GetGameObject()->GetComponent<BackdropQuad>()->Materials().Get();
    ASSERT_NE(material, nullptr);
    // Only the presence of the three properties is checked, not their values.
    for (const char* value : {"_LuminosityAmount", "_Darken", "_IosSwitch"})
        EXPECT_TRUE(material->HasProperty(value)) << value;
    EXPECT_EQ(Warnings(log), "");
}

TEST_F(ContentTest, TheTutorialOverlayHasEveryStepItsChestsItsEffectAndItsPictures) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    LogCapture log;
    loader->LoadAssetBundleWithKeyPath("multi/kui_tutorialpanel", false);
    const std::shared_ptr<PrefabAsset> panel =
        loader->GetResource<PrefabAsset>("multi/kui_tutorialpanel", "KUI_TutorialPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Template(), nullptr);
    const Transform* root = panel->Template()->GetTransform();
    // The paths come from the panel class itself, so the prefab is compared with what the code
    // uses and there is no second list to keep in step.
    for (const char* path : KUI_TutorialPanel::kWidgetPaths)
        EXPECT_NE(root->Find(path), nullptr) << path;
    const Transform* boxes = root->Find(KUI_TutorialPanel::kBoxList);
    ASSERT_NE(boxes, nullptr);
    // The argument true includes inactive objects, so the nine chests are counted even if they
    // start hidden in the prefab.
    EXPECT_EQ(boxes->GetGameObject()->GetComponentsInChildren<EndBoxItem>(true).size(), 9u);
    const Transform* mask = root->Find("BG");
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf()) << "the tap catcher is off until a step needs it";
    // The effect has a bundle of its own and is loaded separately; loading the panel is not relied
    // on to bring it in.
    loader->LoadAssetBundleWithKeyPath(KUI_TutorialPanel::kStep4EffKey, false);
    const std::shared_ptr<PrefabAsset> effect =
        loader->GetResource<PrefabAsset>(KUI_TutorialPanel::kStep4EffKey, KUI_TutorialPanel::kStep4EffName);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->Template(), nullptr);
    loader->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    for (const char* sprite :
         {"huadongsp", "huadong_yingsp", "end_boxkeysp", "end_unboxkeysp", "shenglisp", "shengli_victorysp"})
        EXPECT_NE(loader->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    EXPECT_EQ(Warnings(log), "");
}

TEST_F(ContentTest, TheBubblePanelTheEmojiAtlasAndTheChatTablesAreThere) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    LogCapture log;
    loader->LoadAssetBundleWithKeyPath("multi/kui_chatpanel", false);
    const std::shared_ptr<PrefabAsset> panel =
        loader->GetResource<PrefabAsset>("multi/kui_chatpanel", "KUI_ChatPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Template(), nullptr);
    for (const char* bubble : {"SoloChat", "SoundChat"}) {
        Transform* at = panel->Template()->GetTransform()->Find(bubble);
        ASSERT_NE(at, nullptr) << bubble;
        EXPECT_NE(at->GetGameObject()->GetComponent<GameChatSoloItem>(), nullptr) << bubble;
        // "Text" is the name of the child object here. The component on it must be the emoji-aware
        // one, so a plain text component would not pass.
        Transform* text = at->Find("Text");
        ASSERT_NE(text, nullptr) << bubble;
        EXPECT_NE(text->GetGameObject()->GetComponent<EmojiText::EmojiText>(), nullptr) << bubble;
    }
    loader->LoadAssetBundleWithKeyPath("single/emoji/emoji_atlas", false);
    for (const char* face : {"em1sp", "em2sp", "em5sp", "em7sp"})
        EXPECT_NE(loader->GetResource<Sprite>("single/emoji/emoji_atlas", face), nullptr) << face;
    // The chatinfo bundle is loaded before the chat manager's Init, and the tables are read only
    // after that. Keep the three steps in this order.
    loader->LoadAssetBundle("chatinfo", true, false);
    ChatInfoManager* chat = ChatInfoManager::m_Instance();
    chat->Init({});
    for (const char* table : {"Solo_Attack", "Solo_Def", "Solo_RunAway", "Solo_Win"}) {
        // The count comes first because indexing a map inserts an empty entry for an unknown name.
        // The ASSERT stops the test before the next line could do that.
        ASSERT_EQ(chat->mChatDic.count(table), 1u) << table;
        EXPECT_FALSE(chat->mChatDic[table].chatLis[0].empty()) << table;
    }
    // These four tables need lines in both lists, 0 and 1, while the four above are checked for
    // list 0 only.
    for (const char* table : {"Solo_Master", "Solo_Mill", "Solo_Shooter", "Solo_Sword"}) {
        ASSERT_EQ(chat->mChatDic.count(table), 1u) << table;
        EXPECT_FALSE(chat->mChatDic[table].chatLis[0].empty()) << table;
        EXPECT_FALSE(chat->mChatDic[table].chatLis[1].empty()) << table;
    }
    EXPECT_EQ(Warnings(log), "");
}

TEST_F(ContentTest, TheBattleDialogsHaveTheirWidgetsAndTextsInBothLanguages) {
    StartGame();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    const std::map<std::string, std::vector<std::string>> dialogs = {
        {"KUI_PausePanel", {"PauseBG", "BG_Normal/Btn_Back", "BG_Normal/Btn_Play", "BG_Normal/Btn_Reset"}},
        {"KUI_RelivePanel",
         {"BG/Txt1", "BG/Txt2", "BG/Txt4", "Btn_Relive", "Btn_Relive/Txt_Relive_One", "Btn_Relive/Txt_Relive",
          "Btn_Relive/Image", "Btn_Cancel"}},
        {"KUI_QuitPanel", {"Quit"}},
    };
    // The dialogs are checked right after opening, with no time run in between, so their widgets
    // must be there as soon as OpenUI returns.
    for (const auto& [name, paths] : dialogs) {
        SCOPED_TRACE(name);
        LogCapture log;
        UIBase* panel = panels->OpenUI(name, true, nullptr, 1.0f, true, {});
        ASSERT_NE(panel, nullptr);
        Transform* root = panel->Resource()->GetTransform();
        for (const std::string& path : paths)
            EXPECT_NE(root->Find(path), nullptr) << path;
        // Read before CloseUI, so a warning logged while the dialog closes is not counted here.
        EXPECT_EQ(Warnings(log), "");
        panels->CloseUI(name, true, false, nullptr, 1.0f, {});
    }
    for (const char* file : {"resources/language/English.txt", "resources/language/Chinese.txt"}) {
        SCOPED_TRACE(file);
        const auto text = ReadWholeFile(ContentRoot::Path() + "/" + file);
        ASSERT_TRUE(text.has_value());
        // Each file is parsed directly from its text, so both languages are tested whichever one
        // the game has selected.
        const std::map<std::string, std::string> table = LocalizationManager::ParseTable(*text);
        // A key fails when it is absent or when its text is empty. The count is evaluated first,
        // since at() would throw for an absent key.
        for (const char* key : {"pause_title", "pause_continue", "pause_restart", "hud_home", "relive_title",
                                "relive_free", "relive_video", "relive_cancel", "quit_restart", "exit_sure"})
            EXPECT_FALSE(table.count(key) == 0 || table.at(key).empty()) << key;
    }
}
TEST_F(ContentTest, TheBattleHudsCountersHaveTheBossBarAndTheirAnimations) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    LogCapture log;
    loader->LoadAssetBundleWithKeyPath("multi/kui_gamepanel", false);
    const std::shared_ptr<PrefabAsset> panel =
        loader->GetResource<PrefabAsset>("multi/kui_gamepanel", "KUI_GamePanel");
    ASSERT_NE(panel, nullptr);
    // A copy is needed because the checks below switch parts of the panel on, and the template
    // should stay as it was loaded.
    GameObject* hud = Instantiate(panel->Template());
    ASSERT_NE(hud, nullptr);
    Transform* root = hud->GetTransform();
    Transform* barObject = root->Find("Root_Top/Top/HpShow/hpBar");
    ASSERT_NE(barObject, nullptr);
    const MultiHpBar* bar = barObject->GetGameObject()->GetComponent<MultiHpBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->mColors.size(), 2u);
    EXPECT_GE(bar->mMaxSpeedRate, 1.0f);
    // The bar's three layers are reached through its own references, not by path, so this also
    // proves that the references were resolved when the panel was instantiated.
    for (const Image* layer : {bar->mDownImage.Get(), bar->mBloodImage.Get(), bar->mUpImage.Get()}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetType(), Image::Type::Filled);
    }
    EXPECT_TRUE(bar->mLevelText);
    // The animators find their controllers when they wake.
    for (const char* hidden : {"Root_Top/Top/DefencePro", "CreateList/TimeLimitMode"})
        root->Find(hidden)->GetGameObject()->SetActive(true);
    // Gives null both for a missing path and for an object without an animator, so the asserts
    // below report either case instead of crashing on it.
    const auto animatorAt = [root](const char* path) {
        Transform* at = root->Find(path);
        return at != nullptr ? at->GetGameObject()->GetComponent<Animator>() : nullptr;
    };
    const Animator* play = animatorAt("Root_Top/Top/DefencePro/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->HasParameter("IsPlay"));
    const Animator* loop = animatorAt("CreateList/TimeLimitMode/ProressTime");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->HasState(0, "End"));
    // This animator only has to exist; no state or parameter of it is checked.
    EXPECT_NE(animatorAt("CreateList/TimeLimitMode"), nullptr);
    const Transform* fill = root->Find("CreateList/TimeLimitMode/ProressBg/ProressValue");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetGameObject()->GetComponent<Image>()->GetType(), Image::Type::Filled);
    for (const char* text : {"CreateList/TimeLimitMode/TimeForward", "CreateList/TimeLimitMode/TimeMiddle",
                             "CreateList/TimeLimitMode/TimeEnd"}) {
        const Transform* at = root->Find(text);
        ASSERT_NE(at, nullptr) << text;
        EXPECT_NE(at->GetGameObject()->GetComponent<Text>(), nullptr) << text;
    }
    // Destroyed before the log is read, so warnings from tearing the panel down are counted too.
    Object::DestroyImmediate(hud);
    EXPECT_EQ(Warnings(log), "");
}
