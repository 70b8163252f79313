/*
 * Checks which look a level or an endless recipe gets, that the files each look names can be
 * loaded, and that dressing a piece changes its ground pictures. The looks come from one ordered
 * table, so the tests name them by text or by index, and reordering that table changes what they
 * expect.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ChapterLook.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"

TEST(ChapterLooks, EachChapterOfTwelveLevelsHasItsOwnLook) {
    struct Case { int level; const char* look; };
    // Looks change after every twelfth level, so the cases sit on both sides of an edge: 12 is
    // still the first look, 13 the second. Levels outside 1 to 72 take the nearest end: 0 the
    // first look, 99 the last.
    const Case cases[] = {{1, "jungle"},  {12, "jungle"}, {13, "dusk"},    {24, "dusk"},    {25, "delta"},
                          {37, "caves"},  {48, "caves"},  {49, "temple"},  {61, "volcano"}, {72, "volcano"},
                          {0, "jungle"},  {99, "volcano"}};
    for (const Case& c : cases) EXPECT_STREQ(ChapterLooks::OfLevel(c.level).name, c.look) << "level " << c.level;

    // Six different looks, every picture and loop of them there to load.
    std::set<std::string> names, grass, far, music;
    // Sets drop duplicates, so two looks sharing a name, grass, first backdrop or music leave
    // fewer than six entries. The other pictures only have to exist and may be shared.
    for (const ChapterLook& look : ChapterLooks::All()) {
        names.insert(look.name);
        grass.insert(look.grass);
        far.insert(look.backdrop[0]);
        music.insert(look.music);
        EXPECT_TRUE(Resources::Exists(std::string(look.music) + ".wav")) << look.name << ": " << look.music;
        for (const char* file : {look.backdrop[0], look.backdrop[1], look.backdrop[2], look.grass, look.dirt,
                                 look.platform, look.wall, look.loading})
            EXPECT_TRUE(Resources::Exists(file)) << look.name << ": " << file;
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(grass.size(), 6u);
    EXPECT_EQ(far.size(), 6u);
    EXPECT_EQ(music.size(), 6u);
}

TEST(ChapterLooks, TheEndlessRunFollowsTheChaptersThenGoesRound) {
    // The first two looks come twice at the start. From recipe 8 on, the six take turns: recipe 14
    // is (14 - 8) % 6 = 0, jungle again.
    const char* expected[] = {"jungle", "jungle", "dusk",   "dusk", "delta",  "caves", "temple",
                              "volcano", "jungle", "dusk",  "delta", "caves", "temple", "volcano", "jungle"};
    for (int n = 0; n < static_cast<int>(std::size(expected)); ++n)
        EXPECT_STREQ(ChapterLooks::OfEndlessRecipe(n).name, expected[n]) << "recipe " << n;
}

// A piece copied from a template in one look and dressed in another: every ground tile takes the
// new look's, whatever look it wore; other pictures stay.
TEST(ChapterLooks, DressingSwapsOnlyTheGroundTiles) {
    // There is no fixture here, so the test makes its own empty scene and resets the engine at
    // both ends.
    Engine::Reset();
    SceneManager::Register("LookTest", [](Scene&) {});
    SceneManager::LoadSceneNow("LookTest");
    const auto& looks = ChapterLooks::All();
    GameObject* piece = GameObject::Create("Piece");
    // Hangs a picture under the piece and returns its renderer, so that the sprite can be read
    // again after dressing.
    auto tile = [&](const char* name, const std::string& sprite) {
        GameObject* g = GameObject::Create(name, piece);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        return r;
    };
    SpriteRenderer* grass = tile("Grass", looks[0].grass);
    SpriteRenderer* dirt = tile("Dirt", looks[2].dirt);  // already dressed once
    SpriteRenderer* plank = tile("Plank", looks[0].platform);
    SpriteRenderer* river = tile("River", "Sprites/Obstacles/river.svg");
    plank->gameObject()->SetActive(false);  // inactive parts are dressed too

    ChapterLooks::Dress(piece, looks[3]);
    EXPECT_EQ(grass->sprite, looks[3].grass);
    EXPECT_EQ(dirt->sprite, looks[3].dirt);
    EXPECT_EQ(plank->sprite, looks[3].platform);
    EXPECT_EQ(river->sprite, "Sprites/Obstacles/river.svg");
    Engine::Reset();
}
