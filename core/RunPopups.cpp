/*
 * Loads the run's popup layouts under one canvas, hides each as it arrives and returns their
 * handles. The order of the loads is the drawing order, so moving a line changes which popup
 * covers which.
 */
#include "core/RunPopups.h"

#include "core/BoxSaveMe.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"

namespace {
GameObject* Load(const char* layout, GameObject* canvas) {
    GameObject* popup = UI::LoadScreen(layout, canvas);
    if (popup) popup->SetActive(false);  // a layout that forgot "active": false still starts hidden
    return popup;
}
}  // namespace

RunPopups BuildRunPopups(GameObject* canvas) {
    // A null canvas is logged but does not stop the build.
    if (!canvas) Log::Error("BuildRunPopups: no canvas; the popups go to the scene's root");
    RunPopups p;
    p.formCompleteLevel = Load("UI/form_complete.json", canvas);
    p.formFailedLevel = Load("UI/form_failed.json", canvas);
    p.formCompleteEndless = Load("UI/form_endless.json", canvas);
    p.boxPause = Load("UI/box_pause.json", canvas);
    p.boxSaveMe = Load("UI/box_saveme.json", canvas);
    p.PopupSpin = Load("UI/popup_spin.json", canvas);
    p.Minishop = Load("UI/popup_minishop.json", canvas);
    p.boxBuyCoin = Load("UI/box_buycoin.json", canvas);
    // Needs both boxes loaded first; if the coin box failed, the revive box simply receives null.
    if (p.boxSaveMe)
        if (auto* saveMe = p.boxSaveMe->GetComponent<BoxSaveMe>()) saveMe->boxBuyCoin = p.boxBuyCoin.Get();
    return p;
}
