#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "framework/OrvelSington.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class NewCompositeItem;

// The pop-up show and hide styles of AnimationControl::P_ShowHidePanelRoot.
enum class PanelAnimType : int32_t {
    Panel_CenterScale = 0,
    Panel_LeftInLeftOut = 1,
    Panel_DownInRightOut = 2,
    Panel_UpInRightOut = 3,
    LeftInLeftOut = 4,
    RighetInLeftOut = 5,
};

// The game's UI tween toolbox, one per main scene: every short animation of the home screen, the
// board and the pop-ups is one call here. Calls start fire-and-forget tweens (scaled time) and return
// at once; nothing is stored, so a call never cancels or waits for an earlier one.
class AnimationControl : public OrvelSington<AnimationControl> {
    LANEKEEP_COMPONENT(AnimationControl)

public:
    using Action = std::function<void()>;

    AnimationControl();

    // Scene data ("outBackCurve", "outBackCurve2", "outBackCurve3"), each normalised time to progress.
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

    // Easing of the settle in Panel_LeftInLeftOut and of the board's unfold.
    engine::AnimationCurve outBackCurve;
    // Easing of the board's fold.
    engine::AnimationCurve outBackCurve2;
    // Easing of the slide-in of Panel_LeftInLeftOut.
    engine::AnimationCurve outBackCurve3;

    // Pop-up styles (AnimationControl.cpp).
    void P_ShowHidePanelRoot(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                             engine::GameObject* ui_compoment, PanelAnimType animType, Action callBack = {});
    void P_PanelCenterScale(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                            engine::GameObject* ui_compoment, Action callBack = {});
    void P_PanelLeftInLeftOut(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                              engine::GameObject* ui_compoment, Action callBack = {});
    void P_PanelDownInRightOut(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                               engine::GameObject* ui_compoment);
    void P_PanelUpInRightOut(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                             engine::GameObject* ui_compoment);
    void P_LeftInLeftOut(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                         engine::GameObject* ui_compoment);
    void P_RightInLeftOut(bool isShow, engine::Transform* Root_scale, engine::Image* Img_mask,
                          engine::GameObject* ui_compoment);
    void P_PanelLeftInLeftOutWithScale(bool isShow, engine::Transform* Root_scale,
                                       const std::vector<engine::Transform*>& Trans, engine::Image* Img_mask,
                                       engine::GameObject* ui_compoment, Action callBack = {});
    engine::Routine IE_LeftOutWithScale(std::vector<engine::Ref<engine::Transform>> Trans, Action callBack);

    // Board card and board fold tweens (AnimationControlBoard.cpp). The merge target is the board cell
    // the moving card merges into; the end of its pulse hands the cell back to the board's rules.
    static float GetTimerByDis(const engine::Vector3& pos1, const engine::Vector3& pos2);
    void SinglePlaceAnim(engine::Transform* trans, Action callBack = {});
    void PlaceItemAnim(engine::Transform* trans, Action callBack = {});
    void RestoreAnim(engine::Transform* trans, Action callBack = {});
    void MoveToTarget(engine::Transform* trans, const engine::Vector3& targetPos, Action callBack = {});
    void CompositeAnim(engine::Transform* originTrans, NewCompositeItem* targetItem, bool isAuto,
                       Action callBack = {});
    engine::Routine WaitToComposite(engine::Ref<engine::Transform> originTrans,
                                    engine::Ref<NewCompositeItem> targetItem, engine::Vector3 pos,
                                    Action callBack);
    void P_ChangeColor(engine::Image* img, const engine::Color& color);
    void P_NormalScale(engine::Transform* trans, bool isLargen, float timer, Action callback = {});
    void P_ScaleFixed(engine::Transform* trans, float fixedValue, float timer);
    void DirectIntoShrinkState(engine::Transform* express, engine::Transform* recycle,
                               engine::Transform* autoBtn, engine::Transform* doubleBtn,
                               engine::Transform* Root_scale, const engine::Vector3& targetPos);
    void P_ScaleToPosAnim(bool isHide, engine::Transform* express, engine::Transform* recycle,
                          engine::Transform* autoBtn, engine::Transform* doubleBtn,
                          engine::Transform* Root_scale, const engine::Vector3& targetPos,
                          const engine::Vector3& Btn_CompoundOriginPos, float recyclePosX,
                          Action callBack = {});
    engine::Routine WaitShowHideScaleAnim(bool isHide, engine::Ref<engine::Transform> express,
                                          engine::Ref<engine::Transform> recycle,
                                          engine::Ref<engine::Transform> autoBtn,
                                          engine::Ref<engine::Transform> doubleBtn,
                                          engine::Ref<engine::Transform> Root_scale,
                                          engine::Vector3 targetPos, engine::Vector3 Btn_CompoundOriginPos,
                                          float recyclePosX, Action callBack);

    // Currency, text and pulse tweens (AnimationControlText.cpp).
    void AddCoinsAni(engine::Transform* trans, Action callBack = {});
    void AddCoinsTxtAnim(engine::Text* txtTrans, Action callBack, float offsetY);
    static engine::Routine WaitToHideTxt(engine::Ref<engine::Text> txtTrans, engine::Vector3 pos,
                                         engine::Color color);
    void P_HintTransAnim(engine::Text* txt, float startPosY, float floatY, float timer, Action callBack = {});
    static engine::Routine WaitToHideP_HintTransAnim(engine::Ref<engine::Text> txt, float startPosY);
    void P_TextContentUpAnimStr(engine::Text* textStr, bool isAdd, const std::string& startCount,
                                const std::string& growCount, Action callBack = {});
    engine::Routine WaitToP_TextContentUpAnimIe(engine::Ref<engine::Text> textStr, bool isAdd,
                                                std::string startCount, std::string intervalStr,
                                                std::string growCount, Action callBack);
    void P_TextContentUpAnimInt(engine::Text* textStr, float startCount, float endCount,
                                Action callBack = {});
    engine::Routine IE_P_TextContentUpAnimInt(engine::Ref<engine::Text> textStr, float startCount,
                                              float endCount, float interval, Action callBack);
    void P_ShowHintInfoAnim(engine::GameObject* bg);
    void P_LargenAnimTwo(engine::Transform* trans, engine::Transform* trans1, Action callBack = {});
    engine::Routine wait(engine::Ref<engine::Transform> trans, engine::Ref<engine::Transform> trans1,
                         Action callBack);
    void P_LargenSmallAnim(engine::Transform* trans, bool isBig, Action callBack, float timer,
                           float scaleBig);

private:
    // Runs a routine on the shared Utils object so it outlives this one; on this object when there is
    // no Utils in the scene.
    void StartOnUtils(engine::Routine routine);
};
