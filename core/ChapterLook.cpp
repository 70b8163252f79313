/*
 * Holds one table of picture and music paths per chapter and repaints sprites from it. A level
 * number or an endless recipe number is turned into a table index, and the look found there is
 * handed to the Dress functions. These swap paths slot by slot, so grass stays grass and far stays
 * far whichever look was worn before.
 */
#include "core/ChapterLook.h"

#include <algorithm>

#include "core/Modules.h"
#include "platform/engine/Object.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Joins string literals at compile time, so n must itself be a literal: LOOK("dusk") "far.svg"
// gives "Sprites/Looks/dusk/far.svg".
#define LOOK(n) "Sprites/Looks/" n "/"
// The order is the chapter order, entry 0 being chapter 1. The jungle takes its tiles and
// backdrops from the shared folders and only its loading picture from the looks folder.
constexpr std::array<ChapterLook, ChapterLooks::kChapters> kLooks{{
    {"jungle",
     {"Sprites/Background/far.svg", "Sprites/Background/middle.svg", "Sprites/Background/near.svg"},
     "Sprites/Ground/grass_top.svg", "Sprites/Ground/dirt.svg", "Sprites/Ground/platform_wood.svg",
     "Sprites/Ground/stone_wall.svg", LOOK("jungle") "loading.svg", "Sounds/music_chapter_1"},
#define CHAPTER(n, k)                                                                                         \
    {n, {LOOK(n) "far.svg", LOOK(n) "middle.svg", LOOK(n) "near.svg"}, LOOK(n) "grass_top.svg", LOOK(n) "dirt.svg", \
     LOOK(n) "platform_wood.svg", LOOK(n) "stone_wall.svg", LOOK(n) "loading.svg", "Sounds/music_chapter_" #k}
    CHAPTER("dusk", 2),
    CHAPTER("delta", 3),
    CHAPTER("caves", 4),
    CHAPTER("temple", 5),
    CHAPTER("volcano", 6),
#undef CHAPTER
}};
#undef LOOK

// The endless run's first recipes follow the chapters: the jungle's two, the dusk's two, then
// one each; after that the looks come round again.
constexpr int kEndlessFirst[] = {0, 0, 1, 1, 2, 3, 4, 5};
}  // namespace

namespace ChapterLooks {
const std::array<ChapterLook, kChapters>& All() { return kLooks; }

// Levels 1 to 12 give chapter 1 and level 13 gives (13 - 1) / 12 + 1 = 2. Level 0 is held at
// chapter 1 and level 73 at chapter 6.
int ChapterOfLevel(int level) { return std::clamp((level - 1) / kLevelsPerChapter, 0, kChapters - 1) + 1; }

const ChapterLook& OfLevel(int level) { return kLooks[static_cast<size_t>(ChapterOfLevel(level) - 1)]; }

const ChapterLook& OfEndlessRecipe(int n) {
    constexpr int first = static_cast<int>(std::size(kEndlessFirst));
    if (n < 0) n = 0;
    // Recipe 7 is the last in the list and gives index 5; recipe 8 starts the round again at index
    // 0, and 14 does so once more.
    const int i = n < first ? kEndlessFirst[n] : (n - first) % kChapters;
    return kLooks[static_cast<size_t>(i)];
}

const ChapterLook& OfRun() { return Modules::runEndless ? OfEndlessRecipe(0) : OfLevel(Modules::levelRun); }

void Dress(GameObject* root, const ChapterLook& look) {
    if (!root) return;
    // Whatever look a tile wears now (a copy of a dressed template, say), it takes this one's.
    const auto tiles = [](const ChapterLook& l) { return std::array<const char*, 4>{l.grass, l.dirt, l.platform, l.wall}; };
    const auto wanted = tiles(look);
    for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true))
        for (const ChapterLook& other : kLooks) {
            const auto worn = tiles(other);
            // Matches only within the same slot, and a sprite that belongs to no look is left
            // alone. Going on after a match does no harm, since the new picture can only be
            // matched to itself.
            for (size_t k = 0; k < worn.size(); ++k)
                if (r->sprite == worn[k]) r->sprite = wanted[k];
        }
}

void DressBackdrop(GameObject* camera, const ChapterLook& look) {
    GameObject* root = camera ? camera->FindChild("Background") : nullptr;
    if (!root) return;
    // Must keep the order of ChapterLook's backdrop array, as both are read with the same index.
    const char* names[] = {"Far", "Middle", "Near"};
    for (size_t i = 0; i < 3; ++i)
        if (GameObject* layer = root->FindChild(names[i]))
            if (auto* r = layer->GetComponent<SpriteRenderer>()) r->sprite = look.backdrop[i];
}

// Finds layers by the picture they wear, not by object name as DressBackdrop does. Only slots 0
// and 2 are compared, so a middle layer keeps its picture.
void DressScreenBackdrop(GameObject* camera, const ChapterLook& look) {
    if (!camera) return;
    for (SpriteRenderer* r : camera->GetComponentsInChildren<SpriteRenderer>(true))
        for (const ChapterLook& other : kLooks)
            for (size_t k : {size_t{0}, size_t{2}})
                if (r->sprite == other.backdrop[k]) r->sprite = look.backdrop[k];
}
}  // namespace ChapterLooks
