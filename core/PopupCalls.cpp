// Stand-ins until the run's popups exist: empty hidden objects under the canvas. Only the
// pause box's resume does anything (it hides the box and lets the game go on), so the back
// key and the app's background rule still leave the game playable.
#include "core/PopupCalls.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace {
GameObject* StandIn(const char* name, GameObject* canvas) {
    GameObject* g = GameObject::Create(name, canvas);
    g->SetActive(false);
    return g;
}
}  // namespace

namespace PopupCalls {
PopupObjects Build(GameObject* canvas) {
    PopupObjects o;
    o.boxPause = StandIn("boxPause", canvas);
    o.boxSaveMe = StandIn("boxSaveMe", canvas);
    o.boxBuyCoin = StandIn("boxBuyCoin", canvas);
    o.formCompleteLevel = StandIn("formCompleteLevel", canvas);
    o.formFailedLevel = StandIn("formFailedLevel", canvas);
    o.formCompleteEndless = StandIn("formCompleteEndless", canvas);
    o.PopupSpin = StandIn("PopupSpin", canvas);
    o.Minishop = StandIn("Minishop", canvas);
    return o;
}

void StartPause(GameObject*) {}
void StartSaveMe(GameObject*) {}
void StartCompleteLevel(GameObject*) {}
void StartFailedLevel(GameObject*) {}
void StartCompleteEndless(GameObject*) {}
void StartMiniShop(GameObject*, TypeItemBuy) {}

void Resume(GameObject* boxPause) {
    Time::timeScale = 1;
    if (boxPause) boxPause->SetActive(false);
}
void GiveUp(GameObject*) {}
void ChapterFromComplete(GameObject*) {}
void ChapterFromFailed(GameObject*) {}
void HomeFromEndless(GameObject*) {}
}  // namespace PopupCalls
