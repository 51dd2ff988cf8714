#pragma once

#include "engine/render/DrawList.h"

namespace engine::today {

// Draws the list as the engine's Rasterize did before it drew in bands with integer inner loops: one
// thread, floating-point sampling and blending.
void Rasterize(const DrawList& list, Texture2D& target, float scale, const Color& clearColor);

}  // namespace engine::today
