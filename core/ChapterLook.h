#pragma once
// Each chapter's look: its three backdrop layers, its ground and platform tiles, its
// loading picture and its music. A campaign level wears its chapter's look; the endless run changes look
// with each new recipe it reaches, so a long run walks through all of them.
#include <array>
#include <string>

class GameObject;

struct ChapterLook {
    const char* name;
    std::array<const char*, 3> backdrop;  // far, middle, near
    const char* grass;
    const char* dirt;
    const char* platform;
    const char* wall;
    const char* loading;
    const char* music;  // the in-game loop
};

namespace ChapterLooks {
constexpr int kChapters = 6;
constexpr int kLevelsPerChapter = 12;

const std::array<ChapterLook, kChapters>& All();
// Chapter 1 to 6 of a campaign level 1 to 72 (clamped).
int ChapterOfLevel(int level);
const ChapterLook& OfLevel(int level);
// The look of the endless run's n-th recipe (0 = its first): the chapters in order, two
// recipes each for the first two, then round and round.
const ChapterLook& OfEndlessRecipe(int n);
// The look the current run starts in (Modules' level and mode).
const ChapterLook& OfRun();

// Points every ground tile under `root` (the jungle's pictures, as the piece loader draws
// them) at `look`'s own.
void Dress(GameObject* root, const ChapterLook& look);
// Points the play scene's backdrop layers ("Background/Far", "Middle", "Near" under the
// camera) at `look`'s pictures.
void DressBackdrop(GameObject* camera, const ChapterLook& look);
// Points the backdrop pictures a menu screen's camera carries (any look's far or near layer)
// at `look`'s.
void DressScreenBackdrop(GameObject* camera, const ChapterLook& look);
}  // namespace ChapterLooks
