#pragma once
// The "Shop" scene: the shop screen (PageShop) with its four pages and its coin box.
namespace ShopScene {
// Back to where the shop was opened from: over a run, unload the shop and let the run's
// item buttons show the new stock; otherwise load Modules::oldScene at time scale 1.
void ButHomeClick();
}  // namespace ShopScene
