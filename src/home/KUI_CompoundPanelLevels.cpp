// Where the player stands in the campaign: the level strip with its boss and chest icons and the
// recommended army level, the chapter path of ten stages with its chest, and the game-mode view that
// every home entry restores.
#include <cmath>

#include "battle/ModeLogicManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "home/UI_GameMode.h"

using namespace engine;

namespace {

// Saved campaign progress is turned into the pictures of two views. InfoNomalLevel loads the
// chapter, chest stage, chest type and setup flag from PlayerPrefs; the strip and the chapter path
// then read those fields together with PlayerDate::mPlayLevel. The strip is refreshed as a chain
// from UpdateLevelItem, which sets the slots, then the boss marks, then the texts and chests.
// ShowNomalLevel first brings the saved chapter and chest up to date and only then draws the
// nodes, since the drawing depends on both. The mode methods at the end put the home back to its
// normal buttons and bars.
constexpr const char* kAtlas = "multi/normalaltas";

// A missing sprite is logged and returned as null; callers then leave the picture they have.
std::shared_ptr<Sprite> AtlasSprite(const std::string& name) {
    auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>(kAtlas, name);
    if (!sprite) Log::Warning("home: no sprite '" + name + "' in " + std::string(kAtlas));
    return sprite;
}

bool LastBattleWon() {
    return ModeLogicManager::m_Instance()->gameResult == ModeLogicManager::GameResult::Success;
}

void SetActive(Transform* t, bool on) {
    if (t != nullptr) t->GetGameObject()->SetActive(on);
}

// Null for a null parent or an index past the end, so lookups can be chained into SetActive, which
// ignores null. A negative index is not checked.
Transform* ChildAt(Transform* t, int32_t i) {
    return t != nullptr && i < t->ChildCount() ? t->GetChild(i) : nullptr;
}

// Writes the initial value when the key is absent, so the key exists for later HasKey tests.
int32_t KeyOr(const std::string& key, int32_t initial) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, initial);
    return PlayerPrefs::GetInt(key, initial);
}

const Color kPassed(9.0f / 255.0f, 84.0f / 255.0f, 106.0f / 255.0f, 1.0f);
const Color kComing(52.0f / 255.0f, 51.0f / 255.0f, 51.0f / 255.0f, 1.0f);

}  // namespace

// Must run before the path is drawn. The initial values mean: chapter -1, none chosen yet; chest
// stage 0, below each real level and so due for a roll; GameCourse 0, the path's first setup still
// to be done.
void KUI_CompoundPanel::InfoNomalLevel() {
    ChangeLevel = KeyOr("ChangeLV", -1);
    BoxLevel = KeyOr("BoxLV", 0);
    typeBox = KeyOr("TypeBox", 1);
    GameCourse = KeyOr("GameCourse", 0);
}

// Fills six consecutive levels. After a win the list starts one level earlier, so the level just
// beaten stays in view: for center 5 it holds 3 to 8 after a win and 4 to 9 otherwise.
void KUI_CompoundPanel::UpdateCurLevelList(int32_t center, bool isUpdateItem) {
    const int32_t first = LastBattleWon() ? center - 2 : center - 1;
    for (int32_t k = 0; k < 6; ++k)
        mCurLevelList[static_cast<size_t>(k)] = first + k;
    // UpdateLevelItem comes back here through UpdateLevelState with false; that false is what ends
    // the recursion.
    if (isUpdateItem) UpdateLevelItem();
}

void KUI_CompoundPanel::UpdateLevelInfo() {
    // The award icons are cleared first because the refresh below only switches them on; without
    // this an old boss mark would stay after the level moves on.
    ResetModeType();
    UpdateLevelItem();
}

void KUI_CompoundPanel::ResetModeType() {
    for (int32_t k = 1; k < 6; ++k) {
        if (GameObject* award = Child("Root_Level/Item" + std::to_string(k) + "/txt_level/level_award"))
            award->SetActive(false);
    }
}

void KUI_CompoundPanel::UpdateLevelItem() {
    if (GameObject* strip = Child("Root_Level")) PlayState(strip->GetComponent<Animator>(), "normal");
    UpdateLevelState();
    UpdateLevelModeTypeShow();
}

void KUI_CompoundPanel::UpdateLevelState() {
    // Item0 is judged by the list as it was last filled; the refill for the current level comes at
    // the end of this method. A first entry of 0 is no level, so its slot is hidden.
    if (GameObject* slot0 = Child("Root_Level/Item0")) slot0->SetActive(mCurLevelList[0] != 0);
    if (GameObject* slot3 = Child("Root_Level/Item3")) slot3->SetActive(PlayerDate::mPlayLevel != 1);
    UpdateCurLevelList(PlayerDate::mPlayLevel, false);
}

void KUI_CompoundPanel::OpenItemLevel() {
    for (int32_t k = 2; k <= 4; ++k) {
        if (GameObject* image = Child("Root_Level/Item" + std::to_string(k) + "/Image"))
            image->SetActive(true);
    }
}

// Slot 2 stands for the current level and slot 3 for the next. For level 7 the six texts are 5, 6,
// 7, 8, 9 and 10. At most one slot gets the boss mark, and the current level goes before the next.
void KUI_CompoundPanel::UpdateLevelModeTypeShow() {
    OpenItemLevel();
    // Entry 0 belongs to the current level and entry 1 to the next; a shorter list counts as no
    // boss.
    const std::vector<int32_t> boss = LevelIncreNumManager::m_Instance()->GetIsBossLevel();
    const bool currentBoss = !boss.empty() && boss[0] == 1;
    const bool nextBoss = boss.size() > 1 && boss[1] == 1;
    const int32_t L = PlayerDate::mPlayLevel;
    std::array<std::string, 6> texts;
    for (int32_t k = 0; k < 6; ++k)
        texts[static_cast<size_t>(k)] = std::to_string(L - 2 + k);
    const auto bossOn = [this, &texts](int32_t slot) {
        // A boss slot shows its icon instead of a number. The emptied text also cannot equal the
        // chest level in UpdateTxtLevelShow, so no chest appears on that slot.
        texts[static_cast<size_t>(slot)].clear();
        const std::string item = "Root_Level/Item" + std::to_string(slot);
        if (GameObject* award = Child(item + "/txt_level/level_award")) {
            award->SetActive(true);
            if (Image* icon = award->GetComponent<Image>()) {
                if (auto sprite = AtlasSprite("level_bosssp")) icon->SetSprite(sprite);
            }
        }
        if (GameObject* image = Child(item + "/Image")) image->SetActive(false);
    };
    if (currentBoss) {
        bossOn(2);
    } else if (nextBoss) {
        bossOn(3);
    } else if (!LastBattleWon() && L < 3) {
        // For levels 1 and 2 the first text would be -1 or 0, which are not levels.
        texts[0].clear();
    }
    UpdateTxtLevelShow(texts);
}

// Writes the six texts, then shows at most one chest among slots 2 to 4, found by comparing the
// texts with BoxLevel. With texts 5 to 10 and a chest at 8, slot 3 matches and the other two are
// hidden.
void KUI_CompoundPanel::UpdateTxtLevelShow(const std::array<std::string, 6>& texts) {
    for (int32_t k = 0; k < 6; ++k) {
        if (Text* t = PanelWidgets("KUI_CompoundPanel", Resource())
                          .Get<Text>("Root_Level/Item" + std::to_string(k) + "/txt_level"))
            t->SetText(texts[static_cast<size_t>(k)]);
    }
    const std::string box = std::to_string(BoxLevel);
    const auto chest = [this](int32_t slot) {
        return Child("Root_Level/Item" + std::to_string(slot) + "/Image");
    };
    const auto show = [&chest](int32_t slot, bool on) {
        if (GameObject* image = chest(slot)) image->SetActive(on);
    };
    if (texts[2] == box) {
        show(2, true);
        show(3, false);
        show(4, false);
    } else if (texts[3] == box) {
        show(3, true);
        show(2, false);
        show(4, false);
    } else {
        show(2, false);
        show(3, false);
        show(4, texts[4] == box);
    }
    // All three slots get the sprite, hidden ones too, so the right chest is ready whichever slot
    // shows it next.
    const auto sprite = AtlasSprite(typeBox == 1 ? "awardbox2_normalsp" : "awardbox1_normalsp");
    for (int32_t slot = 2; slot <= 4; ++slot) {
        if (GameObject* image = chest(slot)) {
            Transform* baoxiang = image->GetTransform()->Find("baoxiang");
            Image* picture = baoxiang != nullptr ? baoxiang->GetGameObject()->GetComponent<Image>() : nullptr;
            if (picture != nullptr && sprite) picture->SetSprite(sprite);
        }
    }
}

// Takes 80 percent of the battle level, rounded, with a ceiling of 150: 12 gives 9.6 and so 10,
// while 200 gives 160 and so 150. In the default rounding mode nearbyint takes halves to the even
// number, so a product of 2.5 gives 2.
int32_t KUI_CompoundPanel::RecommendedLevel(float battleLevel) {
    const float product = battleLevel * 0.8f;
    const auto v = static_cast<int32_t>(std::nearbyint(product));
    return v >= 150 ? 150 : v;
}

void KUI_CompoundPanel::ShowRecommendedLV() {
    Text* tip = PanelWidgets("KUI_CompoundPanel", Resource()).Get<Text>("Root_Level/Tishi");
    if (tip == nullptr) return;
    BattleConfig* config = BattleConfig::Instance();
    // Without a config the level counts as 0, so the tip recommends level 0.
    const int32_t v = RecommendedLevel(config != nullptr ? config->GetLevel() : 0.0f);
    const bool chinese = LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
    tip->SetText(std::string(chinese ? "推荐兵种等级LV." : "Recommended  level：LV.") + std::to_string(v));
    // One of the two levels below the recommendation is enough to turn the tip red.
    const bool below =
        NewCompositeManager::m_Instance()->GetMinLevel() < v || PlayerDate::playjianTaLevel < v;
    tip->SetColor(below ? Color::Red() : Color::White());
}

// Returns a value from a up to but not including b, or a itself when the range is empty. The same
// a and typeBox give the same result each time; for 7 and 9 it is 7 or 8.
int32_t KUI_CompoundPanel::ChestRoll(int32_t a, int32_t b) {
    // A draw of its own (splitmix64 over the range), so that a chapter's chest does not move the game's
    // random stream, which the battles and the board draw from.
    if (b <= a) return a;
    // The arithmetic is on unsigned 64-bit values, where overflow wraps by definition; signed
    // types would not allow these products.
    uint64_t z = static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(typeBox) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return a + static_cast<int32_t>(z % static_cast<uint64_t>(b - a));
}

// Works in two stages: it settles chapter, chest and setup flag and saves them, then draws the
// path's nodes from them. Calling it again at the same level is meant to change nothing saved,
// which is why the rolls and chapter steps below are guarded by comparisons.
void KUI_CompoundPanel::ShowNomalLevel() {
    const int32_t L = PlayerDate::mPlayLevel;
    const auto rollChest = [this](int32_t a, int32_t b) {
        // The roll reads typeBox, so it comes before the flip. The flip makes successive chests
        // alternate between the two pictures.
        BoxLevel = ChestRoll(a, b);
        PlayerPrefs::SetInt("BoxLV", BoxLevel);
        typeBox = 1 - typeBox;
        PlayerPrefs::SetInt("TypeBox", typeBox);
    };
    const auto setChapter = [this](int32_t c) {
        ChangeLevel = c;
        PlayerPrefs::SetInt("ChangeLV", c);
    };
    const auto course = [this] {
        if (GameCourse != 0) return;
        GameCourse = 1;
        PlayerPrefs::SetInt("GameCourse", 1);
    };
    const auto firstChapter = [&] {
        if (ChangeLevel == -1) setChapter(0);
        // A rolled chest is at 7 or 8, so at level 2 this holds once and a second visit keeps the
        // chest.
        if (BoxLevel < L) rollChest(7, 9);
    };
    if (L < 11) {
        if (L == 2) {
            firstChapter();
            course();
        } else if (GameCourse == 0) {
            course();
            firstChapter();
        }
    } else if (L % 10 == 1) {
        // The first stage of a new chapter. At level 21 with chapter 1 saved, 11 < 21 moves the
        // chapter to 2; on the next visit 21 < 21 fails and it stays. The chest then falls on 27
        // or 28, which is no longer below the level, so it is not rolled again either.
        if (ChangeLevel * 10 + 1 < L) setChapter(ChangeLevel + 1);
        if (BoxLevel < L) rollChest(ChangeLevel * 10 + 7, ChangeLevel * 10 + 9);
        course();
    } else if (GameCourse == 0) {
        course();
        // Setup in the middle of a chapter works the chapter out from the level. A level ending in
        // 0 closes the chapter before it: 25 gives 2, and 30 gives 3 - 1 = 2, whose path runs from
        // 21 to 30.
        setChapter(L / 10 - (L % 10 == 0 ? 1 : 0));
        rollChest(ChangeLevel * 10 + 7, ChangeLevel * 10 + 9);
    }
    const std::string boxKey = "GetReWardBox_" + std::to_string(BoxLevel);
    // 0 means the chest has not been opened on the path yet; OpenPathChest sets it to 1.
    if (!PlayerPrefs::HasKey(boxKey)) PlayerPrefs::SetInt(boxKey, 0);

    GameObject* content = Child("Root_Lv/Content");
    if (content == nullptr) return;
    Transform* nodes = content->GetTransform();
    // The nodes are reused for each chapter, so marks and outlines from the last drawing are
    // cleared before new ones are set.
    for (int32_t i = 0; i < nodes->ChildCount(); ++i) {
        Transform* node = nodes->GetChild(i);
        Transform* marks = ChildAt(node, 0);
        if (marks != nullptr && marks->GetGameObject()->ActiveSelf()) {
            SetActive(marks, false);
            for (int32_t m = 0; m < 3; ++m)
                SetActive(ChildAt(marks, m), false);
        }
        if (Transform* number = ChildAt(node, 1)) {
            if (Outline* outline = number->GetGameObject()->GetComponent<Outline>())
                outline->SetEnabled(false);
        }
    }
    static std::shared_ptr<Sprite> passed, current, coming;
    // The sprites are kept for the life of the process; they are looked up again only while the
    // first of them is missing.
    if (!passed) {
        passed = AtlasSprite("guan1sp");
        current = AtlasSprite("guan2sp");
        coming = AtlasSprite("guan3sp");
    }
    const int32_t c = ChangeLevel;
    for (int32_t n = 1; n <= nodes->ChildCount(); ++n) {
        Transform* node = nodes->GetChild(n - 1);
        Transform* marks = ChildAt(node, 0);
        // The stage number of the node: chapter 2, node 5 is stage 25.
        const int32_t s = c * 10 + n;
        if (n == 5) {
            // The fifth node keeps its mark until the player has gone beyond it: at level 25 it
            // still shows, at 26 it is hidden.
            if (c * 10 + 5 >= L) {
                SetActive(marks, true);
                SetActive(ChildAt(marks, 0), true);
            } else if (marks != nullptr && marks->GetGameObject()->ActiveSelf()) {
                SetActive(marks, false);
                SetActive(ChildAt(marks, 0), false);
            }
        } else if (n == BoxLevel % 10) {
            // Three cases: a chest still ahead is shown, a passed and unopened one is shown and
            // opened after half a second, and a passed and opened one is hidden.
            const bool passedChest = BoxLevel < L;
            if (passedChest && PlayerPrefs::GetInt(boxKey) == 0) {
                SetActive(marks, true);
                if (marks != nullptr) {
                    // A Ref and not the raw pointer, because the node may be gone when the delayed
                    // step runs; OpenPathChest tests it.
                    const Ref<Transform> holder(marks);
                    Later(*this, 0.5f, [holder](KUI_CompoundPanel& panel) { panel.OpenPathChest(holder); });
                }
            } else {
                SetActive(marks, !passedChest);
            }
            if (Transform* chest = ChildAt(marks, 1)) {
                if (Image* image = chest->GetGameObject()->GetComponent<Image>()) {
                    if (auto sprite = AtlasSprite(typeBox == 1 ? "awardbox2_normalsp" : "awardbox1_normalsp"))
                        image->SetSprite(sprite);
                }
                SetActive(chest, true);
            }
        } else if (n == 10) {
            SetActive(marks, true);
            SetActive(ChildAt(marks, 2), true);
        }
        Transform* numberT = ChildAt(node, 1);
        Text* number = numberT != nullptr ? numberT->GetGameObject()->GetComponent<Text>() : nullptr;
        Image* picture = node->GetGameObject()->GetComponent<Image>();
        if (number != nullptr) number->SetText(std::to_string(s));
        if (s < L) {
            if (picture != nullptr && passed) picture->SetSprite(passed);
            if (number != nullptr) number->SetColor(kPassed);
        } else if (s == L) {
            if (picture != nullptr && current) picture->SetSprite(current);
            if (number != nullptr) number->SetColor(Color::White());
            if (Outline* outline = numberT->GetGameObject()->GetComponent<Outline>())
                outline->SetEnabled(true);
        } else {
            if (picture != nullptr && coming) picture->SetSprite(coming);
            if (number != nullptr) number->SetColor(kComing);
        }
    }
}

// Shrinks the chest away and records it as opened, so the next drawing leaves it hidden.
void KUI_CompoundPanel::OpenPathChest(Ref<Transform> holder) {
    if (!holder) return;
    Tweens::LocalScale(holder.Get(), 0.0f, 0.3f);
    // Copied now because a new chest may be rolled during the delay, and the key must name the one
    // being opened.
    const int32_t box = BoxLevel;
    // The wait is slightly longer than the 0.3 s shrink, so the tween has ended before the scale
    // is set back. The key is written even if the node is gone by then.
    Later(*this, 0.35f, [holder, box](KUI_CompoundPanel&) {
        PlayerPrefs::SetInt("GetReWardBox_" + std::to_string(box), 1);
        if (holder && holder->GetGameObject()->ActiveSelf()) {
            holder->GetGameObject()->SetActive(false);
            // The node serves later chapters too, and at scale zero its next mark would be
            // invisible.
            holder->SetLocalScale(Vector3::One());
        }
    });
}

void KUI_CompoundPanel::PanelAnimEnd() {
    UpdateSuperBtnShow();
    HideAnim();
}

void KUI_CompoundPanel::UpdateSuperBtnShow() {
    InitTutorialStartGame();
}

void KUI_CompoundPanel::ShowRootLV(bool IsShow) {
    // The chapter path and the chest shelf give way to the unfolded board and come back with the folded
    // one; each chest button shows while it holds a chest.
    if (GameObject* path = Child("Root_Lv")) path->SetActive(IsShow);
    if (GameObject* shelf = Child("Root_BoxProp")) shelf->SetActive(IsShow);
    // These two depend on the chest counts alone and not on IsShow.
    if (mBoxProp0) mBoxProp0->SetActive(PlayerDate::mBoxProp0Count > 0);
    if (mBoxProp1) mBoxProp1->SetActive(PlayerDate::mBoxProp1Count > 0);
}

// ---- Game modes

void KUI_CompoundPanel::SetGameMode(int32_t index) {
    // Only saves the choice; the view changes when ShowStartGameMode reads it.
    PlayerPrefs::SetInt("NowGameMode", index);
}

// Maps the saved mode to the view: 1 and 3 show view 1, 2 shows view 2, and other values leave the
// view as it is.
void KUI_CompoundPanel::ShowStartGameMode() {
    if (!PlayerPrefs::HasKey("NowGameMode")) PlayerPrefs::SetInt("NowGameMode", 1);
    const int32_t saved = PlayerPrefs::GetInt("NowGameMode");
    int32_t choice = 0;
    if (saved == 1 || saved == 3) {
        choice = 1;
    } else if (saved == 2) {
        choice = 2;
    } else {
        return;
    }
    // The first start shows view 1 whatever was saved. The saved value is not changed, so a later
    // call follows it again.
    if (IsFirstStartGame) {
        IsFirstStartGame = false;
        choice = 1;
    }
    if (gameMode_) gameMode_->ShowGameMode(choice);
}

// Restores the normal-mode look of the home and top bar. The parameter is ignored, so true and
// false do the same.
void KUI_CompoundPanel::ModeSelection(bool /*isShow*/) {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        const PanelWidgets widgets("KUI_MainInterfaceBtn", bar->Resource());
        if (GameObject* tickets = widgets.Child("Root_Top/Top/Root_endless")) {
            Tweens::LocalScale(tickets->GetTransform(), 0.0f, 0.2f);
            tickets->SetActive(false);
        }
        if (GameObject* stamina = widgets.Child("Root_Top/Top/Root_Vit"))
            Tweens::LocalScale(stamina->GetTransform(), 1.0f, 0.2f);
    }
    if (GameObject* strip = Child("Root_Level")) Tweens::LocalScale(strip->GetTransform(), 1.0f, 0.2f);
    // The delay matches the 0.2 s scaling above, so the logo appears as the strip reaches full
    // size.
    Later(*this, 0.2f, [](KUI_CompoundPanel& panel) {
        if (GameObject* logo = panel.Child("Logo")) logo->SetActive(true);
    });
    IsShowBtmStart(1);
    UpdateSuperBtnShow();
    if (GameObject* second = Child("Root_Bottom/Buttom/Btn_NewNomalGame")) second->SetActive(false);
    ShowBuff(ModeLogicManager::m_Instance()->CurModeType == ModeType::nomalType ? 1 : 0);
}

void KUI_CompoundPanel::OnClickBtn_GameMode() {
    // With no mode view there is no chooser to be open, so null does not block the click.
    const GameObject* chooser = gameMode_ ? gameMode_->ui_compoment.Get() : nullptr;
    if (!IsStartGame || (chooser != nullptr && chooser->ActiveSelf()) || PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    ShowStageHint("敬请期待!", "Coming Soon!");
}

void KUI_CompoundPanel::ShowHideGameMode(bool isShow) {
    if (GameObject* button = Child("Root_Bottom/Buttom/Btn_GameMode")) button->SetActive(isShow);
}

// Reads the button's own flag, not whether its parents are visible; a missing panel or button
// counts as not shown.
bool KUI_CompoundPanel::JusdGameBtnSelf() const {
    const GameObject* root = Resource();
    const Transform* button =
        root != nullptr ? root->GetTransform()->Find("Root_Bottom/Buttom/Btn_GameMode") : nullptr;
    return button != nullptr && button->GetGameObject()->ActiveSelf();
}
