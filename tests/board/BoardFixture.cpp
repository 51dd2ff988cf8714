/*
 * Builds a small playable board out of live scene objects and drives it with queued pointer
 * events, so that tests exercise the same input path as a finger on the screen. SetUp creates the
 * canvas, the helper objects, the slots and the bins, hands the cells and bins to the shared
 * model, and only then fills the cells empty. Presses, drags and releases share one remembered
 * pointer position and let a frame pass after each event. The text helpers read the outcome back,
 * either from the live cells or from the saved preferences. TearDown withdraws whatever was placed
 * in the singletons before the world goes away.
 */
#include "board/BoardFixture.h"

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"

using namespace engine;

namespace {

// A null parent makes a root object, as for the canvas. The RectTransform has to be there before
// SetLayout or CentreOf can work on the object.
RectTransform* MakeRect(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A rect of `size` centred on `center`, measured from the parent's lower-left corner.
RectTransform* MakeBox(const std::string& name, Transform* parent, Vector2 center, Vector2 size) {
    RectTransform* rect = MakeRect(name, parent);
    rect->SetLayout({0.0f, 0.0f}, {0.0f, 0.0f}, center, size);
    return rect;
}

// A rect that fills its parent.
RectTransform* MakeStretched(const std::string& name, Transform* parent) {
    RectTransform* rect = MakeRect(name, parent);
    rect->SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return rect;
}

// Only graphics given true can receive the pointer, which decides what a press or a drop finds
// under it.
template <class G>
G* AddGraphic(RectTransform* rect, bool raycastTarget) {
    auto* graphic = rect->GetGameObject()->AddComponent<G>();
    graphic->SetRaycastTarget(raycastTarget);
    return graphic;
}

// Corners 0 and 2 lie diagonally opposite, so their average is the centre. The camera is null
// because the canvas draws straight to the screen. The object must have a RectTransform, since the
// cast is not checked.
Vector2 CentreOf(const GameObject* object) {
    const auto* rect = dynamic_cast<const RectTransform*>(object->GetTransform());
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
}

void Queue(InputEvent::Kind kind, Vector2 point) {
    Input::Queue(InputEvent{kind, KeyCode::None, point});
}

}  // namespace

void BoardFixture::SetUp() {
    HeadlessWorld::SetUp();
    canvas_ = MakeRect("Canvas", nullptr)->GetGameObject()->AddComponent<Canvas>();
    GameObject* utilsObject = GameObject::Create("Utils");
    utils_ = utilsObject->AddComponent<Utils>();
    anim_ = GameObject::Create("AnimationControl")->AddComponent<AnimationControl>();

    Transform* root = canvas_->GetTransform();
    RectTransform* board = MakeStretched("Board", root);
    for (int32_t cell = 0; cell < kCells; ++cell)
        BuildSlot(cell, board);
    RectTransform* bins = MakeStretched("Bins", root);
    for (int32_t bin = 0; bin < 2; ++bin)
        BuildBin(bin, bins);

    // The model must know its cells and bins before the first Init below, so that board code
    // reached from there finds the grid complete.
    NewCompositeManager& model = Model();
    for (int32_t cell = 0; cell < kCells; ++cell)
        model.itemLists[static_cast<size_t>(cell)] = Ref<NewCompositeItem>(cells_[static_cast<size_t>(cell)]);
    for (int32_t bin = 0; bin < 2; ++bin)
        model.itemRecycleAry[static_cast<size_t>(bin)] =
            Ref<SlideJudgeRecycle>(bins_[static_cast<size_t>(bin)]);
    for (NewCompositeItem* item : cells_)
        item->Init(NewCompositeType::None, 0, false);
    RunFrame();
}

void BoardFixture::TearDown() {
    // Tweens are stopped first, while the objects they move still exist.
    TweenSystem::Instance().KillAll();
    // The published pointers are cleared before their owners are reset, so UIManager never points
    // at a destroyed panel.
    UIManager::m_Instance()->UI_ItemShow = nullptr;
    UIManager::m_Instance()->UI_ShrinkPanel = nullptr;
    tiles_.reset();
    fold_.reset();
    // The model is a singleton that outlives this world, so references left in it would carry over
    // into the next test.
    NewCompositeManager& model = Model();
    model.itemLists.fill({});
    model.itemRecycleAry.fill({});
    model.autoItem1 = nullptr;
    model.autoItem2 = nullptr;
    HeadlessWorld::TearDown();
}

void BoardFixture::BuildSlot(int32_t cell, Transform* board) {
    // The remainder picks the column and the integer division the row. Cell 6 is column 2, row 1,
    // which gives x = 640 and y = 1300.
    const float x = 240.0f + kPitch * static_cast<float>(cell % 4);
    const float y = 1500.0f - kPitch * static_cast<float>(cell / 4);
    RectTransform* slot = MakeBox("Slot" + std::to_string(cell), board, {x, y}, {kSlotSize, kSlotSize});
    AddGraphic<Image>(slot, true);

    RectTransform* item = MakeStretched("Item", slot);
    auto* compositeItem = item->GetGameObject()->AddComponent<NewCompositeItem>();
    RectTransform* bg = MakeStretched("Img_bg", item);
    AddGraphic<Image>(bg, false);
    RectTransform* line = MakeStretched("Img_line", bg);
    AddGraphic<Image>(line, false);
    line->GetGameObject()->SetActive(false);
    RectTransform* lvBg = MakeBox("Img_lv_bg", bg, {40.0f, 150.0f}, {60.0f, 40.0f});
    AddGraphic<Image>(lvBg, false);
    RectTransform* level = MakeStretched("Txt_level", lvBg);
    AddGraphic<Text>(level, false);
    RectTransform* coin = MakeBox("Txt_coin", bg, {90.0f, 90.0f}, {160.0f, 40.0f});
    AddGraphic<Text>(coin, false);
    coin->GetGameObject()->SetActive(false);

    // The handler finds and binds the child "Item" when it is created, so it comes last.
    auto* judge = slot->GetGameObject()->AddComponent<SliderJudgeItem>();
    cells_[static_cast<size_t>(cell)] = compositeItem;
    judges_[static_cast<size_t>(cell)] = judge;
}

void BoardFixture::BuildBin(int32_t bin, Transform* bins) {
    // The two bins line up with the first and last columns of the grid, 240 and 240 + 3 * 200 =
    // 840.
    const float x = bin == 0 ? 240.0f : 840.0f;
    RectTransform* rect = MakeBox("Bin" + std::to_string(bin), bins, {x, 450.0f}, {kSlotSize, kSlotSize});
    AddGraphic<Image>(rect, true);
    bins_[static_cast<size_t>(bin)] = rect->GetGameObject()->AddComponent<SlideJudgeRecycle>();
}

GameObject* BoardFixture::Slot(int32_t cell) const {
    return Judge(cell)->GetGameObject();
}

void BoardFixture::Put(int32_t cell, NewCompositeType type, int32_t level) {
    Cell(cell)->Init(type, level, false);
}

std::string BoardFixture::CellText(int32_t cell) const {
    const NewCompositeItem* item = Cell(cell);
    return std::to_string(static_cast<int32_t>(item->ItemCompositeType())) + "_" +
           std::to_string(item->ItemLevel());
}

// The separator goes before every cell but the first, so the text has no trailing bar.
std::string BoardFixture::BoardText() const {
    std::string text;
    for (int32_t cell = 0; cell < kCells; ++cell) {
        if (cell > 0) text += "|";
        text += CellText(cell);
    }
    return text;
}

// This reads the stored value and not the cells, so it differs from BoardText while a change is
// unsaved.
std::string BoardFixture::SavedBoard() {
    return PlayerPrefs::GetString("AllItemFromBoard", "");
}

Vector2 BoardFixture::CellPoint(int32_t cell) const {
    return CentreOf(Slot(cell));
}

Vector2 BoardFixture::BinPoint(int32_t bin) const {
    return CentreOf(Bin(bin)->GetGameObject());
}

void BoardFixture::PressAt(Vector2 point) {
    pointer_ = point;
    Queue(InputEvent::Kind::PointerDown, point);
    RunFrame();
}

void BoardFixture::DragTo(Vector2 point, int32_t steps) {
    // The start is copied because pointer_ moves inside the loop. From x = 240 to x = 840 in 3
    // steps, the moves land on 440, 640 and 840. A step count below 1 becomes a single move.
    const Vector2 from = pointer_;
    const int32_t count = steps < 1 ? 1 : steps;
    for (int32_t i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        pointer_ = from + (point - from) * t;
        Queue(InputEvent::Kind::PointerMove, pointer_);
        RunFrame();
    }
}

// No move is queued here, so a release far from the last drag point arrives there without drag
// events on the way.
void BoardFixture::ReleaseAt(Vector2 point) {
    pointer_ = point;
    Queue(InputEvent::Kind::PointerUp, point);
    RunFrame();
}

void BoardFixture::DropCardOnCell(int32_t from, int32_t to) {
    PressCell(from);
    DragToCell(to);
    ReleaseOverCell(to);
}

void BoardFixture::DropCardOnBin(int32_t from, int32_t bin) {
    PressCell(from);
    DragToBin(bin);
    ReleaseOverBin(bin);
}

// The children are made before UI_ItemShow is constructed over the root, so they are already there
// for it to find. Within a tile only "Img_heart" takes the pointer.
UI_ItemShow* BoardFixture::BuildTiles() {
    RectTransform* root = MakeStretched("Root_itemShow", canvas_->GetTransform());
    for (int32_t i = 0; i < 4; ++i) {
        const float x = 240.0f + kPitch * static_cast<float>(i);
        RectTransform* tile = MakeBox("Tile" + std::to_string(i), root, {x, 1800.0f}, {150.0f, 150.0f});
        RectTransform* badge = MakeBox("Img_hint", tile, {120.0f, 130.0f}, {40.0f, 40.0f});
        AddGraphic<Image>(badge, false);
        AddGraphic<Text>(MakeStretched("Txt_level", badge), false);
        AddGraphic<Text>(MakeBox("Txt_coin", tile, {75.0f, 160.0f}, {150.0f, 40.0f}), false);
        RectTransform* heart = MakeStretched("Root_heart", tile);
        AddGraphic<Text>(MakeBox("Txt_power", heart, {75.0f, 10.0f}, {150.0f, 30.0f}), false);
        AddGraphic<Image>(MakeStretched("Img_heartHui", heart), false);
        AddGraphic<Image>(MakeStretched("Img_heart", heart), true);
        MakeStretched("eff_lihua", tile)->GetGameObject()->SetActive(false);
    }
    tiles_ = std::make_unique<UI_ItemShow>(root->GetGameObject());
    UIManager::m_Instance()->UI_ItemShow = tiles_.get();
    return tiles_.get();
}

// Null until BuildTiles has run.
CompositeShowItem* BoardFixture::Tile(NewCompositeType type) const {
    return tiles_ != nullptr ? tiles_->Tile(type) : nullptr;
}

UI_ShrinkPanel* BoardFixture::BuildFold() {
    RectTransform* board = MakeStretched("CompositeBG", canvas_->GetTransform());
    fold_ = std::make_unique<UI_ShrinkPanel>(board->GetGameObject());
    // Set after the control is constructed, so the board starts unfolded whatever scale the
    // construction left.
    board->SetLocalScale(Vector3::One());
    UIManager::m_Instance()->UI_ShrinkPanel = fold_.get();
    return fold_.get();
}

void BoardFixture::SetFolded(bool folded) {
    // Builds the control on first use, so even SetFolded(false) publishes one in UIManager.
    if (fold_ == nullptr) BuildFold();
    fold_->ui_compoment->GetTransform()->SetLocalScale(folded ? Vector3::Zero() : Vector3::One());
}
