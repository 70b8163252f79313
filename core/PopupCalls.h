#pragma once
// The play screen's calls into the popups of a run (built by BuildRunPopups): the start of
// each one right after the screen shows it, and the back key's answers. A popup object
// without its component is skipped.
class GameObject;

namespace PopupCalls {
void StartPause(GameObject* box);
void StartSaveMe(GameObject* box);
void StartCompleteLevel(GameObject* form);
void StartFailedLevel(GameObject* form);
void StartCompleteEndless(GameObject* form);

// Resume, give up, to the chapter list, home.
void Resume(GameObject* boxPause);
void GiveUp(GameObject* boxSaveMe);
void ChapterFromComplete(GameObject* formCompleteLevel);
void ChapterFromFailed(GameObject* formFailedLevel);
void HomeFromEndless(GameObject* formCompleteEndless);
}  // namespace PopupCalls
