#pragma once
// "Demo": a small scene that exercises the renderer: a three-layer scrolling backdrop,
// a tiled ground strip, trees, spinning bananas, a translucent cloud, and a runner the
// camera follows (Space or a click makes it hop).
namespace DemoScene {
inline constexpr const char* kName = "Demo";
inline constexpr const char* kFolder = "Sprites/Demo/";
}  // namespace DemoScene
