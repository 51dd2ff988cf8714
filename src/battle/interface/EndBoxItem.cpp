/*
 * Runs one reward chest of the results screen from closed to opened. OnEnter sets the closed look;
 * a tap asks the tutorial panel or the results panel for permission, then starts the opening
 * animation, and 0.2 seconds later the closed child gives way to the award child with its icon,
 * overlay and text. The content is read from GameManager's EndBoxList at this chest's index, so
 * Init must set the index before a tap. Child and Part find the pieces by path and return null for
 * a missing one, which the callers then skip.
 */
#include "battle/interface/EndBoxItem.h"

#include <string>

#include "battle/GameManager.h"
#include "battle/interface/EndBoxType.h"
#include "battle/interface/GameAwardEffState.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/UIBase.h"
#include "meta/SkinManager.h"

using namespace engine;

namespace {

// The coins a gold chest multiplies: the scripted results' base below tutorial step 7, else the
// results panel's.
int32_t BaseCoins() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // The same steps as in GuidedResults (<= 6). The two bounds must change together, or the
    // amount shown could come from a different panel than the one that granted the chest.
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < 7)
        return KUI_TutorialPanel::mEndBaseCoinCount();
    return KUI_EndPanel::mEndBaseCoinCount();
}

constexpr const char* kAtlas = "multi/normalaltas";

// The opened look of a content: icon sprite, size and position, the overlay (when shown) and the text
// in both languages (the amount follows where the text ends with '+').
struct Look {
    const char* sprite;  // null: the army sprite of the promoted or granted type
    Vector2 size;
    Vector2 position;
    const char* overlay;
    Vector2 overlaySize;
    Vector2 overlayPosition;
    const char* chinese;
    const char* english;
};

// The looks are function-local statics, so the returned pointer stays good for the whole run. The
// three gold kinds share one look because only the appended amount differs. Null, for a kind
// without a look, makes UpdateItemShow change nothing.
const Look* LookOf(EndBoxType type) {
    static const Look gold{
        "signinicon_coinsp", {93.8f, 80.9f}, {0.9f, 13.9f}, nullptr, {}, {}, "金币+", "Gold+"};
    static const Look vit{"vit1sp", {50, 68.7f}, {2.6f, 9.4f}, nullptr, {}, {}, "体力+1", "Stamina+1"};
    static const Look super{
        "end_superarmysp",          {104.3f, 89.8f}, {-2.1f, 17.1f}, nullptr, {}, {}, "下局超级兵+1",
        "Next game Super Soldier+1"};
    static const Look promoteOne{nullptr,     {92.4f, 103.2f}, {-1.1f, 15.1f}, "end_levelupsp",
                                 {96.3f, 83}, {43.9f, -4.6f},  "兵种等级+1",   "Unit Lv +1"};
    static const Look promoteThree{nullptr,     {92.4f, 103.2f}, {-1.1f, 15.1f}, "end_levelupsp",
                                   {96.3f, 83}, {43.9f, -4.6f},  "兵种等级+2",   "Unit Lv +2"};
    static const Look archer{nullptr, {92.4f, 103.2f}, {-1.1f, 15.1f},      nullptr, {},
                             {},      "下局弓箭手+5",  "Next game Archer+5"};
    static const Look warrior{nullptr, {92.4f, 103.2f}, {-1.1f, 15.1f},       nullptr, {},
                              {},      "下局勇士+5",    "Next game Warrior+5"};
    static const Look mage{nullptr, {92.4f, 103.2f}, {-1.1f, 15.1f},    nullptr, {},
                           {},      "下局法师+5",    "Next game Mage+5"};
    static const Look diamond{"zhuanshisp", {100, 80}, {-4.2f, 14.6f}, nullptr, {}, {}, "钻石+", "Diamond+"};
    // The one look with both a fixed icon and an overlay: the LevelUp child carries an army sprite
    // here.
    static const Look skin{"Skin_Item0sp", {104.6f, 148.1f}, {4.3f, -7.2f}, "army1_1sp",
                           {92.8f, 104},   {-1, 16.3f},      "皮肤",        " Costume"};
    static const Look debris{"suipian1sp", {93, 82}, {-2.91f, 0}, nullptr,
                             {},           {},       "皮肤碎片+", "Skin debris+"};
    switch (type) {
        case EndBoxType::OneGoid:
        case EndBoxType::TwoGoid:
        case EndBoxType::ThreeGoid:
            return &gold;
        case EndBoxType::Vit:
            return &vit;
        case EndBoxType::SuperSoldier:
            return &super;
        case EndBoxType::OneCorpsPromote:
            return &promoteOne;
        case EndBoxType::ThreeCorpsPromote:
            return &promoteThree;
        case EndBoxType::openingTenGongjian:
            return &archer;
        case EndBoxType::openingTenyongshi:
            return &warrior;
        case EndBoxType::openingFivefashi:
            return &mage;
        case EndBoxType::Diamond:
            return &diamond;
        case EndBoxType::Skin:
            return &skin;
        case EndBoxType::SkinDebris:
            return &debris;
        default:
            return nullptr;
    }
}

// The army type whose picture a content shows: the promoted type, or the type of next-battle units.
int32_t ArmyOf(EndBoxType type) {
    switch (type) {
        case EndBoxType::openingTenGongjian:
            return 2;
        case EndBoxType::openingTenyongshi:
            return 1;
        case EndBoxType::openingFivefashi:
            return 3;
        default:
            // Reached for the two promotion kinds; the other looks with a null sprite have their
            // fixed types above.
            return NewCompositeManager::m_Instance()->GetMinLevelId();
    }
}

}  // namespace

void EndBoxItem::Init(int32_t id) {
    mId = id;
    // The handler holds a bare `this`, so it must not run once the chest is gone.
    InputArea::AttachKUIOnClick(GetGameObject(), [this](GameObject*) { OnClickOpenBox(); });
}

void EndBoxItem::OnEnter() {
    if (GameObject* box = Child(kBox)) box->SetActive(true);
    if (GameObject* award = Child(kAward)) award->SetActive(false);
    ShowTutorialTips(false);
    if (GameObject* overlay = Child(kLevelUp)) overlay->SetActive(false);
    // Makes the chest tappable again after an earlier opening.
    isClick = false;
    SetNeedKeyText("");
    // Must follow the switching on of "Box", because PlayBoxAnim does nothing while the animator
    // is not active and enabled.
    PlayBoxAnim(0);
}

void EndBoxItem::ShowTutorialTips(bool isShow) {
    if (GameObject* tips = Child(kTips)) tips->SetActive(isShow);
}

void EndBoxItem::PlayBoxAnim(int32_t animId) {
    Animator* anim = Part<Animator>(kBoxAnim);
    if (anim == nullptr || !anim->IsActiveAndEnabled() || animId < 0 || animId > 3) return;
    // The text object ends up active whatever its state was, so the need-a-key text is hidden by
    // emptying it, not by switching the object off.
    if (GameObject* needKey = Child(kNeedKey)) {
        needKey->SetActive(false);
        needKey->SetActive(true);
    }
    // States 1 to 3 start from a rebound animator, the rest state does not. Playing from time 0
    // restarts a state that is already running.
    if (animId > 0) anim->Rebind();
    anim->Play(kAnimStates[animId], 0, 0.0f);
}

void EndBoxItem::OnClickOpenBox() {
    // Only a granted tap sets isClick, so a refused chest can be tapped again while an opened one
    // cannot be granted twice.
    if (isClick) return;
    // Played before permission is asked, so a refused tap is animated too; a granted one goes
    // straight on to animation 2 in UpdateAwardShow.
    PlayBoxAnim(3);
    // In the guided battles the chests belong to the tutorial's scripted results.
    KUI_TutorialPanel* guide = GuidedResults() ? KUI_TutorialPanel::Current() : nullptr;
    // Only one panel is asked. In a guided battle without a current tutorial panel the results
    // panel is asked instead, and with neither panel the tap counts as refused.
    KUI_EndPanel* owner = guide == nullptr ? KUI_EndPanel::Current() : nullptr;
    const bool given =
        guide != nullptr ? guide->ClickBoxItem(mId) : owner != nullptr && owner->ClickBoxItem(mId);
    if (!given) {
        SetNeedKeyText(LocalizationManager::m_Instance()->GetValue("21"));
        return;
    }
    SetNeedKeyText("");
    isClick = true;
    ShowTutorialTips(false);
    UpdateAwardShow();
    // Runs before the chest's content is shown, since UpdateAwardShow has only scheduled
    // UpdateItemShow for 0.2 seconds later.
    GameManager::m_Instance()->GetBoxId(mId);
    if (guide != nullptr) {
        guide->CheckEndBoxTutorial();
    } else {
        // `owner` cannot be null here: without a guide, `given` is true only if the owner granted
        // the chest.
        owner->CheckEndBoxTutorial();
    }
}

bool EndBoxItem::GuidedResults() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep <= 6;
}

void EndBoxItem::UpdateAwardShow() {
    PlayBoxAnim(2);
    // The delay leaves the closed box visible while its opening animation starts. The lambda
    // captures nothing and works on the chest it is passed.
    Later(*this, 0.2f, [](EndBoxItem& item) {
        if (GameObject* box = item.Child(kBox)) box->SetActive(false);
        if (GameObject* award = item.Child(kAward)) {
            award->SetActive(true);
            // The effect switches its own object off when its time is up, so inactive children are
            // searched too. It is then switched on again, and Enable sets its time back to 0.
            if (auto* eff = award->GetComponentInChildren<GameAwardEffState>(true)) {
                eff->GetGameObject()->SetActive(true);
                eff->Enable();
            }
        }
        item.UpdateItemShow();
    });
}

void EndBoxItem::UpdateItemShow() {
    const GameManager* game = GameManager::m_Instance();
    // The sign is tested before the cast, which would turn -1 into a huge index. An index outside
    // the list leaves the award's look unchanged.
    if (mId < 0 || static_cast<size_t>(mId) >= game->EndBoxList.size()) return;
    const EndBoxType type = game->EndBoxList[static_cast<size_t>(mId)];
    const Look* look = LookOf(type);
    if (look == nullptr) return;
    std::shared_ptr<Sprite> icon;
    if (look->sprite != nullptr) {
        icon = AtlasSprite(look->sprite, true);
    } else {
        const int32_t army = ArmyOf(type);
        // Army types count from 1 but mCurChooseSkin from 0. For archers the type is 2, so a 3 at
        // index 1 gives the sprite name "army2_3sp". A type outside 1 to 4 takes skin 0 instead of
        // reading past the choices.
        const int32_t skin = army >= 1 && army <= 4 ? SkinManager::m_Instance()->mCurChooseSkin[army - 1] : 0;
        icon = AtlasSprite("army" + std::to_string(army) + "_" + std::to_string(skin) + "sp", false);
    }
    if (Image* image = Part<Image>(kIcon)) {
        // If the sprite is missing, the image keeps its old picture but still takes the new size
        // and position.
        if (icon) image->SetSprite(icon);
        if (auto* rect = image->GetGameObject()->GetComponent<RectTransform>()) {
            rect->SetSizeDelta(look->size);
            rect->SetLocalPosition({look->position.x, look->position.y, 0.0f});
        }
    }
    if (GameObject* overlay = Child(kLevelUp)) {
        overlay->SetActive(look->overlay != nullptr);
        if (look->overlay != nullptr) {
            if (Image* image = overlay->GetComponent<Image>()) {
                if (auto sprite = AtlasSprite(look->overlay, false)) image->SetSprite(sprite);
            }
            if (auto* rect = overlay->GetComponent<RectTransform>()) {
                rect->SetSizeDelta(look->overlaySize);
                rect->SetLocalPosition({look->overlayPosition.x, look->overlayPosition.y, 0.0f});
            }
        }
    }
    std::string des = LocalizationManager::m_Instance()->IsChinese() ? look->chinese : look->english;
    const int32_t gold = GoldMultiple(type);
    if (gold > 0) {
        // Widened before the multiplication: three times a base of 1,000,000,000 is 3,000,000,000,
        // which does not fit in int32_t.
        des += CoinUnit::UnitConversion(std::to_string(static_cast<int64_t>(gold) * BaseCoins()), true);
    } else if (type == EndBoxType::Diamond) {
        des += std::to_string(game->mEndBoxAddDiamondCount);
    } else if (type == EndBoxType::SkinDebris) {
        des += "2";
    }
    if (Text* text = Part<Text>(kDes)) text->SetText(des);
}

void EndBoxItem::SetNeedKeyText(const std::string& text) {
    if (Text* needKey = Part<Text>(kNeedKey)) needKey->SetText(text);
}

GameObject* EndBoxItem::Child(const std::string& path) {
    auto it = children_.find(path);
    // An entry whose Ref tests false is looked up again and overwritten. Failed lookups are not
    // stored, so a child that appears later is still found.
    if (it != children_.end() && it->second) return it->second.Get();
    Transform* found = GetGameObject()->GetTransform()->Find(path);
    if (found == nullptr) {
        Missing("child '" + path + "'");
        return nullptr;
    }
    children_[path] = Ref<GameObject>(found->GetGameObject());
    return found->GetGameObject();
}

// Child has already reported a missing object, so only a missing component is reported here. The
// component itself is fetched anew on each call.
template <class T>
T* EndBoxItem::Part(const std::string& path) {
    GameObject* go = Child(path);
    if (go == nullptr) return nullptr;
    T* part = go->GetComponent<T>();
    if (part == nullptr) Missing("component of '" + path + "'");
    return part;
}

std::shared_ptr<Sprite> EndBoxItem::AtlasSprite(const std::string& name, bool cache) {
    // The cache is consulted whatever `cache` says; the flag only decides whether a newly loaded
    // sprite is kept. A sprite that fails to load is not remembered, so the next call tries again.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, name);
    if (sprite == nullptr) {
        Missing("sprite '" + name + "'");
        return nullptr;
    }
    if (cache) sprites_[name] = sprite;
    return sprite;
}

void EndBoxItem::Missing(const std::string& what) {
    // insert reports false for a text already in the set, so repeated lookups of the same missing
    // piece log once per chest.
    if (!missing_.insert(what).second) return;
    Log::Warning("EndBoxItem " + std::to_string(mId) + " ('" + GetGameObject()->Name() + "'): missing " +
                 what + "; the chest opens and pays without it");
}
