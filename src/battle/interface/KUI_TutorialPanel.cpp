// The tutorial overlay's frame: its widgets, the tap catcher, the tap counter over the recruit cards and
// the opening that starts the current step.
#include "battle/interface/KUI_TutorialPanel.h"

#include "battle/interface/EndBoxItem.h"
#include "battle/interface/TutorialManager.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Extension.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "KUI_TutorialPanel";
// The tap catcher: black, invisible at 1/255 but still taking touches, darkened to 200/255.
constexpr Color kMaskClear{0.0f, 0.0f, 0.0f, 1.0f / 255.0f};
constexpr Color kMaskDark{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};

// One recruit card's entry for the tap counter: the card id, the counter's local x above that
// card, and its line in both languages.
struct CountLine {
    int32_t uiid;
    float x;
    const char* chinese;
    const char* english;
};

constexpr CountLine kCountLines[] = {
    {0, 10.0f, "点击增加矿工", "Click to add\nminers"},
    {1, 185.0f, " 点击增加勇士", "Click to add\nwarriors"},
    {2, 365.0f, "点击增加弓箭手", "Click to add\narcher"},
    {3, 545.0f, "点击增加魔法师", "Click to add\nmagician"},
};

// Searches by id rather than by position, so the table may be reordered. The pointer leads into
// the constant table and stays valid; null means an id without an entry.
const CountLine* LineOf(int32_t uiid) {
    for (const CountLine& line : kCountLines)
        if (line.uiid == uiid) return &line;
    return nullptr;
}

}  // namespace

KUI_TutorialPanel* KUI_TutorialPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_TutorialPanel>(kPanel);
}

// ---- Binding

void KUI_TutorialPanel::Init() {
    // The roots are moved before the widgets are bound. FitScreen adds to the current positions,
    // so running Init twice on one instance would shift them twice.
    FitScreen();
    initUI();
    UIBase::Init();
}

void KUI_TutorialPanel::FitScreen() {
    const float r = Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    if (r >= 1.0f || Resource() == nullptr) return;
    // Turns the scale rate into a share of the full shift: 1.0 gives 0 and 0.821 gives 1. At
    // 0.9105 the share is 0.5, so the top root goes down by 23 and the bottom root up by 15. There
    // is no upper clamp, so a smaller rate shifts further than 46 and 30.
    const float t = (r - 1.0f) / -0.179f;
    const auto move = [&](const char* path, float dy) {
        if (Transform* root = Resource()->GetTransform()->Find(path)) {
            Vector3 p = root->LocalPosition();
            p.y += dy;
            root->SetLocalPosition(p);
        }
    };
    move("Root_Top", -46.0f * t);
    move("Root_Bottom", 30.0f * t);
}

void KUI_TutorialPanel::initUI() {
    const PanelWidgets widgets(kPanel, Resource());
    // The path strings must match the prefab's hierarchy exactly. A child that is not found leaves
    // its Ref empty, which Show, Fade, SetText and SetSprite accept.
    const auto bind = [&](const char* path) { return Ref<GameObject>(widgets.Child(path)); };
    mBg_Mask = bind("BG");
    mStep1 = bind("Root_Bottom/Step1");
    mStep2 = bind("Root_Bottom/Step2");
    mStep3 = bind("Root_Bottom/Step3");
    mStep4 = bind("Root_Bottom/Step4");
    welcome_img = bind("Root_Bottom/Step4/welcome");
    mStep5 = bind("Step5");
    mStep6 = bind("Root_Bottom/Step6");
    mStep7 = bind("Root_Bottom/Step7");
    mStep8 = bind("Root_Bottom/Step8");
    mCurCreateItemPos = bind("Root_Bottom/Count");
    mCurCreateItemCount = bind("Root_Bottom/Count/Txt_Count");
    mCurCreateItemDes = bind("Root_Bottom/Count/Des");
    mStep2Item0 = bind("Root_Bottom/Step2/createarmyitem0");
    mStep2Item1 = bind("Root_Bottom/Step2/createarmyitem1");
    mStep3Attack = bind("Root_Bottom/Step3/Btn_Attack");
    mStepMaskBg = bind("Root_Bottom/StepMaskBg");
    mStep6StartEff = bind("Root_Bottom/Step6/TutorialTipsBtn");
    mStep6StartGame = bind("Root_Bottom/Step6/TutorialTipsBtn/Btn_startGame/Img_home_bg");
    mStep8Eff = bind("Root_Bottom/Step8/TutorialTips");
    mStep6_1 = bind("Root_Bottom/Step6_1");
    mStep6_2 = bind("Root_Bottom/Step6_2");
    mStep6Item0 = bind("Root_Bottom/Step6_1/createarmyitem0");
    mStep6_2Item0 = bind("Root_Bottom/Step6_2/createarmyitem0");
    mStep6_1Attack = bind("Root_Bottom/Step6_1/Attack");
    mStep6_2Attack = bind("Root_Bottom/Step6_2/Attack");
    Win = bind("Step5/EndSucceedBox/SucceedBox/zi");
    mStep5ClickBg = bind("Step5/BG");
    mStep5DoubleClickBg = bind("Step5/DoubleAward/BG");
    Pos_Coin = bind("Step5/DoubleAward/Double");
    mStep5GetEff = bind("Step5/EndSucceedBox/SucceedBox/Btn_Normal/TutorialTips");
    Txt_Step5DoubleCoin = bind("Step5/DoubleAward/Double/double_txt");
    mStep5BoxAnim = bind("Step5/EndSucceedBox");
    // A second name for the same object, so hiding or showing it through one member also changes
    // what the other sees.
    mSucceedBox = mStep5BoxAnim;
    mStep5BoxTime = bind("Step5/EndSucceedBox/SucceedBox/Txt_Time/Time");
    mStep5BoxHarm = bind("Step5/EndSucceedBox/SucceedBox/Txt_Harm/harm");
    Btn_Succeed_Normal = bind("Step5/EndSucceedBox/SucceedBox/Btn_Normal");
    mDoublePanel = bind("Step5/DoubleAward");
    Img_KeyItem0 = bind("Step5/EndSucceedBox/SucceedBox/Key/Item0");
    Img_KeyItem1 = bind("Step5/EndSucceedBox/SucceedBox/Key/Item1");
    Img_KeyItem2 = bind("Step5/EndSucceedBox/SucceedBox/Key/Item2");

    // Wraps each handler so that the panel's lock is tested at the moment of the tap, not when the
    // button is bound. With `locked` true, a tap during the lock is logged and dropped, not kept
    // for later; with false the handler runs regardless of the lock.
    const auto click = [&](const char* path, bool locked, std::function<void()> handler) {
        widgets.OnClick(
            path,
            [this, locked, handler = std::move(handler)] {
                if (locked && CheckIsLock()) {
                    Log::Info("isLock......");
                    return;
                }
                handler();
            },
            buttons_);
    };
    click("BG", true, [this] { OnClickBg_Mask(); });
    click("Root_Bottom/Step2/createarmyitem0", true, [this] { OnClickStep2Item0(); });
    click("Root_Bottom/Step2/createarmyitem1", true, [this] { OnClickStep2Item1(); });
    click("Root_Bottom/Step3/Btn_Attack", true, [this] { OnClickStep3Attack(); });
    click("Root_Bottom/Step6/TutorialTipsBtn/Btn_startGame/Img_home_bg", false,
          [this] { OnClickStartBtn(); });
    // This button stands over the home screen's own one, so it forwards the tap to that panel and
    // does nothing when the panel does not exist.
    click("Root_Bottom/Step8/TutorialTips/Img_home_bg", false, [] {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->OnClickBtn_Intensify();
    });
    click("Root_Bottom/Step6_1/createarmyitem0", false, [this] { OnClickStep6_1Item0(); });
    click("Root_Bottom/Step6_2/createarmyitem0", false, [this] { OnClickStep6_2Item0(); });
    click("Root_Bottom/Step6_1/Attack", false, [this] { OnClickStep6_1Attack(); });
    click("Root_Bottom/Step6_2/Attack", false, [this] { OnClickStep6_2Attack(); });
    click("Root_Bottom/Step7/Super", false, [this] { OnClickStep7Super(); });
    // The scripted results: the layer that leads to the first chest, the claim and the double-award view.
    click("Step5/BG/BoxItem", true, [this] {
        // The layer's picture of a chest stands in for the first real one, so the tap is passed to
        // entry 0 of the list; an empty list only fades the layer.
        if (!mEndBoxItemList.empty() && mEndBoxItemList.front()) mEndBoxItemList.front()->OnClickOpenBox();
        // The layer is switched off only when the fade ends. The callback holds its own copy of
        // the Ref and does not need the panel.
        Fade(mStep5ClickBg, 1.0f, 0.0f, 0.3f, [bg = mStep5ClickBg] { Show(bg, false); });
    });
    click("Step5/EndSucceedBox/SucceedBox/Btn_Normal", true, [this] { OnClickSucceedNormalBtn(); });
    click("Step5/DoubleAward/Btn_Close", true, [this] { OnClickNormalBtn(); });
    click("Step5/DoubleAward/BG/Btn_Video", true, [this] { OnClickVideoBtn(); });

    mEndBoxItemList.clear();
    if (GameObject* list = widgets.Child(kBoxList)) {
        for (EndBoxItem* item : list->GetComponentsInChildren<EndBoxItem>(true)) {
            // The id is the list's size before the chest is added, so chests are numbered from 0
            // and each id equals its index. Adding first would shift every id by one.
            item->Init(static_cast<int32_t>(mEndBoxItemList.size()));
            mEndBoxItemList.emplace_back(item);
        }
    }
    // The key pictures are fetched once, so that a missing one is logged here and not at every key.
    for (const char* sprite : {"end_boxkeysp", "end_unboxkeysp"})
        if (!ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite))
            Log::Warning(std::string("KUI_TutorialPanel: missing sprite '") + sprite + "'");
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // Reported while step 1 is current but not yet started; sent101_ keeps it to one report per
    // overlay.
    if (tutorial->mCurtTutorialStep == 1 && !isStartStep1 && !sent101_) {
        sent101_ = true;
        TutorialManager::SendGuid("101");
    }
}

// ---- Opening

void KUI_TutorialPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    // The direct call makes the animated opening start the current step exactly as the plain one
    // does.
    virtualEnter(paras);
}

void KUI_TutorialPanel::virtualEnter(const ParamArray& /*paras*/) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    // The tests are separate ifs, not a switch, because a step may move the tutorial on: if Step6
    // leaves it at 7, Step7 starts in the same opening. The ascending order matters for this.
    // Steps 2 to 5 match no test and start nothing here.
    if (tutorial->mCurtTutorialStep == 1) Step1();
    if (tutorial->mCurtTutorialStep == 6) Step6();
    if (tutorial->mCurtTutorialStep == 7) Step7();
    if (tutorial->mCurtTutorialStep == 8) Step8(false);
    if (tutorial->mCurtTutorialStep == 9) Step9();
    if (tutorial->mCurtTutorialStep == 10) Step10();
    if (tutorial->mCurtTutorialStep == 11) Step11();
    if (KUI_MainInterfaceBtn* bar =
            ABUIManagerDepend::m_Instance()->GetUI<KUI_MainInterfaceBtn>("KUI_MainInterfaceBtn"))
        bar->UpdatBliandBoxBtn();
}

void KUI_TutorialPanel::Run(float /*SecTime*/) {}

// ---- The tap catcher

void KUI_TutorialPanel::mSetMaskAnim(bool IsShow) {
    // A fade still running would go on writing its own colour over the one set below, so it is
    // stopped first.
    maskFade_.Kill();
    Show(mBg_Mask, IsShow);
    // The colour is reset when hiding too, so a catcher darkened by mMaskAnim does not come back
    // dark.
    if (Image* image = mBg_Mask ? mBg_Mask->GetComponent<Image>() : nullptr) image->SetColor(kMaskClear);
}

void KUI_TutorialPanel::mMaskAnim(float time) {
    maskFade_.Kill();
    Show(mBg_Mask, true);
    Image* image = mBg_Mask ? mBg_Mask->GetComponent<Image>() : nullptr;
    // Without an image there is nothing to fade, but the catcher object has already been switched
    // on.
    if (image == nullptr) return;
    image->SetColor(kMaskClear);
    // The handle is kept so that the next call to either mask method can stop this fade.
    maskFade_ = Tweens::ColorTo(image, kMaskDark, time);
}

void KUI_TutorialPanel::OnClickBg_Mask() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // The started flags make a tap count only once the step is really running. In all other steps
    // the catcher takes the tap and nothing follows.
    if (tutorial->mCurtTutorialStep == 1 && isStartStep1) {
        Step2();
    } else if (tutorial->mCurtTutorialStep == 10 && isStartStep10) {
        ExitStep10();
    }
}

// ---- The tap counter

void KUI_TutorialPanel::ResetItemCount() {
    SetText(mCurCreateItemCount, "");
    SetText(mCurCreateItemDes, "");
}

// Only reads the table and moves nothing. For an unknown id it returns false and leaves `x` as the
// caller set it, so the result must be tested first.
bool KUI_TutorialPanel::CountX(int32_t uiid, float& x) {
    const CountLine* line = LineOf(uiid);
    if (line == nullptr) return false;
    x = line->x;
    return true;
}

std::string KUI_TutorialPanel::GetCreateItemDes(int32_t uiid) {
    const CountLine* line = LineOf(uiid);
    if (line == nullptr) return "";
    // Sets the whole local position, so y and z go back to 0 along with the new x.
    if (mCurCreateItemPos) mCurCreateItemPos->GetTransform()->SetLocalPosition(Vector3{line->x, 0.0f, 0.0f});
    // Every language other than Chinese gets the English line.
    return LocalizationManager::m_Instance()->IsChinese() ? line->chinese : line->english;
}

// For 2 of 3 taps on card 0 the counter reads "2/3", moves to x 10 and shows the miners line. An
// unknown id still updates the numbers but empties the line and leaves the counter in place.
void KUI_TutorialPanel::UpdateCreateCountShow(int32_t curCount, int32_t maxCount, int32_t uiid) {
    SetText(mCurCreateItemCount, std::to_string(curCount) + "/" + std::to_string(maxCount));
    SetText(mCurCreateItemDes, GetCreateItemDes(uiid));
}

// ---- Widget helpers

void KUI_TutorialPanel::Show(const Ref<GameObject>& go, bool isShow) {
    if (go) go->SetActive(isShow);
}

// Tests the whole hierarchy, so a widget that is switched on under a hidden parent counts as not
// shown.
bool KUI_TutorialPanel::Shown(const Ref<GameObject>& go) {
    return go && go->ActiveInHierarchy();
}

CanvasGroup* KUI_TutorialPanel::Group(const Ref<GameObject>& go) {
    return go ? go->GetComponent<CanvasGroup>() : nullptr;
}

TweenHandle KUI_TutorialPanel::Fade(const Ref<GameObject>& go, float from, float to, float seconds,
                                    std::function<void()> done) {
    CanvasGroup* group = Group(go);
    if (group == nullptr) {
        // Without a CanvasGroup the fade counts as finished at once, so a step that continues in
        // `done` does not get stuck. The callback then runs before Fade returns, and the caller
        // receives an empty handle.
        if (done) done();
        return {};
    }
    // The start value is applied immediately, so the widget does not show its old alpha before the
    // tween's first update.
    group->SetAlpha(from);
    TweenHandle tween = Tweens::Alpha(group, to, seconds);
    if (done) tween.OnComplete(std::move(done));
    return tween;
}

void KUI_TutorialPanel::SetText(const Ref<GameObject>& go, const std::string& text) {
    if (Text* label = go ? go->GetComponent<Text>() : nullptr) label->SetText(text);
}

void KUI_TutorialPanel::SetSprite(const Ref<GameObject>& go, const std::string& sprite) {
    Image* image = go ? go->GetComponent<Image>() : nullptr;
    if (image == nullptr) return;
    if (auto found = ABManagerDepend::m_Instance()->GetResource<Sprite>("multi/normalaltas", sprite)) {
        image->SetSprite(found);
    } else {
        // The image keeps the picture it had, so a missing sprite leaves an outdated one and not
        // an empty one.
        Log::Warning("KUI_TutorialPanel: missing sprite '" + sprite + "'");
    }
}

void KUI_TutorialPanel::HideAllSteps() {
    // The list holds pointers to the members, so no Ref is copied. The tap catcher and the tap
    // counter are not in it and stay as they are; a step root added later must be listed here to
    // be hidden.
    for (const Ref<GameObject>* step : {&mStep1, &mStep2, &mStep3, &mStep4, &mStep5, &mStep6, &mStep6_1,
                                        &mStep6_2, &mStep7, &mStep8, &mStepMaskBg})
        Show(*step, false);
}
