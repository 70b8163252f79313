/*
 * Forwards the play screen's calls to the components on the popup objects, so a caller needs only
 * GameObject pointers and not the popup headers. Every function goes through On to find its
 * component, then calls one method on it. When there is no object or no component, the call does
 * nothing.
 */
#include "core/PopupCalls.h"

#include "core/BoxPause.h"
#include "core/BoxSaveMe.h"
#include "core/FormCompleteEndless.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "platform/engine/Object.h"

namespace {
// The null test comes before the lookup because a popup whose layout could not be read is a null
// handle.
template <class T>
T* On(GameObject* g) {
    return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

namespace PopupCalls {
void StartPause(GameObject* box) {
    if (auto* c = On<BoxPause>(box)) c->CallStart();
}
void StartSaveMe(GameObject* box) {
    if (auto* c = On<BoxSaveMe>(box)) c->CallStart();
}
void StartCompleteLevel(GameObject* form) {
    if (auto* c = On<FormLevelComplete>(form)) c->CallStart();
}
void StartFailedLevel(GameObject* form) {
    if (auto* c = On<FormLevelFailed>(form)) c->CallStart();
}
void StartCompleteEndless(GameObject* form) {
    if (auto* c = On<FormEndlessComplete>(form)) c->CallStart();
}

void Resume(GameObject* boxPause) {
    if (auto* c = On<BoxPause>(boxPause)) c->ButResumeClick();
}
// Giving up has no method of its own on the box; it is the close action.
void GiveUp(GameObject* boxSaveMe) {
    if (auto* c = On<BoxSaveMe>(boxSaveMe)) c->ButCloseClick();
}
void ChapterFromComplete(GameObject* form) {
    if (auto* c = On<FormLevelComplete>(form)) c->ButChapterClick();
}
void ChapterFromFailed(GameObject* form) {
    if (auto* c = On<FormLevelFailed>(form)) c->ButChapterClick();
}
void HomeFromEndless(GameObject* form) {
    if (auto* c = On<FormEndlessComplete>(form)) c->ButHomeClick();
}
}  // namespace PopupCalls
