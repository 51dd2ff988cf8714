/*
 * Binds the widgets of one card by child name and turns the panel's calls and the animator's
 * messages into sprites, texts and animator states. OnAwake resolves the references, OnStart
 * connects the button and sets the starting look, and later methods test each reference before
 * use, so a card without some widget loses just that part. SetIcon merely stores the skin sprite;
 * ShowContent and ShowOpen put it on an image, so it has to be set before them. A click and a
 * centring both end in Raise, which hands Index to the listeners.
 */
#include "meta/MyKUIBlindBoxItem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MessageArg.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Depth first: a child is compared before its own subtree, and that subtree is finished before the
// next sibling. With duplicate names the first in this order wins; the root itself is not
// compared.
Transform* FindByName(Transform* root, std::string_view name) {
    for (int32_t i = 0; i < root->ChildCount(); ++i) {
        Transform* child = root->GetChild(i);
        if (child->GetGameObject()->Name() == name) return child;
        if (Transform* deeper = FindByName(child, name)) return deeper;
    }
    return nullptr;
}

// Gives an empty Ref when the name is not found or the object lacks a T. Only the first object of
// that name is tried, so a later namesake that has the component is not reached.
template <class T>
Ref<T> Named(Transform* root, std::string_view name) {
    Transform* found = FindByName(root, name);
    T* component = found != nullptr ? found->GetGameObject()->GetComponent<T>() : nullptr;
    return component != nullptr ? Ref<T>(component) : Ref<T>{};
}

}  // namespace

void MyKUIBlindBoxItem::OnAwake() {
    Transform* root = GetTransform();
    Icon = Named<Image>(root, "Ren");
    Card = Named<Image>(root, "Card");
    CardIcon = Named<Image>(root, "CardIcon");
    Name = Named<Text>(root, "Name");
    Level = Named<Text>(root, "Level");
    Effect = Named<Text>(root, "Effect");
    if (Transform* badge = FindByName(root, "DebrisBG")) DebrisBG = Ref<Transform>(badge);
    DebrisNumber = Named<Text>(root, "DebrisNumber");
    Txt_DebugInfo = Named<Text>(root, "Txt_DebugInfo");
    // The button, image and animator sit on the card's own object, so no search by name is needed.
    if (auto* button = GetGameObject()->GetComponent<Button>()) uButton = Ref<Button>(button);
    if (auto* image = GetGameObject()->GetComponent<Image>()) rawImage = Ref<Image>(image);
    if (auto* animator = GetGameObject()->GetComponent<Animator>()) _animator = Ref<Animator>(animator);
}

void MyKUIBlindBoxItem::OnStart() {
    // Emptied before the new connection is stored, so the list holds at most one click handler
    // however often the card starts.
    connections_.clear();
    if (Button* button = uButton.Get())
        connections_.emplace_back(button->onClick.Add([this] { OnClickKUIButton(); }));
    SetAnim(true);
    if (Transform* badge = DebrisBG.Get()) {
        badge->GetGameObject()->SetActive(false);
        // ShowOpen activates the badge without writing its scale, so this zero stays until
        // something else changes it.
        badge->SetLocalScale(Vector3::Zero());
    }
    if (Image* icon = Icon.Get()) {
        icon->GetGameObject()->SetActive(true);
        icon->GetTransform()->SetLocalScale(Vector3::One());
        icon->SetColor(Color::White());
    }
}

void MyKUIBlindBoxItem::SetItemDepth(float depthCurveValue, int32_t /*depthFactor*/, int32_t itemCount) {
    // The product is truncated: a curve value of 0.5 with 7 items gives sibling index 3.
    GetTransform()->SetSiblingIndex(static_cast<int32_t>(depthCurveValue * static_cast<float>(itemCount)));
}

void MyKUIBlindBoxItem::SetSelectState(bool isCenter) {
    if (Image* image = rawImage.Get()) image->SetColor(Color{1.0f, 1.0f, 1.0f, isCenter ? 1.0f : 0.5019608f});
    GetTransform()->SetAsLastSibling();
}

void MyKUIBlindBoxItem::Raise() {
    // Callbacks may change the list (the panel redraws): walk a copy.
    const std::vector<std::function<void(int32_t)>> callbacks = onClick;
    // Because of the copy, a callback removed during the walk is still called this time, and one
    // added waits for the next.
    for (const auto& callback : callbacks)
        if (callback) callback(Index);
}

// Centring informs the listeners but skips the inherited OnClickBlindBoxItem, which only a button
// click runs.
void MyKUIBlindBoxItem::OnCenter() {
    Raise();
}

void MyKUIBlindBoxItem::OnClickKUIButton() {
    OnClickBlindBoxItem();
    Raise();
}

bool MyKUIBlindBoxItem::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    if (name == "ShowContent") {
        ShowContent();
    } else if (name == "SetAnim") {
        // A message without an int32_t argument enables the animator; with one, 0 disables it and
        // other values enable it.
        const int32_t* on = std::get_if<int32_t>(&arg);
        SetAnim(on == nullptr || *on != 0);
    } else if (name == "ResetState") {
        ResetState();
    } else if (name == "ShowClickAnim") {
        ShowClickAnim();
    } else {
        return false;
    }
    return true;
}

void MyKUIBlindBoxItem::SetInfo(std::shared_ptr<Sprite> colorIcon, const std::string& _name,
                                const std::string& _level, const std::string& _effect) {
    // A null sprite leaves the card's present face in place.
    if (Image* card = Card.Get(); card != nullptr && colorIcon) card->SetSprite(std::move(colorIcon));
    if (Text* name = Name.Get()) name->SetText(_name);
    if (Text* level = Level.Get()) level->SetText("LV:" + _level);
    if (Text* effect = Effect.Get()) effect->SetText(_effect);
}

// Enables the animator first, since SetAnim(false) may have switched it off. The state name is
// recorded even when the card has no animator.
void MyKUIBlindBoxItem::Play(const char* state) {
    played_ = state;
    if (Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
        animator->Play(state, 0, 0.0f);
    }
}

void MyKUIBlindBoxItem::HideContent() {
    Play("Boxclose");
}

void MyKUIBlindBoxItem::ShowContent() {
    if (Image* icon = CardIcon.Get(); icon != nullptr && _icon) icon->SetSprite(_icon);
    if (Image* card = Card.Get()) {
        // Undoes what ShowOpen does to the face, which is shrunk to zero and then deactivated;
        // without both lines a reused card would keep it hidden.
        card->GetGameObject()->SetActive(true);
        card->GetTransform()->SetLocalScale(Vector3::One());
    }
    Play("Boxpeek");
}

void MyKUIBlindBoxItem::ShowOpen(bool debris, int32_t debrisNumber) {
    // A face that is already inactive gets no second shrinking tween.
    if (Image* card = Card.Get(); card != nullptr && card->GetGameObject()->ActiveSelf()) {
        // The tween ends 0.25 seconds later, when the object may be gone, so the callback holds a
        // Ref and tests it instead of keeping a raw pointer.
        const Ref<GameObject> face(card->GetGameObject());
        Tweens::LocalScale(card->GetTransform(), Vector3::Zero(), 0.25f).OnComplete([face] {
            if (face) face->SetActive(false);
        });
    }
    if (Image* icon = Icon.Get(); icon != nullptr && _icon) icon->SetSprite(_icon);
    if (debris) {
        if (Text* number = DebrisNumber.Get()) number->SetText(std::to_string(debrisNumber));
        if (Transform* badge = DebrisBG.Get()) badge->GetGameObject()->SetActive(true);
        Play("BoxDebrisBG");
    } else {
        Play("Boxopen");
    }
}

void MyKUIBlindBoxItem::ShowClickAnim() {
    Play("Boxdianji");
}

void MyKUIBlindBoxItem::SetAnim(bool enabled) {
    if (Animator* animator = _animator.Get()) animator->SetEnabled(enabled);
}

void MyKUIBlindBoxItem::ResetState() {
    if (Image* image = rawImage.Get()) image->SetColor(Color::White());
    if (GameObject* eff = EffectGo.Get()) eff->SetActive(false);
}

void MyKUIBlindBoxItem::SetDebugInfo(const std::string& debugInfo) {
    if (Text* text = Txt_DebugInfo.Get()) text->SetText(debugInfo);
}

void MyKUIBlindBoxItem::ShowDebugInfo(bool active) {
    Text* text = Txt_DebugInfo.Get();
    // The label's parent is what gets scaled, so its other children grow and shrink along with the
    // text. A label without a parent is left alone.
    if (text == nullptr || text->GetTransform()->Parent() == nullptr) return;
    const float s = active ? 1.0f : 0.0f;
    Tweens::LocalScale(text->GetTransform()->Parent(), Vector3{s, s, s}, 0.25f);
}
