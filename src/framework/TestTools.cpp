/*
 * Gives developers hand-run checks for screenshots, the world-to-canvas conversion and random
 * names. Each script polls in Update and acts only while the game allows shortcuts. The conversion
 * test builds its own buttons once, and their handlers call the same public methods that code can
 * call directly. Fields set in the scene may be empty, so the methods test them first and log a
 * warning instead of failing.
 */
#include "framework/TestTools.h"

#include "battle/interface/NameCreator.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameMain.h"

using namespace engine;

namespace {

std::string VectorText(const Vector2& v) {
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ")";
}

std::string VectorText(const Vector3& v) {
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ", " + FormatFixed(v.z, 2) + ")";
}

// Searches the roots of each loaded scene together with their children and stops at the first
// match, so the object need not be a root itself. Null means that no loaded scene has one.
GameMain* FindGameMain() {
    for (Scene* scene : World::Current().Scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (auto* main = root->GetComponentInChildren<GameMain>()) return main;
        }
    }
    return nullptr;
}

constexpr float kCubeMoveRange = 5.0f;
// The gap between the two buttons: one line of the label that separates them.
constexpr float kButtonGap = 30.0f;

}  // namespace

void SceneContentChange::Update() {
    // GetKeyDown is true only in the frame the key goes down, so holding K takes one screenshot.
    if (GameMain::ShortcutsAllowed() && Input::GetKeyDown(KeyCode::K)) ScreenShot();
}

void SceneContentChange::ScreenShot() {
    GameMain* main = FindGameMain();
    if (main == nullptr) {
        Log::Warning("SceneContentChange: no GameMain in the loaded scenes; no screenshot");
        return;
    }
    main->ScreenShot();
}

void MainTest::Start() {
    // ShowButtons reads these values, so they must be set before the first Update; the zero
    // defaults would give buttons without size or text.
    style.fontSize = 24;
    style.backgroundSize = Vector2{300.0f, 100.0f};
    style.textColor = Color{0.3f, 0.3f, 0.5f, 1.0f};
}

void MainTest::Update() {
    if (!buttonsShown_ && GameMain::ShortcutsAllowed()) ShowButtons();
}

void MainTest::ShowButtons() {
    // Set before the canvas check, so a missing canvas logs one warning instead of one per frame.
    // A canvas assigned later therefore brings no buttons.
    buttonsShown_ = true;
    if (!rectCanvas) {
        Log::Warning("MainTest: no canvas is set; the test buttons are not shown");
        return;
    }
    // The handlers hold a weak reference because the buttons belong to the canvas and can outlive
    // this script; a click after its end does nothing.
    const Ref<MainTest> self(this);
    const auto make = [&](const char* name, const char* label, float y, void (*action)(MainTest&)) {
        GameObject* object = GameObject::Create(name, rectCanvas.Get());
        auto* rect = object->AddComponent<RectTransform>();
        // Anchored to the canvas's top left corner. The position is that of the button's centre,
        // so half the width (150 of 300) puts the left edge on the canvas edge.
        rect->SetLayout({0.0f, 1.0f}, {0.0f, 1.0f}, {style.backgroundSize.x * 0.5f, y}, style.backgroundSize);
        object->AddComponent<Image>();
        object->AddComponent<Button>()->onClick.Add([self, action] {
            if (self) action(*self.Get());
        });
        GameObject* textObject = GameObject::Create("Text", rect);
        auto* textRect = textObject->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the label over the whole button.
        textRect->SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* text = textObject->AddComponent<Text>();
        text->SetText(label);
        text->SetFontSize(style.fontSize);
        text->SetColor(style.textColor);
        text->SetAlignment(TextAnchor::MiddleCenter);
    };
    // Y grows upwards from the top edge, so offsets are negative: the first centre is at -50 and
    // the second at -50 - 100 - 30 = -180, which leaves 30 units between the buttons.
    const float first = -style.backgroundSize.y * 0.5f;
    make("MainTest WorldToCanvas", kWorldToCanvasLabel, first, [](MainTest& t) { t.WorldToCanvas(); });
    make("MainTest MoveCube", kMoveCubeLabel, first - style.backgroundSize.y - kButtonGap,
         [](MainTest& t) { t.MoveCubeRandom(); });
}

Vector2 MainTest::WorldToCanvas() {
    if (!cube || !worldCamera || !rectCanvas) {
        Log::Warning("MainTest: cube, world camera and canvas must all be set to convert a position");
        return {};
    }
    const Vector3 position = cube->Position();
    const Vector3 viewPortPos3d = worldCamera->WorldToViewportPoint(position);
    // Viewport coordinates run from 0 to 1 with the origin at the bottom left; taking away 0.5
    // makes them relative to the centre.
    const Vector2 newPos{viewPortPos3d.x - 0.5f, viewPortPos3d.y - 0.5f};
    const Vector2 size = rectCanvas->GetRect().Size();
    // For example, viewport (0.75, 0.5) becomes (0.25, 0), which on a 1000 by 600 canvas gives
    // (250, 0).
    const Vector2 screenPos = Vector2::Scale(newPos, size);
    Log::Error("ScrrenSize=" + VectorText(size) + ",cube.position=" + VectorText(position) +
               ",viewPortPos3d=" + VectorText(viewPortPos3d) + ",screenPos=" + VectorText(screenPos) +
               ",newPos=" + VectorText(newPos));
    // The image is optional: without it the position is still logged and returned.
    if (image) image->GetRectTransform()->SetAnchoredPosition(screenPos);
    return screenPos;
}

void MainTest::MoveCubeRandom() {
    if (!cube) {
        Log::Warning("MainTest: no cube is set to move");
        return;
    }
    const float dx = Random::Range(-kCubeMoveRange, kCubeMoveRange);
    const float dy = Random::Range(-kCubeMoveRange, kCubeMoveRange);
    cube->SetPosition(cube->Position() + Vector3{dx, dy, 0.0f});
}

void NameTest::Update() {
    if (!GameMain::ShortcutsAllowed()) return;
    NameCreator* names = NameCreator::m_Instance();
    if (Input::GetKeyDown(KeyCode::A)) {
        // The names are set up on the first key press, and later presses reuse them.
        if (!names->CheckIsInit()) names->Init({});
        Log::Info(names->RandomName());
    }
    if (Input::GetKeyDown(KeyCode::S)) names->Reset();
}

void ClipBoard::CopyToClipboard(const std::string& /*input*/) {}

std::string ClipBoard::GetClipboardContent() {
    return str;
}
