#pragma once
// The "Shop" scene. For now a screen with only its home button; the shop's pages replace it.
namespace ShopScene {
// Back to where the shop was opened from: over a run, unload the shop and let the run's
// item buttons show the new stock; otherwise load Modules::oldScene at time scale 1.
void ButHomeClick();
}  // namespace ShopScene
