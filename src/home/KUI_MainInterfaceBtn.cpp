/*
 * Runs the top and bottom bars that lie over the home: tabs, currencies, stamina and red dots.
 * Init wires the buttons, and a press passes a lock test before it reaches the home panel. The
 * home decides whether the press counts and calls back into SwitchPanel, which restarts the tab
 * animations and shows or hides the home's parts. Coin and diamond texts follow the player data's
 * change events, while the shop dot is polled in Run. Widgets are found by path, and most uses
 * skip one that is missing.
 */
#include "home/KUI_MainInterfaceBtn.h"

#include <set>
#include <string>

#include "board/CoinUnit.h"
#include "board/UI_Intensify.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Extension.h"
#include "framework/InputArea.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/VitManager.h"

using namespace engine;

namespace {

constexpr float kBackTabDelay = 0.5f;
constexpr float kShowVitDelay = 0.35f;
constexpr float kExpressBackDelay = 0.2f;

KUI_CompoundPanel* Home() {
    return KUI_CompoundPanel::Current();
}

// The tutorial is raised last so that it stays above the bars.
void RaiseBars() {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->PushUp("KUI_MainInterfaceBtn");
    panels->PushUp("KUI_TutorialPanel");
}

// Restarts `animator` in `state`; a missing state is logged once.
void Play(Animator* animator, const char* state) {
    if (animator == nullptr) return;
    if (!animator->HasState(0, state)) {
        static std::set<std::string> reported;
        // The set remembers object and state together, so one object with two missing states gives
        // two warnings, but repeated calls add none.
        if (reported.insert(animator->GetGameObject()->Name() + "/" + state).second)
            Log::Warning("KUI_MainInterfaceBtn: animator of '" + animator->GetGameObject()->Name() +
                         "' has no state '" + state + "'");
        return;
    }
    // Rebind clears what the previous state left behind, and the zero-length update applies the
    // first pose at once instead of on the next frame.
    animator->Rebind();
    animator->Play(state, 0);
    animator->Update(0.0f);
}

}  // namespace

KUI_MainInterfaceBtn* KUI_MainInterfaceBtn::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn");
}

GameObject* KUI_MainInterfaceBtn::Child(const std::string& path) const {
    GameObject* root = Resource();
    Transform* found = root != nullptr ? Extension::ExtFindChild(root, path) : nullptr;
    if (found != nullptr) return found->GetGameObject();
    // The set is static, so a missing path is logged once per run of the program, not once per
    // panel. Callers still have to handle the null.
    static std::set<std::string> reported;
    if (reported.insert(path).second) Log::Warning("KUI_MainInterfaceBtn: missing child '" + path + "'");
    return nullptr;
}

// Wraps the handler in a lock test that is made at each press, not at wiring time. The wrapper
// holds `this`, so the panel must outlive the button's callback. `asButton` picks a button widget,
// recorded in buttons_; otherwise a click listener is attached to the object, as the tabs use.
void KUI_MainInterfaceBtn::OnPress(const std::string& path, std::function<void()> handler, bool asButton) {
    auto guarded = [this, handler = std::move(handler)] {
        if (CheckIsLock()) {
            Log::Info("isLock......");
            return;
        }
        handler();
    };
    if (asButton) {
        PanelWidgets("KUI_MainInterfaceBtn", Resource()).OnClick(path, std::move(guarded), buttons_);
        return;
    }
    if (GameObject* target = Child(path))
        InputArea::AttachKUIOnClick(target, [guarded = std::move(guarded)](GameObject*) { guarded(); });
}

void KUI_MainInterfaceBtn::Init() {
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    // Narrower screens give a rate below 1, and the bars move inwards in proportion. At 0.821 t is
    // 1, so the top moves down 46 and the bottom up 30; at 0.9105 t is 0.5, giving 23 and 15. t
    // isn't capped below 0.821. The shifts are added to the current positions, so a second Init on
    // the same objects would move them again.
    const float rate = VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    if (rate < 1.0f) {
        const float t = (rate - 1.0f) / -0.179f;
        if (GameObject* top = Child("Root_Top"))
            top->GetTransform()->SetLocalPosition(top->GetTransform()->LocalPosition() -
                                                  Vector3(0.0f, 46.0f * t, 0.0f));
        if (GameObject* bottom = Child("Root_Bottom"))
            bottom->GetTransform()->SetLocalPosition(bottom->GetTransform()->LocalPosition() +
                                                     Vector3(0.0f, 30.0f * t, 0.0f));
    }

    OnPress(
        "Box5/Btn_Close", [this] { OnClickBox5(); }, true);
    OnPress(
        "Root_Bottom/Buttom/Btn_shop",
        [] {
            if (KUI_CompoundPanel* home = Home()) home->OnClickBtn_shop();
        },
        false);
    OnPress(
        "Root_Bottom/Buttom/Btn_Hero",
        [] {
            if (KUI_CompoundPanel* home = Home()) home->OnClickHeroBtn();
        },
        false);
    OnPress(
        "Root_Bottom/Buttom/Btn_Home",
        [this] {
            // The Home tab answers only while its plate rests at full size (not while a tab state starts).
            const GameObject* plate = Child("Root_Bottom/Buttom/Btn_Home/Img_home_bg");
            if (plate == nullptr || plate->GetTransform()->LocalScale() != Vector3::One()) return;
            if (KUI_CompoundPanel* home = Home()) home->OnClickHomeBtn();
            // OnClickHomeBtn plays no sound itself, unlike the hero, strengthen and shop handlers,
            // so it is played here.
            PlayBtnSound();
        },
        false);
    OnPress(
        "Root_Bottom/Buttom/Btn_QiangHua",
        [] {
            if (KUI_CompoundPanel* home = Home()) home->OnClickBtn_Intensify();
        },
        false);
    OnPress(
        "Root_Bottom/Buttom/Btn_GameMode",
        [] {
            if (KUI_CompoundPanel* home = Home()) home->OnClickBtn_GameMode();
        },
        false);
    OnPress(
        "Root_Top/Top/Root_Vit/Btn_VitBuy",
        [] {
            if (KUI_CompoundPanel* home = Home()) home->OnClickShowVitContents();
        },
        true);
    for (const char* buy :
         {"Root_Top/Top/Root_diamond/Btn_DiamondBuy", "Root_Top/Top/Root_coins/Btn_CoinBuy"}) {
        OnPress(
            buy,
            [] {
                if (KUI_CompoundPanel* home = Home()) home->OnClickBtn_shop();
            },
            true);
    }
    InitTutorialFightGame();

    // The events report later changes, so both texts are filled once by hand. The string the
    // events pass is ignored, as the updates read the amounts from PlayerDate.
    UpdateCoins();
    UpdateDiamond();
    coinsChanged_ = PlayerDate::CoinsChanged.Add([this](const std::string&) { UpdateCoins(); });
    diamondsChanged_ = PlayerDate::DiamondsChanged.Add([this](const std::string&) { UpdateDiamond(); });
}

void KUI_MainInterfaceBtn::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    // The tutorial's extras are put away on each entry, so none is left from the last showing. The
    // dice picture is chosen again too, which picks up a changed language.
    ShowTutorialFight(false, false);
    ShowTutorialStartGame(false);
    ShowTutorialSkin(false);
    UpdatBliandBoxBtn();
}

void KUI_MainInterfaceBtn::Run(float /*SecTime*/) {
    // Limits the check to once per kShopRedCheck on the elapsed clock, however often Run is
    // called.
    if (Time::Elapsed() <= NextUpdateTime) return;
    NextUpdateTime = Time::Elapsed() + kShopRedCheck;
    // After its first opening the shop shows a dot while one of its daily offers is left.
    if (!PlayerPrefs::HasKey("unlockShop")) return;
    // The dot goes off when both counts are above 4: 5 and 5 hide it, 5 and 4 keep it on. A
    // missing count is read as 0.
    IsShowShopRed(
        !(PlayerPrefs::GetInt("shopCoinCount", 0) > 4 && PlayerPrefs::GetInt("diamondCount", 0) > 4));
}

// Selects a tab and sets up the home to match. Tab ids run from 1 to 5: shop, game mode, home,
// hero, strengthen. Id 3 shows the home's parts and returns early; another id hides them, even one
// outside the range, which just leaves the tabs unchanged.
void KUI_MainInterfaceBtn::SwitchPanel(int32_t id) {
    curChooseId_ = id;
    UI_Intensify* upgrade = UIManager::m_Instance()->UI_Intensify;
    if (id == 5 && upgrade != nullptr) {
        upgrade->IsFYTEff(false);
        upgrade->OffUpgradeEff();
    }
    if (id >= 1 && id <= 5) {
        // The chosen tab becomes the last sibling so that it is drawn over its neighbours; the
        // shop tab keeps its place.
        if (id != 1) {
            if (GameObject* tab = Child(kTabPaths[static_cast<size_t>(id - 1)]))
                tab->GetTransform()->SetAsLastSibling();
        }
        // All five tabs are set, not just the new one, so the previously selected tab drops back
        // to normal without its id being remembered.
        ShopButton(id == 1);
        GameModeButton(id == 2);
        HomeButton(id == 3);
        HeroButton(id == 4);
        QiangHuaButton(id == 5);
    }
    if (id == 5 && upgrade != nullptr) upgrade->UpdateShopFreeItemChangeShowInfo();
    KUI_CompoundPanel* home = Home();
    UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
    // Looks the board up anew at each call, because the home branch runs it again after a delay,
    // when a pointer taken now might be out of date.
    const auto expressActive = [] {
        const UI_ShrinkPanel* b = UIManager::m_Instance()->UI_ShrinkPanel;
        return b != nullptr && b->Root_express && b->Root_express->GetGameObject()->ActiveSelf();
    };
    if (id == 3) {
        if (home != nullptr) {
            if (GameObject* show = home->GetAttackShow()) show->SetActive(true);
            Log::Debug("home: chest ads exposed");
            home->ShowBuff(1);
            home->IsShowHomePanelBtn(true);
            home->ModeSelection(true);
            home->ShowRootLV(true);
        }
        // The express is shown again after 0.2 seconds, and then only if its root is still active.
        RunLater(kExpressBackDelay, [expressActive] {
            if (expressActive()) {
                UIManager::m_Instance()->UI_ShrinkPanel->IsShowExpress(true);
                Log::Debug("home: air-drop animation; make-up sign-in exposed");
            }
        });
        RaiseBars();
        return;
    }
    if (home != nullptr) {
        home->IsShowHomePanelBtn(false);
        home->IsShowBtmStart(0);
        home->ShowBuff(0);
    }
    if (board != nullptr && expressActive()) board->IsShowExpress(false);
    RaiseBars();
}

void KUI_MainInterfaceBtn::TabState(const char* path, bool isSelected) {
    GameObject* tab = Child(path);
    if (tab == nullptr) return;
    // The animation restarts even if the tab is already in that state, so calling this again for
    // the selected tab replays it.
    Play(tab->GetComponent<Animator>(), isSelected ? kTabSelected : kTabNormal);
}

void KUI_MainInterfaceBtn::HomeButton(bool IsShow) {
    TabState(kTabPaths[2], IsShow);
}
void KUI_MainInterfaceBtn::HeroButton(bool IsShow) {
    TabState(kTabPaths[3], IsShow);
}
void KUI_MainInterfaceBtn::QiangHuaButton(bool IsShow) {
    TabState(kTabPaths[4], IsShow);
}
void KUI_MainInterfaceBtn::GameModeButton(bool IsShow) {
    TabState(kTabPaths[1], IsShow);
}
void KUI_MainInterfaceBtn::ShopButton(bool IsShow) {
    TabState(kTabPaths[0], IsShow);
}

void KUI_MainInterfaceBtn::IsShowBtnAnim(bool IsShow) {
    for (const char* path : kTabPaths) {
        if (GameObject* tab = Child(path)) {
            // A disabled animator holds its tab's pose; BackMainInterface uses this while the bars
            // return.
            if (auto* tabAnimator = tab->GetComponent<Animator>()) tabAnimator->SetEnabled(IsShow);
        }
    }
}

void KUI_MainInterfaceBtn::IsShowTop(bool IsShow) {
    GameObject* top = Child("Root_Top");
    if (top == nullptr) return;
    GameObject* bar = Child("Root_Top/Top");
    Animator* slide = bar != nullptr ? bar->GetComponent<Animator>() : nullptr;
    if (IsShow) {
        // The root is activated before the slide starts, so the animator isn't restarted on an
        // inactive object. IsShowBottom keeps the same order.
        top->SetActive(true);
        Play(slide, "Root_TopAnim_Enit");
        return;
    }
    Play(slide, "Root_TopAnim_Exit");
    top->SetActive(false);
}

void KUI_MainInterfaceBtn::IsShowBottom(bool IsShow) {
    GameObject* bottom = Child("Root_Bottom");
    if (bottom == nullptr) return;
    GameObject* bar = Child("Root_Bottom/Buttom");
    Animator* slide = bar != nullptr ? bar->GetComponent<Animator>() : nullptr;
    if (IsShow) {
        bottom->SetActive(true);
        Play(slide, "Root_Bottom_Enit");
        return;
    }
    Play(slide, "Root_Bottom_Exit");
    bottom->SetActive(false);
}

void KUI_MainInterfaceBtn::IsShowTopHideBottom() {
    IsShowTop(true);
    IsShowBottom(false);
}

void KUI_MainInterfaceBtn::BackMainInterface() {
    // The tab animators are off before the bars are shown and come back half a second later, so
    // the tabs don't animate while the bars slide in.
    IsShowBtnAnim(false);
    IsShowTop(true);
    IsShowBottom(true);
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    Later(*this, kBackTabDelay, [](KUI_MainInterfaceBtn& bar) { bar.IsShowBtnAnim(true); });
}

void KUI_MainInterfaceBtn::ShowVitText() {
    VitManager* vit = VitManager::m_Instance();
    // A negative value means that no stamina has been set yet: it is filled to the maximum and
    // stored before the text is written, so the text never shows it.
    if (vit->CurrentPlayerVit() < 0) vit->CurrentPlayerVit(vit->MaxVit);
    if (Text* text =
            PanelWidgets("KUI_MainInterfaceBtn", Resource()).Get<Text>("Root_Top/Top/Root_Vit/VitText"))
        text->SetText(std::to_string(vit->CurrentPlayerVit()) + "/" + std::to_string(vit->MaxVit));
}

void KUI_MainInterfaceBtn::ShowVitIcon() {
    ShowVitText();
    VitManager* vit = VitManager::m_Instance();
    const int32_t current = vit->CurrentPlayerVit();
    // Both limits are cut to whole numbers. With a maximum of 25 they are 12 and 2: 13 and above
    // is white, 3 to 12 yellow, 2 and below red.
    const auto half = static_cast<int32_t>(static_cast<float>(vit->MaxVit) * 0.5f);
    const auto tenth = static_cast<int32_t>(static_cast<float>(vit->MaxVit) * 0.1f);
    Color colour = Color::Yellow();
    if (current > half) {
        colour = Color::White();
    } else if (current <= tenth) {
        colour = Color::Red();
    }
    const PanelWidgets widgets("KUI_MainInterfaceBtn", Resource());
    for (const char* path : {"Root_Top/Top/Root_Vit/VitText", "Root_Top/Top/Root_Vit/eff_viticonn/Text"}) {
        if (Text* text = widgets.Get<Text>(path)) text->SetColor(colour);
    }
}

// Shows the stamina after a spend without changing the stored value. It starts from the number on
// screen, not from the manager, so the text must have been written before the delay ends.
void KUI_MainInterfaceBtn::ShowVit() {
    Later(*this, kShowVitDelay, [](KUI_MainInterfaceBtn& bar) {
        Text* text =
            PanelWidgets("KUI_MainInterfaceBtn", bar.Resource()).Get<Text>("Root_Top/Top/Root_Vit/VitText");
        if (text == nullptr) return;
        const std::string shown = text->GetText();
        int32_t current = 0;
        try {
            // Takes the part before the slash, or the whole text if there is none. std::stoi
            // throws on text without a number or on one too large, and 0 then stands.
            current = std::stoi(shown.substr(0, shown.find('/')));
        } catch (const std::exception&) {
            Log::Warning("KUI_MainInterfaceBtn: the stamina text '" + shown + "' has no number; 0 is taken");
        }
        VitManager* vit = VitManager::m_Instance();
        // With "12/30" on screen and a reduce of 5, 7 is shown; from 3 it would be -2, so 0 is
        // shown.
        const int32_t left = std::max(0, current - vit->reduce);
        text->SetText(std::to_string(left) + "/" + std::to_string(vit->MaxVit));
    });
}

void KUI_MainInterfaceBtn::ShowVitAnim(bool Show) {
    if (GameObject* effect = Child("Root_Bottom/Buttom/Btn_Home/eff_viticonn")) effect->SetActive(Show);
}

void KUI_MainInterfaceBtn::UpdateCoins() {
    if (Text* text =
            PanelWidgets("KUI_MainInterfaceBtn", Resource()).Get<Text>("Root_Top/Top/Root_coins/Txt_coins"))
        text->SetText(CoinUnit::UnitConversion(PlayerDate::mCoinCount, true));
}

void KUI_MainInterfaceBtn::UpdateDiamond() {
    if (Text* text = PanelWidgets("KUI_MainInterfaceBtn", Resource())
                         .Get<Text>("Root_Top/Top/Root_diamond/Txt_diamond"))
        text->SetText(CoinUnit::UnitConversion(PlayerDate::mDiamondCount, true));
}

Vector3 KUI_MainInterfaceBtn::GetFlyDiamondEndPos() const {
    // The zero vector marks a position not read yet. The first successful read is kept, so later
    // moves of the bar aren't followed; if the icon is missing, zero is returned and the next call
    // looks again.
    if (endRecyclePosDiamond == Vector3::Zero()) {
        if (const GameObject* icon = Child("Root_Top/Top/Root_diamond/Img_diamond"))
            endRecyclePosDiamond = icon->GetTransform()->Position();
    }
    return endRecyclePosDiamond;
}

void KUI_MainInterfaceBtn::IsShowShopRed(bool isShow) {
    if (GameObject* dot = Child("Root_Bottom/Buttom/Btn_shop/Img_home/Img_red")) dot->SetActive(isShow);
}

void KUI_MainInterfaceBtn::IsShowQiangHuaRed(bool isShow) {
    // Below the unlock level the dot is left as it is, even when the call asks to hide it.
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSignInLevel) return;
    if (GameObject* dot = Child("Root_Bottom/Buttom/Btn_QiangHua/Img_home/Img_red")) dot->SetActive(isShow);
}

void KUI_MainInterfaceBtn::UpdatBliandBoxBtn() {
    Image* dice =
        PanelWidgets("KUI_MainInterfaceBtn", Resource()).Get<Image>("Root_Top/Top/Box/Img_home/saizi");
    if (dice == nullptr) return;
    const std::string spriteName =
        LocalizationManager::m_Instance()->IsChinese() ? "saizisp" : "saizi_yingsp";
    if (auto sprite = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", spriteName)) {
        // The sprite is replaced only after a successful load, so a failed one keeps the current
        // picture.
        dice->SetSprite(sprite);
    } else {
        static bool reported = false;
        // One flag serves both languages, so a failure for the second sprite name isn't logged
        // after the first.
        if (!reported)
            Log::Warning("KUI_MainInterfaceBtn: no sprite '" + spriteName + "' in multi/normalaltas");
        reported = true;
    }
}
