// The "Chapter" scene: the level select with its locked-level box and rating popup.
#include "core/PopupActions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"
#include "ui/PageChapter.h"
#include "ui/ScreenCamera.h"
#include "ui/UIButton.h"

namespace {
constexpr const char* kLayout = "UI/page_chapter.json";

void BuildChapter(Scene&) {
    GameObject* camera = BuildScreenCamera();
    GameObject* holder = GameObject::Create("Chapter");
    holder->SetActive(false);  // bound before anything wakes
    GameObject* root = UI::LoadScreen(kLayout, holder);
    // Without a layout the holder is left inactive and no page component exists.
    if (!root) return;
    auto* page = root->AddComponent<PageChapter>();
    page->backdrop = camera;
    page->boxLevelWar = root->FindChild("boxLevelWar");
    page->containLevel = root->FindChild("Page/containLevel");
    page->PanelMask = root->FindChild("PanelMask");
    page->containList = root->FindChild("containList");
    page->PopupRate = root->FindChild("PopupRate");
    // The two rating buttons and btnWatch are only stored here; PageChapter gives them their
    // actions itself when it starts, so they get no Bind below.
    page->btnExit_Rate = UI::Find<UIButton>(root, "PopupRate/Panel/btnExit");
    page->btnOk_Rate = UI::Find<UIButton>(root, "PopupRate/Panel/btnOk");
    page->btnWatch = UI::Find<UIButton>(root, "btnWatch");
    page->txtTitle = UI::Find<UIText>(root, "Banner/Title");
    // The child order matters: PageChapter::ShowItems pairs ListItem with the shop's items by
    // index, so child 0 shows the stock of item 0.
    if (GameObject* items = root->FindChild("ListItem"))
        for (size_t i = 0; i < items->childCount(); ++i) page->ListItem.push_back(items->GetChild(i));
    // The actions hold the page as a plain pointer. The buttons looked up here sit below the same
    // root that carries the component.
    PopupActions::Bind(root, "btnHome", [page] { page->ButHomeClick(); });
    PopupActions::Bind(root, "btnShop", [page] { page->ButShopClick(); });
    PopupActions::Bind(root, "Coins/btnPurchase", [page] { page->ButPurchaseClick(); });
    PopupActions::Bind(root, "btnNext", [page] { page->ButNextClick(); });
    PopupActions::Bind(root, "btnBack", [page] { page->ButBackClick(); });
    page->txtCoin = UI::Find<UIText>(root, "Coins/txtCoin");
    // Must come last: PageChapter::Start reads the handles filled above.
    holder->SetActive(true);
}
}  // namespace

REGISTER_SCENE("Chapter", BuildChapter);
