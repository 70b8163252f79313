#include "shop/ShopScene.h"

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "ui/ScreenCamera.h"

namespace {
constexpr const char* kLayout = R"({"objects": [
  {"name": "PageShop", "components": [{"type": "Canvas", "sortOrder": 20}, {"type": "UIRect", "anchor": "stretch"},
                                      {"type": "UIImage", "color": "#2B6B1E"}],
   "children": [
    {"name": "Title", "components": [{"type": "UIRect", "anchor": "top", "anchoredPosition": [0, -60], "size": [900, 120]},
                                     {"type": "UIText", "text": "SHOP", "font": "Fonts/DejaVuSans-Bold.ttf", "fontSize": 80,
                                      "wrap": false, "outlineWidth": 4, "outlineColor": "#3A2312"}, {"type": "LabelLine", "line": 119}]},
    {"name": "btnHome", "components": [{"type": "UIRect", "anchor": "top-left", "anchoredPosition": [40, -40], "size": [150, 150]},
                                       {"type": "UIImage", "sprite": "Sprites/UI/button_round.svg"}, {"type": "UIButton"}],
     "children": [{"name": "Icon", "components": [{"type": "UIRect", "size": [84, 84]}, {"type": "UIImage", "sprite": "Sprites/UI/icon_home.svg"}]}]}]}]})";

void BuildShop(Scene&) {
    BuildScreenCamera();
    GameObject* root = UI::LoadScreenText(kLayout, "Shop scene");
    PopupActions::Bind(root, "btnHome", [] { ShopScene::ButHomeClick(); });
}
}  // namespace

void ShopScene::ButHomeClick() {
    PopupActions::Click();
    if (Modules::additiveIAP) {
        Modules::additiveIAP = false;
        Modules::pauseTimeSave = false;
        SceneManager::UnloadScene("Shop");
        if (PagePlay::Instance) PagePlay::Instance->UpdateItem();
        return;
    }
    Time::timeScale = 1;
    SceneManager::LoadScene(Modules::oldScene);
}

REGISTER_SCENE("Shop", BuildShop);
