#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"
#include "meta/SignInItem.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The seven-day sign-in pop-up, opened from the home's sign-in button: the seven tiles under
// "SignInList" in row order, a claim button for today's tile (with its first-time hint), a close
// button and, in debug builds of the data, a button that moves the sign-in on by one day.
class KUI_SignInPanel : public UIBase {
public:
    static constexpr const char* kPanelName = "KUI_SignInPanel";
    static constexpr std::array kWidgetPaths{"SignInList",       "Btn_SignIn",
                                             "Btn_SignIn/Text",  "Btn_SignIn/TutorialTips1",
                                             "Btn_SignInIsTest", "Btn_Close"};
    // Seconds after a claim until the panel closes, and after the close until the fight show returns.
    static constexpr float kCloseDelay = 0.8f;
    static constexpr float kHomeDelay = 0.4f;

    // The panel while it exists (open or kept); null otherwise.
    static KUI_SignInPanel* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;

    // The claim button is live exactly while today's tile can be claimed.
    void UpdateSignInBtn();
    // Binds every tile to its row; with `init` reports the make-up offers to analytics.
    void InitSignInItemInfo(bool init);
    void OnClickSignInBtn();
    void OnClickExitBtn();
    // The debug button: the day moves on by one.
    void OnClickSignInTest();

    std::vector<std::unique_ptr<SignInItem>> signInList;

private:
    void Enter();

    engine::Ref<engine::Button> Btn_SignIn;
    engine::Ref<engine::Text> Txt_SignIn;
    engine::Ref<engine::GameObject> mEffSignIn;
    engine::Ref<engine::GameObject> Btn_SignInTest;
    std::vector<engine::ScopedConnection> buttons_;
};
