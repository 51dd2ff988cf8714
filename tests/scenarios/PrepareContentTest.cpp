// The preparation's and the fade's content against what their panels read: every bound path of the
// preparation, three buff cards with their parts and the card animation, the buff pictures of the
// atlas and the texts of both languages; the interim panel's black cover; and the home's start button
// at its path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/interface/KUI_PreparePanel.h"
#include "battle/interface/PrepareBuffItem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetBundle.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks the prefabs of the preparation, the interim panel and the home as templates, with only
// the loader set up and no game started. Template loads a bundle and hands out the prefab's root,
// and At finds a part below that root. Many of the expected paths and names come from constants of
// the panel classes themselves, so a path changed there without the content fails here. The atlas
// and the texts are asked for by name.
class PrepareContentTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        loader_ = ABManagerDepend::m_Instance();
        // Needed before any bundle is loaded, since no start of the game does it for these tests.
        loader_->Init({});
    }
    // Loads the bundle first and then takes the prefab from it. A missing prefab gives null, which
    // callers assert on before using the root. The result is a shared template and not a copy,
    // hence const.
    const GameObject* Template(const std::string& bundle, const std::string& name) {
        loader_->LoadAssetBundleWithKeyPath(bundle, false);
        const std::shared_ptr<PrefabAsset> prefab = loader_->GetResource<PrefabAsset>(bundle, name);
        return prefab != nullptr ? prefab->Template() : nullptr;
    }
    // The root must not be null; a path that leads nowhere gives null.
    static const GameObject* At(const GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    ABManagerDepend* loader_ = nullptr;
};

}  // namespace

TEST_F(PrepareContentTest, ThePreparationHasEveryBoundPathAndThreeCardsWithTheirParts) {
    const GameObject* root = Template("multi/kui_preparepanel", "KUI_PreparePanel");
    ASSERT_NE(root, nullptr);
    for (const char* path : KUI_PreparePanel::kWidgetPaths) {
        EXPECT_NE(At(root, path), nullptr) << path;
    }
    EXPECT_NE(At(root, "Root_Top/Top/Root_Gold/Txt_Gold")->GetComponent<Text>(), nullptr);
    EXPECT_NE(At(root, "Root_Super/Tishi")->GetComponent<Text>(), nullptr);
    EXPECT_NE(At(root, "Root_Super/BGPanel/Btn_StartGame")->GetComponent<Button>(), nullptr);
    EXPECT_NE(At(root, "Root_Tutorial")->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FALSE(At(root, "Test1")->ActiveSelf()) << "the debug button starts hidden";

    const std::shared_ptr<AnimatorController> card =
        loader_->GetResource<AnimatorController>("multi/kui_preparepanel", "card");
    ASSERT_NE(card, nullptr);
    // The index of the state may be 0, so anything from zero up counts as found.
    EXPECT_GE(card->FindState(0, PrepareBuffItem::kAnimState), 0);
    // The true argument includes inactive cards, so the count does not depend on which cards the
    // prefab shows at first.
    const std::vector<PrepareBuffItem*> cards =
        At(root, "Root_Super/BGPanel/Root_Buff/Content")->GetComponentsInChildren<PrepareBuffItem>(true);
    ASSERT_EQ(cards.size(), 3u);
    std::vector<const PrepareBuffItem*> all(cards.begin(), cards.end());
    // The tutorial's card lies outside the content holder and is not among the three, so it is
    // added by hand. All four then go through the same checks of their parts. If the object lacks
    // the component, a null goes into the list, and the assertion at the top of the loop stops
    // there.
    all.push_back(At(root, "Root_Tutorial/Root_Buff/Content/Item0")->GetComponent<PrepareBuffItem>());
    for (const PrepareBuffItem* item : all) {
        ASSERT_NE(item, nullptr);
        const GameObject* go = item->GetGameObject();
        // These paths are relative to the card and not to the panel, so the one list serves the
        // three cards and the tutorial's.
        for (const char* part : PrepareBuffItem::kPartPaths) {
            EXPECT_NE(At(go, part), nullptr) << go->Name() << "/" << part;
        }
        EXPECT_NE(At(go, "BG")->GetComponent<Animator>(), nullptr);
        EXPECT_NE(At(go, "BG/Btn")->GetComponent<Button>(), nullptr);
        for (const char* text : {"Des", "BG/Btn/Text", "BG/Btn/CoinText"}) {
            EXPECT_NE(At(go, text)->GetComponent<Text>(), nullptr) << text;
        }
        for (const char* image : {"BG", "BG/Icon", "BG/Btn"}) {
            EXPECT_NE(At(go, image)->GetComponent<Image>(), nullptr) << image;
        }
    }
}

TEST_F(PrepareContentTest, TheAtlasAndTheLanguagesHaveWhatThePreparationShows) {
    loader_->LoadAssetBundleWithKeyPath("multi/normalaltas", false);
    std::vector<std::string> sprites{"Prepare_ItemBff0sp",     "Prepare_ItemBff1sp", "Skin_CoinBtnsp",
                                     "Skin_ItemInfoTimeBg0sp", "Prepare_Btn2sp",     "super_adsp"};
    // The ids run from 0 to kBuffCount - 1. Raising the count in the class makes this test demand
    // the new pictures too, Prepare_Icon0sp being the first of the row.
    for (int32_t id = 0; id < PrepareBuffItem::kBuffCount; ++id)
        sprites.push_back("Prepare_Icon" + std::to_string(id) + "sp");
    for (const std::string& sprite : sprites) {
        EXPECT_NE(loader_->GetResource<Sprite>("multi/normalaltas", sprite), nullptr) << sprite;
    }
    LocalizationManager* language = LocalizationManager::m_Instance();
    for (const UseLanguage use : {UseLanguage::English, UseLanguage::Chinese}) {
        // The language has to be switched before the texts are read, as GetValue takes only the
        // key.
        language->OnclickChinaEnglish(use);
        for (const char* key : {"prepare_title", "prepare_enemies", "prepare_start", "prepare_guide",
                                "prepare_redraw", "prepare_free"})
            EXPECT_FALSE(language->GetValue(key).empty()) << key;
    }
}

TEST_F(PrepareContentTest, TheInterimPanelHasItsHiddenBlackCoverAndTheHomeItsStartButton) {
    const GameObject* interim = Template("multi/kui_interimpanel", "KUI_InterimPanel");
    ASSERT_NE(interim, nullptr);
    const GameObject* cover = At(interim, "Img_interim");
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->ActiveSelf());
    // Fatal, because the next line reads a property of the image.
    ASSERT_NE(cover->GetComponent<Image>(), nullptr);
    EXPECT_TRUE(cover->GetComponent<Image>()->RaycastTarget()) << "taps stop at the cover during the fade";

    const GameObject* home = Template("multi/kui_compoundpanel", "KUI_CompoundPanel");
    ASSERT_NE(home, nullptr);
    // The path comes from the panel class, so moving the button means changing the constant and
    // the content together. The check after it makes sure that no second button is left directly
    // under the root.
    EXPECT_NE(At(home, KUI_CompoundPanel::kStartButton), nullptr);
    EXPECT_EQ(At(home, "Btn_Start"), nullptr) << "the start button has moved";
}
