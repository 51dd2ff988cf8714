// The content of the sign-in, the task panel, its two row templates and the tiles' and rows' sprites:
// every path the code looks up is there, and nothing is logged missing when the panels are built.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/KUI_SignInPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class SignInTasksContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(0.5);
    }
    // Loads the bundle for the key and gives the prefab's template object, without placing a copy
    // in the scene. The result is null when the bundle has no such prefab, so callers assert on it
    // before they look up paths. The pointer does not own the object.
    static const GameObject* Template(const char* key, const char* name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        loader->LoadAssetBundleWithKeyPath(key, false);
        auto prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // The path is relative to the root, so the root's own name is not part of it.
    static bool Has(const GameObject* root, const std::string& path) {
        return root->GetTransform()->Find(path) != nullptr;
    }
};

}  // namespace

TEST_F(SignInTasksContentTest, TheSignInHoldsSevenTilesInRowOrderWithEveryWidget) {
    ABUIManagerDepend::m_Instance()->OpenUI(KUI_SignInPanel::kPanelName, false, nullptr, 1.0f, true, {});
    RunSeconds(0.5);
    ASSERT_NE(KUI_SignInPanel::Current(), nullptr);
    const std::string panel = "Canvas/UI/KUI_SignInPanel/";
    for (const char* path : KUI_SignInPanel::kWidgetPaths)
        EXPECT_NE(FindAny(panel + path), nullptr) << path;
    Transform* list = FindAny(panel + "SignInList")->GetTransform();
    // An ASSERT because the loop below fetches children 0 to 6 by index. The names are then
    // compared with the index, so tiles in the wrong order fail even when all seven exist.
    ASSERT_EQ(list->ChildCount(), 7);
    for (int32_t k = 0; k < 7; ++k) {
        EXPECT_EQ(list->GetChild(k)->GetGameObject()->Name(), "SignInItem" + std::to_string(k));
        for (const char* path : SignInItem::kWidgetPaths)
            EXPECT_NE(list->GetChild(k)->Find(path), nullptr) << k << " " << path;
    }
    // The path lists cover only what they name. The log also catches a lookup that the panel's own
    // code made in vain while it was being built.
    EXPECT_FALSE(Log().Has("missing child"));
}

TEST_F(SignInTasksContentTest, TheTaskPanelAndItsRowTemplatesHoldEveryPath) {
    // The rows are checked on their prefab templates, so the result does not depend on which tasks
    // happen to be listed when the panel opens.
    const GameObject* task = Template("single/prefab/taskitem", "taskitem");
    const GameObject* mission = Template("single/prefab/meritem", "meritem");
    ASSERT_NE(task, nullptr);
    ASSERT_NE(mission, nullptr);
    for (const char* path : TaskItem::kWidgetPaths)
        EXPECT_TRUE(Has(task, path)) << path;
    for (const char* path : MerItem::kWidgetPaths)
        EXPECT_TRUE(Has(mission, path)) << path;
    // The panel itself is checked in the scene, after two frames in which its code has run and
    // could have logged a missing child or row template.
    KUI_TaskPanel::Open();
    RunFrames(2);
    for (const char* path : KUI_TaskPanel::kWidgetPaths)
        EXPECT_NE(FindAny(std::string("Canvas/UI/KUI_TaskPanel/") + path), nullptr) << path;
    EXPECT_FALSE(Log().Has("missing child"));
    EXPECT_FALSE(Log().Has("no row template"));
}

TEST_F(SignInTasksContentTest, TheAtlasHoldsTheTilesRowsTabsAndArmyBadges) {
    // These are resource keys and end in "sp". The name of the loaded sprite can differ from its
    // key: the sign-in scenario reads "lantiao" where the key here is "lantiaosp".
    for (const char* sprite :
         {"lvtiaosp", "lantiaosp", "signinbtn_havesp", "shipinsp", "Skin_suosp", "Skin_CoinBtnsp",
          "Skin_huisp", "renwu_zhongsp", "renwu_yingsp", "army0_1sp", "army1_1sp", "army2_1sp", "army3_1sp"})
        EXPECT_NE(ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite), nullptr)
            << sprite;
}
