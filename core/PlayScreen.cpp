/*
 * Assembles the play screen as one canvas tree and hands its widgets to a PagePlay.
 * BuildPlayScreen creates the goal objects, loads the layouts and popups under an inactive canvas,
 * then binds the page and activates the canvas. Binding finds the parts by path, so the paths here
 * and the object names in the layouts have to agree. TestPlay::panelWanted is read both when
 * loading and when binding, and must not change in between.
 */
#include "core/PlayScreen.h"

#include "core/DebugController.h"
#include "core/ListIconTask.h"
#include "core/PagePlay.h"
#include "core/RunPopups.h"
#include "core/TaskForLevel.h"
#include "core/TestPlay.h"
#include "platform/ui/Canvas.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "ui/UIButton.h"

namespace {
constexpr const char* kHud = "UI/play_hud.json";
constexpr const char* kTestPanel = "UI/play_test.json";
constexpr const char* kInfo = "UI/play_info.json";
constexpr const char* kTutorial = "UI/play_tutorial.json";
constexpr const char* kLevel72 = "UI/play_level72.json";
constexpr const char* kMask = "UI/play_mask.json";
constexpr const char* kFps = "UI/debug_fps.json";

// A path missing under an existing root is reported; a null root gives null silently, so a lost
// panel is reported once and not again for each of its parts.
GameObject* Child(GameObject* root, const char* path) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    if (root && !g) UI::ReportMissing(root, path, nullptr);
    return g;
}

template <class T>
Handle<T> Part(GameObject* root, const char* path) {
    return root ? UI::Find<T>(root, path) : nullptr;
}
}  // namespace

// Only the HUD root is returned; BindPlayScreen reaches the other layouts by name, as children of
// the canvas.
GameObject* BuildPlayHud(GameObject* canvas) {
    GameObject* hud = UI::LoadScreen(kHud, canvas);
    if (TestPlay::panelWanted) UI::LoadScreen(kTestPanel, canvas);
    UI::LoadScreen(kInfo, canvas);
    UI::LoadScreen(kTutorial, canvas);
    return hud;
}

// The layouts must already be under the canvas: each lookup runs once, and an object that Child
// can't find leaves its handle empty.
void BindPlayScreen(PagePlay& page, GameObject* canvas) {
    GameObject* hud = Child(canvas, "PlayHud");
    page.containCoin = Child(hud, "containCoin");
    page.labelCoin = Part<UIText>(hud, "containCoin/Text");
    page.containStar = Child(hud, "containStar");
    page.containProcess = Child(hud, "containProcess");
    page.labelProcess = Part<UIText>(hud, "containProcess/Whole");
    page.labelProcessDecimal = Part<UIText>(hud, "containProcess/Fraction");
    page.processFill = Part<UIImage>(hud, "containProcess/Fill");
    page.containMetter = Child(hud, "containMetter");
    page.labelMetter = Part<UIText>(hud, "containMetter/Text");
    page.containSuft = Child(hud, "containSuft");
    page.suftFillImage = Part<UIImage>(hud, "containSuft/Fill");
    page.suftFullImage = Part<UIImage>(hud, "containSuft/Full");
    page.containTimer = Child(hud, "containTimer");
    page.timerFill = Part<UIImage>(hud, "containTimer/Fill");
    page.timerIcon = Part<UIImage>(hud, "containTimer/Icon");
    page.timerThird = Child(hud, "containTimer/Flash");
    page.btnPause = Part<UIButton>(hud, "btnPause");
    page.tutorial = Child(hud, "tutorial");
    // Cleared first, so that binding again doesn't list the buttons twice. The order is that of
    // the children, but one without a UIButton is left out and shifts the rest: a button, a plain
    // label and a button give indexes 0 and 1.
    page.useItems.clear();
    if (GameObject* items = Child(hud, "useItems"))
        for (size_t i = 0; i < items->childCount(); ++i)
            if (auto* b = items->GetChild(i)->GetComponent<UIButton>()) page.useItems.push_back(b);

    // Looked up only when the panel was asked for; otherwise Child would report it missing in
    // every ordinary run.
    if (TestPlay::panelWanted) page.testControll = Child(canvas, "TestPlay");
    GameObject* info = Child(canvas, "InfoMap");
    page.InfoMap = info;
    page.BtnStartGame = Part<UIButton>(info, "Panel/BtnStartGame");
    GameObject* tutorial = Child(canvas, "PanelTutorial");
    page.PanelTutorial = tutorial;
    page.imgTutorial = Part<UIImage>(tutorial, "Panel/Page");
    page.txtTutorial = Part<UIText>(tutorial, "Panel/Words");
    page.txtTutorialPage = Part<UIText>(tutorial, "Panel/Counter");
    page.btnNextImg = Part<UIButton>(tutorial, "Panel/btnNext");
    page.btnSkipTutorial = Part<UIButton>(tutorial, "Panel/btnSkip");
    // The layout of kLevel72 is found under the object name PopupLevel60, which the page's fields
    // use too.
    GameObject* level72 = Child(canvas, "PopupLevel60");
    page.PopupLevel60 = level72;
    page.btnClosePopupLevel60 = Part<UIButton>(level72, "Panel/btnClose");
    page.Mask = Child(canvas, "Mask");
}

PagePlay* BuildPlayScreen() {
    // The goal lists must be installed before the information panel is drawn: started first.
    GameObject* goals = GameObject::Create("TaskForLevel");
    goals->AddComponent<TaskForLevel>();
    goals->AddComponent<ListIconTask>();

    GameObject* canvas = GameObject::Create("PagePlay");
    canvas->SetActive(false);  // bound before anything wakes
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->ApplyPreset("stretch");
    BuildPlayHud(canvas);
    const RunPopups popups = BuildRunPopups(canvas);
    UI::LoadScreen(kLevel72, canvas);
    UI::LoadScreen(kMask, canvas);

    auto* page = canvas->AddComponent<PagePlay>();
    BindPlayScreen(*page, canvas);
    // These handles come straight from BuildRunPopups, so BindPlayScreen doesn't look them up;
    // they too must be set before the canvas is activated.
    page->boxPause = popups.boxPause;
    page->boxSaveMe = popups.boxSaveMe;
    page->boxBuyCoin = popups.boxBuyCoin;
    page->Minishop = popups.Minishop;
    page->formCompleteLevel = popups.formCompleteLevel;
    page->formFailedLevel = popups.formFailedLevel;
    page->formCompleteEndless = popups.formCompleteEndless;
    page->PopupSpin = popups.PopupSpin;
    canvas->SetActive(true);

    // Loaded without the canvas as parent, unlike the other layouts; the Instance test keeps a
    // rebuilt play screen from adding a second one while the first lives.
    if (TestPlay::panelWanted && !DebugController::Instance) UI::LoadScreen(kFps);
    return page;
}
