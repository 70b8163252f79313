#pragma once
// The play screen's one way into the popups of a run: the pause and revive boxes, the three
// result screens, the lucky wheel, the banana-shortage box and the in-play item shop. They
// are built hidden into the play canvas, and the screen starts and answers them through
// these calls only, so it does not depend on how each popup is made.
#include "core/Enums.h"

class GameObject;

struct PopupObjects {
    GameObject* boxPause = nullptr;
    GameObject* boxSaveMe = nullptr;
    GameObject* boxBuyCoin = nullptr;
    GameObject* formCompleteLevel = nullptr;
    GameObject* formFailedLevel = nullptr;
    GameObject* formCompleteEndless = nullptr;
    GameObject* PopupSpin = nullptr;
    GameObject* Minishop = nullptr;
};

namespace PopupCalls {
// Builds them under `canvas`, hidden.
PopupObjects Build(GameObject* canvas);

// Right after the screen shows one (CallStart of each).
void StartPause(GameObject* box);
void StartSaveMe(GameObject* box);
void StartCompleteLevel(GameObject* form);
void StartFailedLevel(GameObject* form);
void StartCompleteEndless(GameObject* form);
void StartMiniShop(GameObject* shop, TypeItemBuy type);

// The back key's answers: resume, give up, to the chapter list, home.
void Resume(GameObject* boxPause);
void GiveUp(GameObject* boxSaveMe);
void ChapterFromComplete(GameObject* formCompleteLevel);
void ChapterFromFailed(GameObject* formFailedLevel);
void HomeFromEndless(GameObject* formCompleteEndless);
}  // namespace PopupCalls
