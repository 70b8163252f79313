#pragma once
// Draws a frame: clears to the main camera's background colour, then draws every
// renderable on the draw list back to front (see Renderable.h). The app calls
// Render once per frame after Engine::Frame. A frame that would draw the world exactly as the
// last one did copies a kept picture of it instead, and draws only the interface anew.
#include <vector>

#include "platform/render/RenderContext.h"

class Renderable;
class RenderTarget;
struct SDL_Renderer;

namespace Renderer {
RenderStats Render(RenderTarget& target);
// The draw list in drawing order.
std::vector<Renderable*> DrawOrder();
size_t Count();
// Drops what was kept for `renderer` (the still world), before that renderer is destroyed.
void ReleaseTextures(SDL_Renderer* renderer);

// Renderable use.
void Add(Renderable* r);
void Remove(Renderable* r);
}  // namespace Renderer
