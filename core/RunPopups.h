#pragma once
// The popups of a run, built hidden under the play scene's UI canvas from their
// layouts (assets/UI/box_*.json, form_*.json, popup_spin.json), later ones drawn over
// earlier ones: the result screens, the pause box, the revive box, the wheel and, on
// top, the banana-shortage box that the revive box opens. The play screen keeps the
// handles and shows each popup, then calls its CallStart.
#include "platform/engine/Object.h"

struct RunPopups {
    Handle<GameObject> formCompleteLevel, formFailedLevel, formCompleteEndless;
    Handle<GameObject> boxPause, boxSaveMe, PopupSpin, boxBuyCoin, Minishop;
};

// A layout that cannot be read leaves its handle null, with the error lines of the loader.
RunPopups BuildRunPopups(GameObject* canvas);
