#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Script.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

// Developer facilities of the build. The keys and buttons act only while GameMain::ShortcutsAllowed()
// (the test flag or the debug option), like the root object's own shortcuts, so a stray key on a
// player's device never does anything.

// K takes a screenshot with the root object's routine ("lastss.jpg" in the persistent data folder).
class SceneContentChange : public engine::Script {
    LANEKEEP_COMPONENT(SceneContentChange)

public:
    void Update() override;
    // Starts the screenshot on the game's root object; logs and does nothing when there is none.
    void ScreenShot();
};

// Checks the world-to-canvas conversion by hand: WorldToCanvas places `image` where `cube` appears on
// the canvas, MoveCubeRandom moves the cube. While test shortcuts are allowed, two buttons under
// `rectCanvas` run them.
class MainTest : public engine::Script {
    LANEKEEP_COMPONENT(MainTest)

public:
    // The look of the two buttons.
    struct Style {
        int32_t fontSize = 0;
        engine::Vector2 backgroundSize;
        engine::Color textColor;
    };

    void Start() override;
    void Update() override;

    // The cube's position on the canvas, relative to its centre (logged with the steps that lead to it);
    // `image` is moved there. Zero, with a warning, when a scene-set field is missing.
    engine::Vector2 WorldToCanvas();
    // Moves `cube` by a random amount in [-5, 5] on x and on y.
    void MoveCubeRandom();

    engine::Ref<engine::RectTransform> rectCanvas;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Transform> cube;
    engine::Ref<engine::Image> image;
    Style style;

    static constexpr const char* kWorldToCanvasLabel = "世界坐标转为画布坐标";
    static constexpr const char* kMoveCubeLabel = "随机修改cube坐标";

private:
    void ShowButtons();

    bool buttonsShown_ = false;
};

// A writes a random name to the log, S lets every name part be drawn again.
class NameTest : public engine::Script {
    LANEKEEP_COMPONENT(NameTest)

public:
    void Update() override;
};

// The clipboard of the test build: copying does nothing and the content is always empty. The game's
// real copy goes through Global.CopyClipboardContent and the device clipboard.
class ClipBoard {
public:
    static inline std::string str;

    static void CopyToClipboard(const std::string& input);
    static std::string GetClipboardContent();
};
