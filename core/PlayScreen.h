#pragma once
// The play scene's screen, built from the screen files UI/play_*.json: one canvas
// "PagePlay" holding (bottom to top) the HUD, the test panel when it is wanted, the level
// information panel, the tutorial pages, the popups of the run, the last-level
// congratulation and the cover, with the PagePlay controller on the canvas bound to them.
// The goal lists (TaskForLevel) and task icons (ListIconTask) come with it, started first.
class GameObject;
class PagePlay;

// The HUD, the test panel, the information panel and the tutorial pages under `canvas`,
// in that order; returns the HUD's root ("PlayHud"), or null when its file is unusable.
GameObject* BuildPlayHud(GameObject* canvas);

// The whole screen as roots of the scene being built (or the active one); returns its
// controller. Missing widgets are reported by path and skipped.
PagePlay* BuildPlayScreen();

// Points the controller at the widgets under `canvas` (the layout's names).
void BindPlayScreen(PagePlay& page, GameObject* canvas);
