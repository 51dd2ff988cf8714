/*
 * Binds child objects and components to the fields of a view by name. A view type offers a static
 * AutoInjectFields table that pairs child names with member pointers; Tools::AutoInjectProperty
 * walks that table, searches under the given root and either fills the field or logs an error and
 * goes on. The last test calls the two searches behind this idea directly. Errors are read through
 * the log that HeadlessWorld supplies.
 */
#include "framework/AutoInjectAttribute.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A view as the blind-box panel's item views are: a few marked private fields, one unmarked one.
class ItemView : public Script {
    LANEKEEP_COMPONENT(ItemView)

public:
    // The table is a function-local static, so it is built on the first call and shared by all
    // ItemView objects. It can be shared because it stores member pointers, not addresses inside
    // one view.
    static const AutoInjectTable<ItemView>& AutoInjectFields() {
        static const AutoInjectTable<ItemView> table{
            "ItemView",
            {AutoInject("Icon", &ItemView::icon_), AutoInject("Frame", &ItemView::frame_),
             AutoInject("Tip", &ItemView::tip_)}};
        return table;
    }

    void Init() { Tools::AutoInjectProperty(*this, GetGameObject()); }

    Ref<Image> icon_;
    Ref<GameObject> frame_;
    Ref<GameObject> tip_;
    // Left out of the table on purpose, to show that binding touches listed fields alone.
    Ref<GameObject> unmarked_;
};

// A view that is no component names itself through its table.
class TipView {
public:
    // The first table entry is the name used in error texts, which matters here because there is
    // no component type to ask.
    static const AutoInjectTable<TipView>& AutoInjectFields() {
        static const AutoInjectTable<TipView> table{"TipView", {AutoInject("Label", &TipView::label_)}};
        return table;
    }
    Ref<Image> label_;
};

GameObject* Child(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent->GetTransform());
}

Image* ImageChild(const std::string& name, GameObject* parent) {
    GameObject* go = Child(name, parent);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Image>();
}

}  // namespace

class AutoInjectProperty : public HeadlessWorld {};

TEST_F(AutoInjectProperty, BindsEachMarkedFieldToTheFirstChildOfItsNameDepthFirst) {
    GameObject* root = GameObject::Create("Item");
    auto* view = root->AddComponent<ItemView>();
    // "Frame" twice: the one met first depth first is inside "Body", ahead of the later shallow one.
    GameObject* body = Child("Body", root);
    GameObject* deepFrame = Child("Frame", body);
    Child("Frame", root);
    // Icon sits three levels down, under Body and the deep Frame, so the search has to go below
    // direct children and below an object that was itself a match.
    Image* icon = ImageChild("Icon", deepFrame);
    GameObject* tip = Child("Tip", root);
    tip->SetActive(false);
    const Ref<GameObject> untouched(GameObject::Create("Elsewhere"));
    // A non-null value is set beforehand; with a null one, a binding that cleared the field would
    // go unnoticed.
    view->unmarked_ = untouched;

    view->Init();

    EXPECT_EQ(view->icon_.Get(), icon);
    EXPECT_EQ(view->frame_.Get(), deepFrame);
    EXPECT_EQ(view->tip_.Get(), tip) << "an inactive child is still bound";
    EXPECT_EQ(view->unmarked_, untouched);
    EXPECT_EQ(Log().Count(LogLevel::Error), 0);
}

TEST_F(AutoInjectProperty, AMissingChildIsLoggedByNameAndViewTypeAndTheFieldKeepsItsValue) {
    GameObject* root = GameObject::Create("Item");
    auto* view = root->AddComponent<ItemView>();
    Child("Icon", root);  // the object is there, but without an Image
    Child("Frame", root);
    const Ref<GameObject> earlierTip(GameObject::Create("EarlierTip"));
    view->tip_ = earlierTip;

    view->Init();

    EXPECT_FALSE(view->icon_);
    EXPECT_TRUE(view->frame_) << "binding goes on after a miss";
    EXPECT_EQ(view->tip_, earlierTip);
    // Two errors for three entries: Icon lacks its component and Tip has no object, while Frame is
    // bound between them. Both misses give the same wording.
    ASSERT_EQ(Log().Count(LogLevel::Error), 2);
    EXPECT_TRUE(Log().Has(LogLevel::Error, "Icon. is not find in ItemView"));
    EXPECT_TRUE(Log().Has(LogLevel::Error, "Tip. is not find in ItemView"));
}

TEST_F(AutoInjectProperty, AViewThatIsNoComponentIsNamedByItsTable) {
    GameObject* root = GameObject::Create("Tip");
    TipView view;

    Tools::AutoInjectProperty(view, root);
    EXPECT_TRUE(Log().Has(LogLevel::Error, "Label. is not find in TipView"));

    Image* label = ImageChild("Label", root);
    // Binding can be repeated on the same view: once Label exists, the second call fills the field
    // that the first one left empty.
    Tools::AutoInjectProperty(view, root);
    EXPECT_EQ(view.label_.Get(), label);
}

TEST_F(AutoInjectProperty, TheSearchesStartAtTheRootAndAnswerNullForNoRootOrNoMatch) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = Child("A", root);
    GameObject* plainB = Child("B", a);
    Image* imageB = ImageChild("B", root);

    // The root itself takes part in the search, not just its descendants.
    EXPECT_EQ(Tools::FindSceneObject(root, "Root"), root);
    EXPECT_EQ(Tools::FindSceneObject(root, "B"), plainB);
    EXPECT_EQ(Tools::FindSceneObject(root, "C"), nullptr);
    EXPECT_EQ(Tools::FindSceneObject(nullptr, "B"), nullptr);
    EXPECT_EQ(Tools::FindScriptInChild<Image>(root, "B"), imageB)
        << "the first B with an Image, not the first B";
    // A exists but carries no Image, so a name match alone is not enough here.
    EXPECT_EQ(Tools::FindScriptInChild<Image>(root, "A"), nullptr);
    EXPECT_EQ(Tools::FindScriptInChild<Image>(nullptr, "B"), nullptr);
}
