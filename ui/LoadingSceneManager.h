#pragma once
// Scene changes of the screens: each one remembers the scene left in Modules::oldScene
// (so the shop's home button can go back) and sets the time scale back to 1, so a paused
// run never carries a stopped clock into the next screen.
#include <string>

#include "core/Enums.h"

// The scene names, as the scenes register them.
namespace Key_Const {
inline constexpr const char* Boot = "Boot";
inline constexpr const char* Menu = "Menu";
inline constexpr const char* Play = "Play";
inline constexpr const char* Shop = "Shop";
inline constexpr const char* Achivement = "Achievement";
inline constexpr const char* Chapter = "Chapter";
inline constexpr const char* Loading = "Loading";
}  // namespace Key_Const

class LoadingSceneManager {
public:
    // The scene a value names; "" for a value outside the enumeration.
    static std::string SceneName(SCENE_TYPE type);

    // Records the active scene, time scale 1, then loads the scene `loadScene` names,
    // replacing every scene. No scene is loaded for Achivement (the achievement page is a
    // popup of the menu) nor for an unknown value; the first two steps still happen.
    static void LoadingScene(SCENE_TYPE loadScene);
    // The same by scene name; "" only records and resets the clock.
    static void LoadingScene(const std::string& scene);
    // The shop on page `type`: oldScene is the active scene, or "Menu" when that is the
    // shop itself (so its home button never leads back into the shop).
    static void LoadingShopFromAddCoin(PAGE_SHOP type);
};
