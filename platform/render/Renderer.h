#pragma once
// Draws a frame: clears to the main camera's background colour, then draws every
// renderable on the draw list back to front (see Renderable.h). The app calls
// Render once per frame after Engine::Frame.
#include <vector>

#include "platform/render/RenderContext.h"

class Renderable;
class RenderTarget;

namespace Renderer {
RenderStats Render(RenderTarget& target);
// The draw list in drawing order.
std::vector<Renderable*> DrawOrder();
size_t Count();

// Renderable use.
void Add(Renderable* r);
void Remove(Renderable* r);
}  // namespace Renderer
