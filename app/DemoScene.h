#pragma once
// "Demo": a small scene that exercises the renderer and the animation: the three-layer
// jungle backdrop scrolling at its own rates (BGPrallax on shared materials), tiled ground,
// a wooden platform, a vine, bobbing bananas, and the hero's skeleton running, which the
// camera follows (Space or a click makes it hop).
namespace DemoScene {
inline constexpr const char* kName = "Demo";
inline constexpr const char* kFolder = "Sprites/Demo/";
inline constexpr float kHalfHeight = 5;  // the camera's orthographic size
}  // namespace DemoScene
