#pragma once

namespace engine {

// Registers every UI component type under its file name ("RectTransform", "Image", "Button", ...) and
// the "shape" asset loader (placeholder sprites). Idempotent.
void RegisterUiComponents();

// Attaches the event system (FrameStage::Input) and the frame renderer (FrameStage::LayoutAndRender)
// to the current world and makes screenshots render a frame through the frame renderer and write it as
// PNG. The systems live until the process ends.
void InstallUi();

}  // namespace engine
