// The renderer's side of the development view (engine/core/DebugDraw.h): asks every active, enabled
// component for its shapes and adds their lines to the overlay, world lines through the main
// camera and cut at its near plane. Internal to kv_render; RenderSystem::Render calls it while
// DebugDraw::enabled.
#pragma once

#include "engine/render/Draw2D.h"

namespace kv {

void DrawDebugView(Draw2D& overlay);

}  // namespace kv
