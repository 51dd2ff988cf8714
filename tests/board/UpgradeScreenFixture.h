/*
 * Supplies the synthetic object tree and the common setup for tests of the upgrade screen.
 * UpgradeTree creates nodes and components by child path, and the fixture uses it to build the
 * screen's tree, constructs the screen over that tree and publishes it in UIManager. A test first
 * sets the army levels it needs, calls MakeScreen, and then clicks by path and reads texts back.
 * The tree has to exist before the screen, and At, Click and HintText work only after MakeScreen
 * has set the root.
 */
#pragma once

#include <string>

#include "board/CompositeShopItem.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AnimationControl.h"
#include "framework/GameMain.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "support/HeadlessWorld.h"

// Builders of the upgrade screen's objects by child path.
struct UpgradeTree {
    // Walks the path one name at a time, reusing a child that is there and creating one that is
    // not. For "List/Shop_item (4)" the first pass handles "List" and moves start to 5, and the
    // second finds no slash, takes the rest and stops. Paths with a common beginning therefore
    // share their nodes, and a repeated call makes no duplicates.
    static engine::GameObject* Node(engine::GameObject* parent, const std::string& path) {
        engine::GameObject* at = parent;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::Transform* found = at->GetTransform()->Find(name);
            if (found == nullptr) {
                engine::GameObject* child = engine::GameObject::Create(name, at->GetTransform());
                child->AddComponent<engine::RectTransform>();
                found = child->GetTransform();
            }
            at = found->GetGameObject();
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    // Puts the component on the last node of the path, while parents created on the way get a
    // RectTransform alone. An existing component is returned as it is, so asking twice does not
    // add a second one.
    template <class T>
    static T* With(engine::GameObject* parent, const std::string& path) {
        engine::GameObject* go = Node(parent, path);
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }

    // Builds the parts of one hero tile, with separate buttons for buying with coins, the ad offer
    // and the maximum level. The effect node starts inactive, so that a test can see it being
    // switched on.
    static void BuildHeroTile(engine::GameObject* tile) {
        With<engine::Image>(tile, "Root_unLock");
        With<engine::Image>(tile, "bg_kuanggong");
        Node(tile, "Root_lock");
        Node(tile, "eff")->SetActive(false);
        for (const char* text :
             {"Root_unLock/Txt_level", "Root_unLock/Txt_attack", "Root_unLock/Txt_attackSpeed",
              "Root_unLock/Txt_hp", "Root_unLock/Btn_buy/Root_unlock/Txt_coins"})
            With<engine::Text>(tile, text);
        // The coin text above has already created this node as a plain parent, and this adds the
        // Image to that same node.
        With<engine::Image>(tile, "Root_unLock/Btn_buy/Root_unlock");
        With<engine::Button>(tile, "Root_unLock/Btn_buy/Root_unlock/Button");
        With<engine::Button>(tile, "Root_unLock/Btn_buy/Root_adFree");
        With<engine::Button>(tile, "Root_unLock/Btn_buy/Root_MAX");
    }
};

// A synthetic upgrade screen over the child paths the screen and its hero tiles look up, with the tween
// toolbox present so hints animate. The screen is published in UIManager as the home panel does.
class UpgradeScreenFixture : public HeadlessWorld, protected UpgradeTree {
protected:
    // Fixes what the screen's content depends on: all types unlocked, and English so that hint
    // texts can be compared. The tween tools are installed before any screen exists, as hints need
    // them to animate.
    void SetUp() override {
        HeadlessWorld::SetUp();
        engine::InstallTweens();
        engine::GameObject::Create("AnimationControl")->AddComponent<AnimationControl>();
        PlayerDate::mEventValueMaxLevel = 100000;  // every army type unlocked
        LocalizationManager::m_Instance()->useLanguage = UseLanguage::English;
    }
    // UIManager holds a bare pointer to the screen, and screen_ is freed later with the fixture,
    // so the pointer is cleared first. Tweens are stopped while the objects they move still exist.
    void TearDown() override {
        UIManager::m_Instance()->UI_Intensify = nullptr;
        engine::TweenSystem::Instance().KillAll();
        HeadlessWorld::TearDown();
    }

    // The screen's tree: "List" with four hero tiles, the free-coins entry (count - 4), the spawn-level
    // tile (count - 3), the tower tile "Shop_item (6)" and one more entry; the hint line and the
    // tutorial tile.
    engine::GameObject* BuildScreenTree() {
        engine::GameObject* root = engine::GameObject::Create("Root_Intensify");
        root->AddComponent<engine::RectTransform>();
        // The four hero tiles are created first, so their place among the children of "List"
        // equals their army type.
        for (int type = 0; type < 4; ++type)
            BuildHeroTile(Node(root, "List/Shop_item (" + std::to_string(type) + ")"));
        Node(root, "List/Shop_item (4)");
        engine::GameObject* up = Node(root, "List/Shop_item (5)");
        Node(up, "Root_lock");
        With<engine::Button>(up, "Root_unlock/Button");
        With<engine::Button>(up, "Root_unlock/Btn_upLevel");
        With<engine::Button>(up, "Root_unlock/Btn_upLevel1");
        for (const char* text : {"Root_unlock/Txt_level", "Root_unlock/Txt_coins", "Root_unlock/Text"})
            With<engine::Text>(up, text);
        engine::GameObject* tower = Node(root, "List/Shop_item (6)");
        With<engine::Image>(tower, "Root_floor");
        for (const char* text : {"Root_floor/Txt_attack", "Root_floor/Txt_hp", "Root_floor/Txt_level",
                                 "Root_mianFei/Txt_coins", "Root_unlock/Txt_countDown"})
            With<engine::Text>(tower, text);
        With<engine::Image>(tower, "bg_kuanggong");
        Node(tower, "eff")->SetActive(false);
        With<engine::Image>(tower, "Root_mianFei");
        With<engine::Button>(tower, "Root_mianFei/Button");
        With<engine::Button>(tower, "Root_updates");
        With<engine::Button>(tower, "Root_MAX");
        // A bare entry that is still needed for the count. With eight entries, count - 4 is 4 and
        // count - 3 is 5; without this one, both would point one tile too early.
        Node(root, "List/Shop_item (7)");
        Node(root, "Img_mask");
        With<engine::Text>(root, "Txt_hintRoot/BG/Txt_hint");
        // Hidden at the start, so that a hint shown later can be told from the initial state.
        Node(root, "Txt_hintRoot/BG")->SetActive(false);
        // This tile hangs directly under the root and not in "List", so it does not change the
        // entry count.
        With<engine::Button>(root, "Shop_item/Image");
        With<engine::Button>(root, "Shop_item/Btn_buy/Root_unlock");
        With<engine::Text>(root, "Shop_item/Btn_buy/Root_unlock/Txt_coins");
        return root;
    }

    // Creates the tree, the screen and the published pointer in that order. The fixture keeps
    // ownership through screen_, and the reference handed back is good until the test ends.
    UI_Intensify& MakeScreen() {
        root_ = BuildScreenTree();
        screen_ = std::make_unique<UI_Intensify>(root_);
        UIManager::m_Instance()->UI_Intensify = screen_.get();
        return *screen_;
    }

    static void SetArmyLevels(int a, int b, int c, int d) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = {a, b, c, d};
    }
    // Asks the game's own price counter, so a test compares the shown price with the current
    // formula and not with a copied number.
    static DigitAmount UpgradePrice(int level) {
        return UIStringCounter::m_Instance()->GetStrCoinsUpgrades(static_cast<float>(level));
    }
    std::string HintText() const {
        return root_->GetTransform()
            ->Find("Txt_hintRoot/BG/Txt_hint")
            ->GetGameObject()
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    // Looks up without creating, unlike Node, and gives null for a path the tree does not have, so
    // a test can ask whether something exists.
    engine::GameObject* At(const std::string& path) const {
        engine::Transform* t = root_->GetTransform()->Find(path);
        return t != nullptr ? t->GetGameObject() : nullptr;
    }
    // The path must name an existing node with a Button, since neither lookup is checked.
    void Click(const std::string& path) const { At(path)->GetComponent<engine::Button>()->Press(); }

    engine::GameObject* root_ = nullptr;
    std::unique_ptr<UI_Intensify> screen_;
};
