// The tutorial's pointers on the home bar and the overlays of the blind-box guide: the return pointer at
// the Home tab, the start pointer, the hero-tab pointer (step 10) and the blind-box pointer (step 11),
// then the boxes that lead through the blind box to step 12.
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_BlindBox.h"
#include "meta/SkinModeShowManager.h"

using namespace engine;

namespace {

// True only while the tutorial is running and its current step is exactly `step`. The taps below
// use it so that a pointer shown outside its own step closes without ending another step.
bool AtStep(int32_t step) {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep == step;
}

bool IsChinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

// Null for a null object as well as for one without a CanvasGroup, so callers need a single test
// before they fade; without a group they skip the fade.
CanvasGroup* GroupOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<CanvasGroup>() : nullptr;
}

// Places `pointer` on the home panel's child `path` (its world position when shown).
void MoveOnto(GameObject* pointer, const char* path) {
    // The home panel is looked up on each call because it may not exist at that moment. If the
    // panel, its root or the child is missing, the pointer stays where it was.
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    GameObject* root = home != nullptr ? home->Resource() : nullptr;
    Transform* target = root != nullptr ? root->GetTransform()->Find(path) : nullptr;
    if (pointer != nullptr && target != nullptr) pointer->GetTransform()->SetPosition(target->Position());
}

void MoveOntoObject(GameObject* pointer, const GameObject* target) {
    if (pointer != nullptr && target != nullptr)
        pointer->GetTransform()->SetPosition(target->GetTransform()->Position());
}

}  // namespace

void KUI_MainInterfaceBtn::InitTutorialFightGame() {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : kTutorialPaths)
        widgets.Child(path);
    // InputArea hands the tapped object to its callback; the actions here don't need it, so the
    // wrapper drops it and calls the stored action.
    const auto bind = [&](const char* path, std::function<void()> action) {
        InputArea::AttachKUIOnClick(widgets.Child(path), [act = std::move(action)](GameObject*) { act(); });
    };
    bind("Fight", [this] { ShowTutorialFight(false, false); });
    // mIsSkin must be read before ShowTutorialFight(false, false), which sets it to false. On the
    // plain return the start pointer follows after 0.3 s, the same time the return pointer takes
    // to fade out; after the skin hint it doesn't follow.
    bind("Fight/Img_home/Click", [this] {
        if (!mIsSkin) Later(*this, 0.3f, [](KUI_MainInterfaceBtn& bar) { bar.ShowTutorialStartGame(true); });
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickHomeBtn();
        ShowTutorialFight(false, false);
    });
    bind("StartGame", [this] {
        if (GameObject* start = Child("StartGame")) start->SetActive(false);
    });
    // The pointer lies over the real start button and takes its tap, so the tap is passed on to
    // the home panel before the pointer is hidden.
    bind("StartGame/TutorialTipsBtn/Btn_startGame/Img_home_bg", [this] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickStartBtn();
        ShowTutorialStartGame(false);
    });
    // The tap opens the hero tab and hides the pointer at any step; the guide is told to leave
    // step 10 only when that step is current.
    bind("Skin/Img_home/Click", [this] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickHeroBtn();
        ShowTutorialSkin(false);
        if (!AtStep(10)) return;
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep10();
    });
    bind("Root_Top/Top/Box/Img_home", [this] { OnClickBoxBtn(); });
    bind("Box1", [this] { OnClickBox1(); });
    // A tap on the item is passed to the blind box with 2, then goes on exactly like a tap on Box2
    // itself.
    bind("Box2/Item0/Box1", [this] {
        if (KUI_BlindBox* box = KUI_BlindBox::Current()) box->OnClickBtnBox(2);
        OnClickBox2();
    });
    bind("Box2", [this] { OnClickBox2(); });
    bind("Box4", [this] { OnClickBox4(); });
    bind("Box4/Btn_GouMai", [this] {
        if (KUI_BlindBox* box = KUI_BlindBox::Current()) box->OnBuy();
        OnClickBox4();
    });
    for (const char* hidden :
         {"Fight", "StartGame", "Skin", "Root_Top/Top/Box", "Box1", "Box2", "Box4", "Box5"}) {
        if (GameObject* object = widgets.Child(hidden)) object->SetActive(false);
    }
}

// Showing and hiding share tutorialFade_, so the earlier fade is killed first. Otherwise two fades
// would drive the same alpha, and the end of an old fade-out could switch off a pointer that has
// just been shown again.
void KUI_MainInterfaceBtn::ShowTutorialFight(bool isShow, bool isSkin) {
    mIsSkin = isSkin;
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    GameObject* pointer = widgets.Child("Fight");
    if (pointer == nullptr) return;
    tutorialFade_.Kill();
    CanvasGroup* group = GroupOf(pointer);
    if (isShow) {
        GameObject* hand = widgets.Child("Fight/Img_home");
        GameObject* tab = widgets.Child("Root_Bottom/Buttom/Btn_Home/Img_home");
        // The hand is placed before the pointer is switched on, so it fades in already over the
        // Home tab's picture.
        MoveOntoObject(hand, tab);
        pointer->SetActive(true);
        if (group != nullptr) {
            group->SetAlpha(0.0f);
            tutorialFade_ = Tweens::Alpha(group, 1.0f, 0.2f);
        }
    } else if (group == nullptr) {
        // With nothing to fade, the pointer is switched off at once.
        pointer->SetActive(false);
    } else {
        // The object may be destroyed during the 0.3 s fade, so the callback holds a Ref and tests
        // it before switching the pointer off.
        const Ref<GameObject> ref(pointer);
        tutorialFade_ = Tweens::Alpha(group, 0.0f, 0.3f);
        tutorialFade_.OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    }
    if (Text* text = widgets.Get<Text>("Fight/Des/Text")) {
        if (IsChinese())
            text->SetText(mIsSkin ? "快去试试你的新皮肤吧！" : "返回战场。");
        else
            text->SetText(mIsSkin ? "Go and try your new skin！" : "Return to the home。");
    }
}

// The hand is switched on and moved onto the home's start button before the root is shown. The
// root follows isShow only while the home panel is active; a request made while another panel is
// up leaves the pointer hidden.
void KUI_MainInterfaceBtn::ShowTutorialStartGame(bool isShow) {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    GameObject* root = widgets.Child("StartGame");
    if (isShow) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
        if (GameObject* hand = widgets.Child("StartGame/TutorialTipsBtn")) {
            hand->SetActive(true);
            MoveOnto(hand, "Root_Bottom/Buttom/Btn_startGame");
        }
    }
    if (root != nullptr)
        root->SetActive(isShow && ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel"));
}

bool KUI_MainInterfaceBtn::CheckTutorialStartGameState() const {
    const GameObject* hand = Child("StartGame/TutorialTipsBtn");
    // Tests the whole parent chain, because hiding the pointer switches off only the StartGame
    // root and leaves the hand's own flag set.
    return hand != nullptr && hand->ActiveInHierarchy();
}

// Hiding takes effect at once. Showing starts at alpha 0.01 and leaves the placing and the fade to
// a step 0.5 s later, so the hand takes the tab's position as it is at that time.
void KUI_MainInterfaceBtn::ShowTutorialSkin(bool isShow) {
    GameObject* pointer = Child("Skin");
    if (pointer == nullptr) return;
    pointer->SetActive(isShow);
    if (!isShow) return;
    if (CanvasGroup* group = GroupOf(pointer)) group->SetAlpha(0.01f);
    Later(*this, 0.5f, [](KUI_MainInterfaceBtn& bar) {
        GameObject* skin = bar.Child("Skin");
        // The pointer may have been hidden again during the delay; then there is nothing to place
        // or fade.
        if (skin == nullptr || !skin->ActiveSelf()) return;
        if (GameObject* tab = bar.Child("Root_Bottom/Buttom/Btn_Hero/Img_home"))
            MoveOntoObject(bar.Child("Skin/Img_home"), tab);
        if (CanvasGroup* group = GroupOf(skin)) Tweens::Alpha(group, 1.0f, 0.5f);
    });
}

// Works like ShowTutorialSkin, but its target belongs to the home panel rather than to this bar,
// so the hand is placed through MoveOnto.
void KUI_MainInterfaceBtn::ShowTutorialBox(bool isShow) {
    GameObject* pointer = Child("Root_Top/Top/Box");
    if (pointer == nullptr) return;
    pointer->SetActive(isShow);
    if (!isShow) return;
    if (CanvasGroup* group = GroupOf(pointer)) group->SetAlpha(0.01f);
    Later(*this, 0.5f, [](KUI_MainInterfaceBtn& bar) {
        GameObject* box = bar.Child("Root_Top/Top/Box");
        if (box == nullptr || !box->ActiveSelf()) return;
        if (CanvasGroup* group = GroupOf(box)) Tweens::Alpha(group, 1.0f, 0.5f);
        MoveOnto(bar.Child("Root_Top/Top/Box/Img_home"), "Root_Top/Btn_BlindBox");
    });
}

// Opens any of the guide's boxes, from alpha 0.1 to 1 in 0.3 s. The end of the fade sets all four
// tap flags, whichever box was opened, so a caller that wants early taps ignored clears its box's
// flag before calling.
void KUI_MainInterfaceBtn::ShowBoxPanel(GameObject* panel) {
    if (panel == nullptr) return;
    panel->SetActive(true);
    CanvasGroup* group = GroupOf(panel);
    const auto open = [](KUI_MainInterfaceBtn& bar) {
        bar.mIsClickBox1 = bar.mIsClickBox2 = bar.mIsClickBox4 = bar.mIsClickBox5 = true;
    };
    // Without a group there is no fade to wait for, so taps are accepted immediately.
    if (group == nullptr) {
        open(*this);
        return;
    }
    group->SetAlpha(0.1f);
    TweenHandle fade = Tweens::Alpha(group, 1.0f, 0.3f);
    // The callback uses `this`, which is valid only as long as the bar exists; the Ref to the
    // bar's root object is tested first for that reason.
    const Ref<GameObject> alive(Resource());
    fade.OnComplete([this, alive, open] {
        if (alive) open(*this);
    });
}

// The blind box is opened first because the lines below read its jackpot sprite and panel position
// through Current().
void KUI_MainInterfaceBtn::OnClickBoxBtn() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickBlindBoxBtn();
    SkinModeShowManager::m_Instance()->Show(false);
    ShowTutorialBox(false);
    // Cleared before ShowBoxPanel, which may set it again at once when the box has no CanvasGroup.
    mIsClickBox1 = false;
    ShowBoxPanel(Child("Box1"));
    const KUI_BlindBox* blindBox = KUI_BlindBox::Current();
    // Both the icon and its shadow take the blind box's current jackpot sprite; without one they
    // keep the pictures they have.
    if (auto shadow = blindBox != nullptr ? blindBox->JackpotSprite() : nullptr) {
        for (const char* icon :
             {"Box1/JackpotSubPanel/JackpotIconShadow", "Box1/JackpotSubPanel/JackpotIcon"}) {
            if (GameObject* object = Child(icon)) {
                if (Image* image = object->GetComponent<Image>()) image->SetSprite(shadow);
            }
        }
    }
    if (blindBox != nullptr) MoveOntoObject(Child("Box1/JackpotSubPanel"), blindBox->JackpotPanel());
}

// A tap during the fade-in is dropped. An accepted one closes Box1 and goes straight on to the buy
// overlay through OnClickBox2.
void KUI_MainInterfaceBtn::OnClickBox1() {
    if (!mIsClickBox1) return;
    mIsClickBox2 = false;
    if (GameObject* box = Child("Box1")) box->SetActive(false);
    OnClickBox2();
}

// The common way to Box4, reached from Box1, Box2 and Box2's item. It closes Box2, blocks Box4's
// taps until that box has faded in, and lays the overlay's buy button over the real one.
void KUI_MainInterfaceBtn::OnClickBox2() {
    if (GameObject* item = Child("Box4/Item0")) item->SetActive(false);
    if (GameObject* box = Child("Box2")) box->SetActive(false);
    mIsClickBox4 = false;
    ShowBoxPanel(Child("Box4"));
    const KUI_BlindBox* blindBox = KUI_BlindBox::Current();
    const std::string price = blindBox != nullptr ? blindBox->PriceText() : std::string{};
    // An empty price, as when no blind box exists, leaves the label's text unchanged.
    if (!price.empty()) {
        if (GameObject* text = Child("Box4/Btn_GouMai/Txt_Coin")) {
            if (Text* label = text->GetComponent<Text>()) label->SetText(price);
        }
    }
    if (blindBox != nullptr) MoveOntoObject(Child("Box4/Btn_GouMai"), blindBox->BuyButton());
}

// Closing the box doesn't depend on the tutorial step, but the guide leaves step 11 only if that
// step is current.
void KUI_MainInterfaceBtn::OnClickBox4() {
    if (!mIsClickBox4) return;
    if (GameObject* box = Child("Box4")) box->SetActive(false);
    if (!AtStep(11)) return;
    if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current()) guide->ExitStep11();
}

// The mark is kept in PlayerPrefs, so it outlasts a restart: a missing key reads as 0 and lets the
// box show, and the 1 written afterwards makes later calls return at once.
void KUI_MainInterfaceBtn::ShowBox5() {
    if (PlayerPrefs::GetInt("ShowBox5", 0) == 1) return;
    ShowBoxPanel(Child("Box5"));
    PlayerPrefs::SetInt("ShowBox5", 1);
}

// Closes the blind box and then this overlay before switching to the hero tab, so neither is left
// over the tab.
void KUI_MainInterfaceBtn::OnClickBox5() {
    ABUIManagerDepend::m_Instance()->CloseUI(KUI_BlindBox::kPanelName, false, true, nullptr, 1.0f, {});
    if (GameObject* box = Child("Box5")) box->SetActive(false);
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickHeroBtn();
}
