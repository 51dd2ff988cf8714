/*
 * Holds the card of one board cell and turns its changes into pictures, sounds, coins and army
 * levels. Init is the entry point: it writes the card, redraws the cell and starts the income
 * routine, which afterwards reads the current type and level at each payment. Movements pass their
 * last step to AnimationControl as a callback, and isUsing keeps a card from earning while it
 * flies. Army levels live in NewCompositeManager::itemMaxLevelAry, which SetItemLevel and the
 * flights change in memory; SetItemMaxLevel and SetAllItemToLocal must follow to store the result.
 */
#include "board/NewCompositeItem.h"

#include <string>

#include "battle/GameModeManager.h"
#include "board/SliderJudge.h"
#include "board/UIStringCounter.h"
#include "board/UI_CompositePanel.h"
#include "board/UI_ItemShow.h"
#include "board/UI_ShrinkPanel.h"
#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/core/LifeGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

constexpr const char* kSpawnSound = "soure_kapaichuxian";
constexpr const char* kLevelUpSound = "soure_kapaishengji";
// Income interval before Utils has set its own (the scene value is the same).
constexpr float kDefaultUpCoinsTimer = 6.0f;

// Tested before a type is used as an array subscript or in a sprite name, since Index itself
// checks nothing.
bool IsCardType(NewCompositeType type) {
    const auto t = static_cast<int32_t>(type);
    return t >= 0 && t < 4;
}

size_t Index(NewCompositeType type) {
    return static_cast<size_t>(type);
}

// The display tile of a type; null without the home panel's tiles.
CompositeShowItem* TileOf(NewCompositeType type) {
    const ::UI_ItemShow* show = UIManager::m_Instance()->UI_ItemShow;
    return show != nullptr ? show->Tile(type) : nullptr;
}

// Sounds are placed at the camera Utils holds, else at the main camera, else at the origin, so a
// scene without a camera still gives a valid position.
Vector3 CameraPosition() {
    Camera* camera = nullptr;
    if (Utils* utils = Utils::Instance()) camera = utils->mainCamera.Get();
    if (camera == nullptr) camera = Camera::Main();
    return camera != nullptr ? camera->GetTransform()->Position() : Vector3::Zero();
}

void PlaySound(const std::string& name) {
    GameModeManager::m_Instance()->PlayAudio(name, CameraPosition(), false, false, 1.0f);
}

// The voice of a type when its card levels up its army.
const char* VoiceOf(NewCompositeType type) {
    switch (type) {
        case NewCompositeType::Miner:
            return "sound_dashu2";
        case NewCompositeType::Civilian:
            return "sound_qingnian2";
        case NewCompositeType::Guner:
            return "sound_shaonian2";
        case NewCompositeType::Sorcerer:
            return "sound_zhengtai2";
        case NewCompositeType::None:
            break;
    }
    return nullptr;
}

// Without tiles (tests, or a board built outside the home panel) a flight still changes the levels and
// saves them; it only has nowhere to move to. Said once per run.
void NoteMissingTile(NewCompositeType type) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    Log::Info("NewCompositeItem: no display tile for type " + std::to_string(static_cast<int32_t>(type)) +
              "; the flight changes the levels without moving");
}

// Pays an amount into the balance through the coin counter, or straight into the balance without it.
void PayCoins(const DigitAmount& amount) {
    if (::UI_CompositePanel* panel = UIManager::m_Instance()->UI_CompositePanel) {
        panel->ChangeCompositePanelCoins(amount, true, false);
    } else {
        PlayerDate::ChangeCoinCount(amount, true, false, false);
    }
}

void SetFlyTo(NewCompositeType type, bool value) {
    if (CompositeShowItem* tile = TileOf(type)) tile->isItemFlyTo = value;
}

}  // namespace

SliderJudgeItem* NewCompositeItem::JudgeItem() const {
    return judgeItem_.Get();
}

void NewCompositeItem::SetJudgeItem(SliderJudgeItem* sliderJudgeItem) {
    judgeItem_ = Ref<SliderJudgeItem>(sliderJudgeItem);
}

// Replaces the whole content of the cell, so it also serves to empty it: type None hides the
// object. The card returns to local position zero and is released from the finger. The board is
// not stored here; that takes a SetAllItemToLocal afterwards.
void NewCompositeItem::Init(NewCompositeType _para_compositeType, int32_t _para_level, bool _para_isUsing) {
    rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(GetTransform()));
    if (SliderJudgeItem* judge = judgeItem_.Get()) judge->isSelect = false;
    isUsing = _para_isUsing;
    GetTransform()->SetLocalPosition(Vector3::Zero());
    // The children are looked up at the first Init, and again at later ones while Img_bg is still
    // empty.
    if (!Img_bg) LoadMonoCompoment();
    itemCompositeType_ = _para_compositeType;
    // The type must be set first, because SetItemLevel uses it to pick the army level to compare
    // with.
    SetItemLevel(_para_level, true);
    GameObject* self = GetGameObject();
    if (itemCompositeType_ != NewCompositeType::None) {
        ChangeShowTxt_Level();
        ChangeLevelBgColor();
        ChangeCardFace();
        if (!self->ActiveSelf()) self->SetActive(true);
    } else if (self->ActiveSelf()) {
        self->SetActive(false);
    }
    StartAddCoins();
}

// Sets the card's level and, when that passes the army level of its type, raises the army too.
// With army level 5, a card set to 6 makes the army 6, while 5 or less changes the card alone. A
// type outside 0..3 is never beyond, so the subscripts below stay in range.
void NewCompositeItem::SetItemLevel(int32_t _para_itemlevel, bool isInit) {
    mitemLevel_ = _para_itemlevel;
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    const auto type = static_cast<int32_t>(itemCompositeType_);
    if (!model.IsBeyondItemMaxLevel(type, mitemLevel_)) return;
    model.itemMaxLevelAry[static_cast<size_t>(type)] = mitemLevel_;
    ArmyManager::m_Instance()->SetArmyLevel(PlayerDate::mItemList[static_cast<size_t>(type)], mitemLevel_);
    // A card that is merely loaded or placed leaves the shop level alone. The array must be
    // written before this call, since the shop rule reads the army level from there.
    if (!isInit) model.JudgeUpdateShopLevel(type, mitemLevel_);
}

// Changes the type alone; face, plate colour and text keep showing the old card until
// ChangeShowItemInfo runs.
void NewCompositeItem::SetItemCompositeType(NewCompositeType newCompositeType) {
    Log::Info("NewCompositeItem: type " + std::to_string(static_cast<int32_t>(newCompositeType)));
    itemCompositeType_ = newCompositeType;
}

// Fills the references from fixed child paths. A missing child is logged and leaves its reference
// empty, which the drawing methods here check for.
void NewCompositeItem::LoadMonoCompoment() {
    Transform* self = GetTransform();
    const auto find = [self, this](const char* path) -> GameObject* {
        Transform* child = self->Find(path);
        if (child == nullptr) {
            Log::Warning("NewCompositeItem " + GetGameObject()->Name() + ": no child \"" + path + "\"");
            return nullptr;
        }
        return child->GetGameObject();
    };
    if (GameObject* bg = find("Img_bg")) Img_bg = Ref<Image>(bg->GetComponent<Image>());
    Img_line = Ref<GameObject>(find("Img_bg/Img_line"));
    if (GameObject* level = find("Img_bg/Img_lv_bg/Txt_level"))
        Txt_level = Ref<Text>(level->GetComponent<Text>());
    if (GameObject* plate = find("Img_bg/Img_lv_bg")) Img_lv_bg = Ref<Image>(plate->GetComponent<Image>());
    if (GameObject* coin = find("Img_bg/Txt_coin")) Txt_coin = Ref<Text>(coin->GetComponent<Text>());
}

void NewCompositeItem::ChangeShowItemInfo() {
    ChangeShowTxt_Level();
    ChangeLevelBgColor();
    ChangeCardFace();
}

// Each army type has its own face in the shared atlas ("card0sp" .. "card3sp"), so the four types
// tell apart at a glance; the face is looked up only when the type changes.
void NewCompositeItem::ChangeCardFace() {
    Image* face = Img_bg.Get();
    if (face == nullptr || !IsCardType(itemCompositeType_) || shownFace_ == itemCompositeType_) return;
    // Type 2, for instance, gives "multi/normalaltas:card2sp".
    const std::string name = "multi/normalaltas:card" + std::to_string(Index(itemCompositeType_)) + "sp";
    if (std::shared_ptr<Sprite> sprite = Image::ResolveSprite(name)) face->SetSprite(std::move(sprite));
    // Remembered even when no sprite was found, so a missing face is not looked up again until the
    // type changes.
    shownFace_ = itemCompositeType_;
}

// Level 7 reads "7级" in Chinese and "Lv.7" otherwise.
void NewCompositeItem::ChangeShowTxt_Level() {
    Text* text = Txt_level.Get();
    if (text == nullptr) return;
    const std::string level = std::to_string(mitemLevel_);
    text->SetText(LocalizationManager::m_Instance()->IsChinese() ? level + "级" : "Lv." + level);
}

void NewCompositeItem::ChangeLevelBgColor() {
    Image* plate = Img_lv_bg.Get();
    if (plate == nullptr || !IsCardType(itemCompositeType_)) return;
    // The colours are scene data on Utils; without it the plate keeps its own colour.
    const Utils* utils = Utils::Instance();
    if (utils == nullptr) return;
    plate->SetColor(utils->itemHeartBgColorAry[Index(itemCompositeType_)]);
}

void NewCompositeItem::ChangeShowImg_bg() {}

// Marks the card as held; while isUsing is set it earns nothing and the overlap search passes it
// over. The slot is moved last among its siblings, not the card, because reordering the card
// inside its own slot would leave it drawn under later slots.
void NewCompositeItem::SelectedFunc() {
    if (SliderJudgeItem* judge = judgeItem_.Get()) judge->isSelect = true;
    isUsing = true;
    if (Transform* slot = GetTransform()->Parent()) slot->SetAsLastSibling();
}

// Empties the cell in memory. Code that still needs the type, such as UnLockLevelFunc, must run
// before it, and the board has to be saved afterwards or the old card returns at the next load.
void NewCompositeItem::ResetInfo() {
    if (SliderJudgeItem* judge = judgeItem_.Get()) judge->isSelect = false;
    isUsing = false;
    GetTransform()->SetLocalPosition(Vector3::Zero());
    itemCompositeType_ = NewCompositeType::None;
    mitemLevel_ = 0;
    GameObject* self = GetGameObject();
    if (self->ActiveSelf()) self->SetActive(false);
}

// Sends the card back to its slot with type and level unchanged. isUsing is cleared before the
// animation starts, so the card can earn and be merged while still on its way.
void NewCompositeItem::RestoreItem() {
    isUsing = false;
    if (SliderJudgeItem* judge = judgeItem_.Get()) judge->isSelect = false;
    // Held as a Ref and tested in the callback, because the animation may finish after the cell is
    // gone.
    const Ref<Transform> trans(GetTransform());
    const auto home = [trans] {
        if (trans) trans->SetLocalPosition(Vector3::Zero());
    };
    if (AnimationControl* anim = AnimationControl::Instance()) {
        anim->RestoreAnim(GetTransform(), home);
    } else {
        home();
    }
}

// Merges with an equal card lying under this one, else goes home. isUsing must already be false,
// because the overlap search finds no partner for a busy card. Two equal cards of level 150 are
// exchanged instead, which puts both back in place through Init.
void NewCompositeItem::RestoreItem(NewCompositeItem* /*targetItem*/) {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    if (NewCompositeItem* equal = model.GetCompositeItemByOverlaps(this)) {
        model.Composite2Items(this, equal);
    } else {
        RestoreItem();
    }
}

// Copies the card of another cell into this one. The callback runs after the copy, so it may empty
// the source cell.
void NewCompositeItem::PlaceItem(NewCompositeItem* item, std::function<void()> callBack) {
    Init(item->ItemCompositeType(), item->ItemLevel(), false);
    if (callBack) callBack();
    if (AnimationControl* anim = AnimationControl::Instance()) anim->PlaceItemAnim(GetTransform());
}

void NewCompositeItem::SystemSpawnItem(NewCompositeType _para_type, int32_t _para_level) {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    // Read before Init, which raises the army level for a stronger card. With army level 5 and a
    // spawned level 8, Init makes the array 8; measured against that the card would look equal and
    // be used up, whereas against 5 it swaps with the army.
    const int32_t armyLevel = IsCardType(_para_type) ? model.itemMaxLevelAry[Index(_para_type)] : -1;
    PlaySound(kSpawnSound);
    Init(_para_type, _para_level, false);
    // Saved before the animation, so a game closed in the middle of it keeps the card.
    model.SetAllItemToLocal();
    const auto afterPlace = WhileAlive(*this, [armyLevel](NewCompositeItem& item) {
        NewCompositeManager& m = *NewCompositeManager::m_Instance();
        if (m.isCanAutoComposite && !m.isAutoComposite && !m.isPauseAutoComposite()) m.AutoCompositeEnter();
        m.JudgeItemWithShowItem(&item, armyLevel);
    });
    if (AnimationControl* anim = AnimationControl::Instance()) {
        anim->SinglePlaceAnim(GetTransform(), afterPlace);
    } else {
        afterPlace();
    }
}

// Moves the card into its army tile. With false the card is used up and the army gains a level;
// with true card and army swap levels. The levels change at once in memory, while saving and the
// tile's text wait for the landing. A level-150 card must not come here with false;
// JudgeItemWithShowItem holds it back.
void NewCompositeItem::FlyToShowItemByType(bool isBack) {
    if (Transform* slot = GetTransform()->Parent()) slot->SetAsLastSibling();
    const NewCompositeType type = itemCompositeType_;
    if (!IsCardType(type)) return;
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    CompositeShowItem* tile = TileOf(type);
    // One flight per tile at a time: the flag is set below and cleared on landing.
    if (tile != nullptr && tile->isItemFlyTo) return;

    const int32_t armyLevel = model.itemMaxLevelAry[Index(type)];
    // The test uses the army level before the change: 4 gives (4 + 1) % 5 == 0 and plays the
    // effect, 5 does not. It appears after one second and is hidden two seconds later.
    if (tile != nullptr && (armyLevel + 1) % 5 == 0 && tile->effGame) {
        const Ref<GameObject> firework = tile->effGame;
        CoroutineHelper::Instance()->DelayRunByTime(1.0f, [firework] {
            if (!firework) return;
            firework->SetActive(true);
            CoroutineHelper::Instance()->DelayRunByTime(2.0f, [firework] {
                if (firework) firework->SetActive(false);
            });
        });
    }

    isUsing = true;
    AnimationControl* anim = AnimationControl::Instance();
    const bool moves = tile != nullptr && anim != nullptr;
    if (!moves) NoteMissingTile(type);
    const Vector3 target = tile != nullptr ? tile->GetPos() : Vector3::Zero();
    if (tile != nullptr) tile->isItemFlyTo = true;
    const Ref<Transform> trans(GetTransform());

    if (!isBack) {
        // A level-5 card at army level 5 becomes 6, and SetItemLevel carries the 6 on to the
        // array, ArmyManager and, if the gap is wide enough, the shop level.
        SetItemLevel(mitemLevel_ + 1, false);
        model.itemMaxLevelAry[Index(type)] = mitemLevel_;
        if (const char* voice = VoiceOf(type)) PlaySound(voice);
        PlaySound(kLevelUpSound);
        // The order matters: UnLockLevelFunc needs the type that ResetInfo clears, and the board
        // is saved after ResetInfo so that the used card is stored as an empty cell. The type is
        // captured because SetFlyTo runs when the cell no longer has it.
        const auto arrived = WhileAlive(*this, [type](NewCompositeItem& item) {
            item.UnLockLevelFunc();
            item.ResetInfo();
            NewCompositeManager& m = *NewCompositeManager::m_Instance();
            m.SetItemMaxLevel();
            SetFlyTo(type, false);
            m.SetAllItemToLocal();
        });
        if (!moves) {
            arrived();
            return;
        }
        anim->MoveToTarget(GetTransform(), target, [trans, arrived] {
            AnimationControl* a = AnimationControl::Instance();
            if (!trans || a == nullptr) return arrived();
            a->P_NormalScale(trans.Get(), false, 0.2f, arrived);
        });
        return;
    }

    // The swap: the army takes the card's level and the card the level the tile showed.
    const int32_t shownLevel = tile != nullptr ? tile->Level() : armyLevel;
    // The array takes the card's level before SetItemLevel overwrites it. With card 8 and army 5
    // the array becomes 8 and the card 5; 5 is not beyond 8, so SetItemLevel changes the card
    // alone.
    model.itemMaxLevelAry[Index(type)] = mitemLevel_;
    SetItemLevel(shownLevel, false);
    const auto swapped = WhileAlive(*this, [type](NewCompositeItem& item) {
        item.UnLockLevelFunc();
        item.ChangeShowItemInfo();
        NewCompositeManager& m = *NewCompositeManager::m_Instance();
        m.SetItemMaxLevel();
        SetFlyTo(type, false);
        m.SetAllItemToLocal();
    });
    const auto restore = WhileAlive(*this, [](NewCompositeItem& item) { item.RestoreItem(); });
    if (!moves) {
        swapped();
        RestoreItem();
        return;
    }
    anim->MoveToTarget(GetTransform(), target, [trans, swapped, restore] {
        AnimationControl* a = AnimationControl::Instance();
        if (!trans || a == nullptr) return;
        // The card shrinks at the tile, changes its level there and grows again; the way home
        // starts when the growing has ended.
        a->P_NormalScale(trans.Get(), false, 0.2f, [trans, swapped, restore] {
            AnimationControl* grow = AnimationControl::Instance();
            if (!trans || grow == nullptr) return;
            grow->P_NormalScale(trans.Get(), true, 0.2f, restore);
            swapped();
        });
    });
}

// Flies to the tile and comes back with the level the tile showed at the start. Without a tile or
// an animation host the card stays as it was.
void NewCompositeItem::ReplaceShowItem() {
    const NewCompositeType type = itemCompositeType_;
    CompositeShowItem* tile = IsCardType(type) ? TileOf(type) : nullptr;
    AnimationControl* anim = AnimationControl::Instance();
    if (tile == nullptr || anim == nullptr) {
        NoteMissingTile(type);
        return;
    }
    isUsing = true;
    const int32_t shownLevel = tile->Level();
    anim->MoveToTarget(
        GetTransform(), tile->GetPos(), WhileAlive(*this, [type, shownLevel](NewCompositeItem& item) {
            item.GetGameObject()->SetActive(false);
            if (CompositeShowItem* t = TileOf(type)) t->ChangeShowItemLevelInfo(false);
            // Written directly and not through SetItemLevel, so this cannot raise the army or shop
            // level.
            item.mitemLevel_ = shownLevel;
            item.ChangeShowTxt_Level();
            item.GetGameObject()->SetActive(true);
            AnimationControl* a = AnimationControl::Instance();
            if (a == nullptr) {
                item.isUsing = false;
                return;
            }
            a->RestoreAnim(item.GetTransform(),
                           WhileAlive(item, [](NewCompositeItem& landed) { landed.isUsing = false; }));
        }));
}

void NewCompositeItem::UnLockLevelFunc() {
    if (CompositeShowItem* tile = TileOf(itemCompositeType_)) tile->ChangeShowItemLevelInfo(true);
}

// Starts one income routine per cell, however often Init runs.
void NewCompositeItem::StartAddCoins() {
    if (isAddCoins) return;
    // The routine lives on Utils so that it outlives the panel; without Utils it starts at a later Init.
    Utils* utils = Utils::Instance();
    if (utils == nullptr) return;
    isAddCoins = true;
    // The random extra keeps the cells from paying in the same moment: an interval of 6 with an
    // extra of 1.4 pays every 7.4 seconds.
    addCoinsTime = Random::Range(1.0f, 2.0f);
    utils->StartCoroutine(SpawnCoinsIem(Ref<NewCompositeItem>(this)));
}

// Works through the Ref and not through this, because the cell can be destroyed during the wait.
// The interval is read anew each round, so a change on Utils counts from the next wait. A round
// that finds the cell empty or busy pays nothing and is not made up later.
Routine NewCompositeItem::SpawnCoinsIem(Ref<NewCompositeItem> self) {
    while (self) {
        const Utils* utils = Utils::Instance();
        const float interval = utils != nullptr ? utils->compositeUpCoinsTimer : kDefaultUpCoinsTimer;
        co_await WaitForSeconds(interval + self->addCoinsTime);
        if (!self) co_return;
        if (self->itemCompositeType_ != NewCompositeType::None && !self->isUsing) self->SpawnUpCoins();
    }
}

// Works out one payment and sends it one of three ways: to the outside count while the panel is
// closed, through the text animation's callback while the board is visible, or straight into the
// balance.
void NewCompositeItem::SpawnUpCoins() {
    if (!IsCardType(itemCompositeType_)) return;
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    const std::string base = std::to_string(model.GetBaseCoinsCount(itemCompositeType_));
    DigitAmount amount = UIStringCounter::m_Instance()->GetCoinsByFormulaPurpose(
        base, static_cast<float>(mitemLevel_), false, FormulaPurpose::UseEarningByLevel, 1.0f);
    // The bonus multiplies by five, not two: 40 becomes 200.
    if (model.isDoubleCoins && !model.isPauseFiveCountDown())
        amount = CoinUnit::GetStringMultiply(amount, "5");
    if (Text* text = Txt_coin.Get()) text->SetText("$" + CoinUnit::UnitConversion(amount, true));

    if (!ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        PlayerDate::AddmOutCompositeCoinCount(amount);
        return;
    }
    const ::UI_ShrinkPanel* shrink = UIManager::m_Instance()->UI_ShrinkPanel;
    AnimationControl* anim = AnimationControl::Instance();
    Text* text = Txt_coin.Get();
    if (shrink != nullptr && shrink->CompositeIsShow() && anim != nullptr && text != nullptr) {
        text->GetTransform()->SetLocalPosition(Vector3::Zero());
        // The callback holds a copy of the amount and no pointer to the cell, so a new card in the
        // cell does not alter a payment under way.
        anim->AddCoinsTxtAnim(
            text, [amount] { PayCoins(amount); }, 1.8f);
        return;
    }
    PayCoins(amount);
}
