/*
 * Turns a scene-set id into objects on screen in three stages: the bundles are loaded, their
 * templates are registered by name, and an instance is made when a name is first shown. The
 * registered templates and the instances sit in two maps keyed by template name, so sets naming
 * the same template meet at one object. Entering a battle set records its instances in the
 * mCurShow fields, which the hide calls and getters then work on. A set's bundles must be loaded
 * and registered before it is shown, since showing looks only in the maps.
 */
#include "battle/SceneModeManager.h"

#include <algorithm>
#include <string>

#include "battle/ModeLogicManager.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/ABManagerDepend.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// The root "GameModelRoot" of the active scene, also while it is inactive.
Transform* FindRoot() {
    if (GameObject* root = GameObject::Find(SceneModeManager::kRootName)) return root->GetTransform();
    Scene* scene = World::Current().Scenes().ActiveScene();
    if (scene == nullptr) return nullptr;
    // Find skips inactive objects, so the scene's roots are searched by name as a second try.
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->Name() == SceneModeManager::kRootName) return root->GetTransform();
    }
    return nullptr;
}

}  // namespace

// Integer division groups the levels and the remainder wraps the groups. With 10 levels per set
// and 4 sets, level 10 gives 9 / 10 = 0, level 25 gives 24 / 10 = 2, and level 41 gives 40 / 10 =
// 4, which wraps to 0.
int32_t SceneModeManager::GetSceneId(int32_t level) const {
    // Both values are divisors below, so zero must not get through.
    if (mChangeSceneByLevel <= 0 || mMaxSceneCount <= 0) {
        Log::Warning("SceneModeManager: " + std::to_string(mChangeSceneByLevel) + " levels per set and " +
                     std::to_string(mMaxSceneCount) + " sets give no scene set; using set 0");
        return 0;
    }
    if (level < 1) {
        Log::Warning("SceneModeManager: level " + std::to_string(level) + " has no scene set; using set 0");
        return 0;
    }
    return (level - 1) / mChangeSceneByLevel % mMaxSceneCount;
}

int32_t SceneModeManager::CheckedId(int32_t id, const char* caller) const {
    if (id >= 0 && id < static_cast<int32_t>(mSceneNameList.size())) return id;
    Log::Warning(std::string("SceneModeManager.") + caller + ": scene set " + std::to_string(id) +
                 " does not exist; using set 0");
    return 0;
}

// Indexes the table unchecked: callers pass an id already clamped or checked.
void SceneModeManager::LoadBundles(int32_t id) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const std::string& name : mSceneNameList[static_cast<size_t>(id)])
        loader->LoadAssetBundleWithKeyPath(path + name, false);
}

void SceneModeManager::LoadSceneMode() {
    int32_t id = GetSceneId(PlayerDate::mPlayLevel);
    if (!PlayerPrefs::HasKey(kCurModeIdKey)) PlayerPrefs::SetInt(kCurModeIdKey, id);
    // GetSceneId wraps by mMaxSceneCount, not by the table's size, so a larger count could point
    // past the last row.
    id = std::clamp(id, 0, static_cast<int32_t>(mSceneNameList.size()) - 1);
    LoadBundles(id);
    // A root not found here is looked up again by ShowObject when it makes an instance.
    GameModeRoot = Ref<Transform>(FindRoot());
    if (!GameModeRoot) Log::Warning(std::string("SceneModeManager: the scene has no '") + kRootName + "'");
    InitMode(id);
}

void SceneModeManager::LoadOnceMode(int32_t id) {
    id = CheckedId(id, "LoadOnceMode");
    LoadBundles(id);
    InitMode(id);
}

void SceneModeManager::InitMode(int32_t id) {
    id = CheckedId(id, "InitMode");
    const ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const std::string& name : mSceneNameList[static_cast<size_t>(id)]) {
        // The barricade names stand in every row, so a second set finds them registered and adds
        // only its new names.
        if (mSceneModeInfoDictionary.count(name) != 0) continue;
        std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(path + name, name);
        if (!prefab) Log::Warning("SceneModeManager: " + path + name + " has no template '" + name + "'");
        // A missing template is stored as null too, which stops later calls from looking it up and
        // logging again; users of the map must therefore test the pointer as well as the key.
        mSceneModeInfoDictionary[name] = std::move(prefab);
    }
}

GameObject* SceneModeManager::Instance(const std::string& name) const {
    auto it = mSceneModeDictionary.find(name);
    return it != mSceneModeDictionary.end() ? it->second.Get() : nullptr;
}

void SceneModeManager::ShowObject(const std::string& name, bool IsShow) {
    // An existing instance is only switched on or off; the template is needed just for the first
    // show.
    if (GameObject* instance = Instance(name)) {
        instance->SetActive(IsShow);
        return;
    }
    auto it = mSceneModeInfoDictionary.find(name);
    if (it == mSceneModeInfoDictionary.end() || !it->second || it->second->Template() == nullptr) {
        Log::Warning("SceneModeManager: no template '" + name + "' to show");
        return;
    }
    if (!GameModeRoot) GameModeRoot = Ref<Transform>(FindRoot());
    GameObject* instance = Instantiate(it->second->Template(), GameModeRoot.Get(), true);
    if (instance == nullptr) return;
    mSceneModeDictionary[name] = Ref<GameObject>(instance);
    instance->SetActive(IsShow);
}

void SceneModeManager::HideObject(const std::string& name) {
    if (GameObject* instance = Instance(name)) instance->SetActive(false);
}

void SceneModeManager::HideScene() {
    // Before the first battle set is entered there is nothing to hide.
    if (!mCurShowSceneMode) return;
    for (const Ref<GameObject>& shown :
         {mCurShowSceneMode, mCurShowTowerMonster, mCurShowTowerArmy, mCurShowObsMonster, mCurShowObsArmy}) {
        if (shown) shown->SetActive(false);
    }
}

void SceneModeManager::HideAllHallObject() {
    // Scenes that were never instantiated are in the list too; HideObject ignores them.
    for (const SetNames& set : mSceneNameList)
        HideObject(set[kScene]);
}

void SceneModeManager::ChangeHallScene(int32_t sceneID) {
    if (ModeLogicManager::m_Instance()->CurModeType != ModeType::nomalType) return;
    sceneID = CheckedId(sceneID, "ChangeHallScene");
    // Hiding comes before showing because the backdrop and the battle scene can be the same
    // instance.
    HideScene();
    HideAllHallObject();
    ShowObject(mSceneNameList[static_cast<size_t>(sceneID)][kScene], true);
}

void SceneModeManager::ChangeGameScene(int32_t sceneId) {
    // Entering the current set again changes nothing, not even which objects are active.
    if (sceneId == mCurShowSceneID) return;
    sceneId = CheckedId(sceneId, "ChangeGameScene");
    mCurShowSceneID = sceneId;
    const SetNames& set = mSceneNameList[static_cast<size_t>(sceneId)];
    // Showing is what creates missing instances. The loop stops before kOilfield because that
    // template needs four copies, which UpdateOilfield makes.
    for (int32_t column = kScene; column < kOilfield; ++column)
        ShowObject(set[static_cast<size_t>(column)], true);
    mCurShowSceneMode = Ref<GameObject>(Instance(set[kScene]));
    mCurShowTowerMonster = Ref<GameObject>(Instance(set[kTowerMonster]));
    mCurShowTowerArmy = Ref<GameObject>(Instance(set[kTowerArmy]));
    mCurShowObsMonster = Ref<GameObject>(Instance(set[kObsMonster]));
    mCurShowObsArmy = Ref<GameObject>(Instance(set[kObsArmy]));
    // HideScene works through the fields just assigned, so it must follow them. It puts the new
    // structures to sleep until a getter or caller activates them.
    HideScene();
    HideAllHallObject();
    if (mCurShowSceneMode) mCurShowSceneMode->SetActive(true);
    UpdateOilfield();
}

GameObject* SceneModeManager::GetCurShowObsMonster() const {
    if (mCurShowObsMonster) mCurShowObsMonster->SetActive(true);
    return mCurShowObsMonster.Get();
}

GameObject* SceneModeManager::GetCurShowObsArmy() const {
    if (mCurShowObsArmy) mCurShowObsArmy->SetActive(true);
    return mCurShowObsArmy.Get();
}

// Chosen by template name, not by id, because the rows are not in name order: set 1 uses
// scene2_oilfield and set 3 uses scene1_oilfield.
SceneModeManager::Oilfields* SceneModeManager::OilfieldsOf(int32_t id) {
    const std::string& name = mSceneNameList[static_cast<size_t>(CheckedId(id, "Getoilfield"))][kOilfield];
    if (name == "scene0_oilfield") return &scene0_oilfield;
    if (name == "scene1_oilfield") return &scene1_oilfield;
    if (name == "scene2_oilfield") return &scene2_oilfield;
    if (name == "scene3_oilfield") return &scene3_oilfield;
    return nullptr;
}

void SceneModeManager::UpdateOilfield() {
    if (mCurShowSceneID < 0) return;
    Oilfields* fields = OilfieldsOf(mCurShowSceneID);
    // The first slot stands for all four: once it is filled, the set's copies are taken as made.
    if (fields == nullptr || (*fields)[0]) return;
    const std::string& name = mSceneNameList[static_cast<size_t>(mCurShowSceneID)][kOilfield];
    auto it = mSceneModeInfoDictionary.find(name);
    if (it == mSceneModeInfoDictionary.end() || !it->second || it->second->Template() == nullptr) {
        Log::Warning("SceneModeManager: no template '" + name + "' for the oil fields");
        return;
    }
    for (Ref<GameObject>& field : *fields) {
        GameObject* copy = Instantiate(it->second->Template());
        if (copy == nullptr) continue;
        copy->SetActive(false);
        Extension::SetParent(copy, GameModeRoot.Get(), true);
        field = Ref<GameObject>(copy);
    }
}

// Gives null until a battle set is entered. The slots can still be empty when the template is
// missing.
SceneModeManager::Oilfields* SceneModeManager::Getoilfield() {
    UpdateOilfield();
    return mCurShowSceneID >= 0 ? OilfieldsOf(mCurShowSceneID) : nullptr;
}
