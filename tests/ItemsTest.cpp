/*
 * Checks what pickups do to the hero, the banana count and the scene, and how items are dressed,
 * spawned and read from data. Tests place an item on the hero, let a running hero reach it, or
 * call Pickup directly when the item must stay out of reach. Frames then run the effects, the
 * flight and the removal, which take time after the pickup itself. Handles are used where a test
 * must see an object disappear. The box choice and the kind field need no world and are tested on
 * plain values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HeroWorld.h"
#include "core/EnumFields.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIText.h"
#include "world/Item.h"
#include "world/UpdateBanana.h"
#include "world/WorldArt.h"
#include "world/WorldPrefabs.h"

namespace {
// None is left out, as it has nothing to dress. A new kind is not covered by the dressing test
// until it is added here.
constexpr ItemType kAllKinds[] = {
    ItemType::Skateboard, ItemType::FlyingCarpet, ItemType::Rhino,  ItemType::Bird,        ItemType::Apple,
    ItemType::Magnet,     ItemType::Revival,      ItemType::Protect, ItemType::Banana,     ItemType::BananaBunch,
    ItemType::Key,        ItemType::BOX,          ItemType::X2Banana,
};

struct ItemsTest : HeroWorld {
    void TearDown() override {
        // This is a static flag that Engine::Reset does not touch, while the double-banana flag
        // lives on the hero and goes with it.
        Modules::goldenBanana = false;
        HeroWorld::TearDown();
    }

    // An item as a piece builds it: trigger circle, tag and layer "Item", dressed.
    static Item* MakeItem(ItemType type, Vector2 at, float timeDestroy = 0.2f) {
        GameObject* g = GameObject::Create(std::string(Name(type)));
        g->tag = "Item";
        g->layer = Layers::NameToLayer("Item");
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(0.4f);
        c->SetIsTrigger(true);
        auto* item = g->AddComponent<Item>();
        // The kind must be set before dressing, since it decides the art and the sound. Values
        // that dressing fills in, such as a bunch's Offset or the effect, are overridden by tests
        // after this function returns.
        item->itemType = type;
        item->m_timeDestroy = timeDestroy;
        WorldArt::DressItem(g, *item, {0.8f, 0.8f});
        return item;
    }
    static Item* Banana(Vector2 at) { return WorldPrefabs::Spawn("banana", Vector3{at})->GetComponent<Item>(); }
    // Where a banana touches the idle hero standing at x = 0.
    static constexpr Vector2 kAtHero{0, -2.5f};

    // Other pickups, the bunch included, share the tag "Item", so the kind is checked as well.
    static std::vector<Item*> Bananas() {
        std::vector<Item*> out;
        for (GameObject* g : GameObject::FindAllWithTag("Item"))
            if (Item* i = g->GetComponent<Item>(); i && i->itemType == ItemType::Banana) out.push_back(i);
        return out;
    }
};

// ---------------------------------------------------------------- bananas

TEST_F(ItemsTest, BananaTouchedTwiceCountsOnceThenEatsFliesOffAndGoes) {
    Load();
    Item* banana = Banana(kAtHero);
    // The raw pointer cannot tell whether the object is gone; the handle turns false when it is.
    Handle<GameObject> object(banana->gameObject());
    Frames(3);
    ASSERT_TRUE(banana->wasEnable);
    // Another touch in quick succession: the hero's second collider, or a bounce back in.
    banana->OnTriggerEnter2D(hero->bodyCollider.Get());
    Frames(2);
    // Had the second touch counted, this would be 2. The pickup is marked by wasEnable, asserted
    // above, so the repeat reaches an item already taken.
    EXPECT_EQ(page->numCoin, 1);
    EXPECT_EQ(hero->sBananaCount, 1);
    EXPECT_EQ(banana->animator->currentAnimation, "eat");

    const Vector3 start = banana->transform().position();
    Seconds(0.2f);
    const Vector3 now = banana->transform().position();
    EXPECT_LT(now.x, start.x - 0.4f);  // heading for (x - 5, y + 3)
    // The path to (x - 5, y + 3) rises 3 for each 5 to the left, so the slope is 0.6 wherever
    // along it the banana is caught.
    EXPECT_NEAR((now.y - start.y) / (start.x - now.x), 3.0f / 5, 0.05f);
    // "eat" is 0.9 s at speed 1.5: done after 0.4 s, well before its m_timeDestroy of 1 s.
    Seconds(0.3f);
    EXPECT_FALSE(object);
    EXPECT_EQ(page->numCoin, 1);
}

TEST_F(ItemsTest, BananaValueWithDoubleBananasAndTheGoldenBanana) {
    struct Case { bool x2, golden; int value; };
    // The bonuses add up and do not multiply: 1 for the banana, 1 for double bananas and 1 for the
    // golden one, so both together give 3 and not 4.
    for (const Case& c : {Case{false, false, 1}, {true, false, 2}, {false, true, 2}, {true, true, 3}}) {
        SCOPED_TRACE(std::to_string(c.x2) + std::to_string(c.golden));
        Load();
        hero->usingX2Banana = c.x2;
        Modules::goldenBanana = c.golden;
        Banana(kAtHero);
        Frames(3);
        EXPECT_EQ(page->numCoin, c.value);
        Engine::Reset();
    }
}

TEST_F(ItemsTest, IdleLookFollowsDoubleBananas) {
    Load();
    Item* banana = Banana({3, -2});
    Frames(2);
    EXPECT_EQ(banana->animator->currentAnimation, "idle");
    hero->usingX2Banana = true;
    // The banana was already idling when the flag changed, so it has to notice during its updates
    // and not just when it is made.
    Frames(2);
    EXPECT_EQ(banana->animator->currentAnimation, "idlex2");
}

TEST_F(ItemsTest, MagnetPullsABananaUntilTheRunningHeroCollectsIt) {
    Load();
    StartRunning();
    // Above and ahead, out of the running hero's way.
    Item* banana = Banana({HeroX() + 3, 0.5f});
    // Set by hand in place of a magnet, so the test covers the pull alone. The banana hangs 3.5
    // units above the floor.
    banana->flowPlayer = true;
    EXPECT_TRUE(Until([&] { return page->numCoin == 1; }, 1.5f));
    EXPECT_TRUE(banana->wasEnable);
}

// ---------------------------------------------------------------- bunch

TEST_F(ItemsTest, BunchFansOutThreeBananasThatVanishAfterFiveSeconds) {
    Load();
    Item* bunch = MakeItem(ItemType::BananaBunch, {20, -1});
    // Set after MakeItem, because dressing gives the bunch an offset of its own.
    bunch->Offset = {1.5f, 0.5f};
    // Called directly with the hero idle at x = 0, far from x = 20, so none of the three bananas
    // is collected while they are measured.
    bunch->Pickup(*hero);
    Seconds(1.1f);
    std::vector<float> xs;
    for (Item* b : Bananas()) {
        xs.push_back(b->transform().position().x);
        EXPECT_NEAR(b->transform().position().y, -1.5f, 1e-4f);
    }
    // The order of a search by tag is not relied on. From x = 20 with a step of 1.5 the bananas
    // stand at 21.5, 23 and 24.5, all half a unit below the bunch.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(xs[i], 20 + 1.5f * (i + 1), 1e-3f);
    Seconds(4);
    EXPECT_EQ(Bananas().size(), 0u);
}

TEST_F(ItemsTest, BunchCollectedOnTheRunGivesNineWithDoubleAndGoldenBananas) {
    Load();
    hero->usingX2Banana = true;
    Modules::goldenBanana = true;
    MakeItem(ItemType::BananaBunch, {3, -2.5f});  // dressed: one unit apart, on the hero's path
    StartRunning();
    // Three bananas at 3 each make 9. The bunch adds nothing of its own, or the count would not
    // stop at exactly 9.
    EXPECT_TRUE(Until([&] { return page->numCoin == 9; }, 3));
}

// ---------------------------------------------------------------- box, mounts, double bananas

TEST(ItemBoxChoice, CumulativeChances) {
    // The chances are laid end to end in the order bird, rhino, carpet, skateboard, apple, and r
    // falls into one of the bands. With 20 each, 19.99 is still the bird and 20 is already the
    // rhino, as an upper edge belongs to the next band. The apple's edge is its own: with 10 each,
    // 50 gives the apple and 50.01 nothing. That is also why all zeros with r = 0 still give the
    // apple.
    struct Case { float bird, rhino, carpet, skate, apple, r; ItemType gives; };
    const Case cases[] = {
        {20, 20, 20, 20, 20, 99.9f, ItemType::Apple},
        {10, 10, 10, 10, 10, 99.9f, ItemType::None},
        {20, 20, 20, 20, 20, 0, ItemType::Bird},
        {20, 20, 20, 20, 20, 19.99f, ItemType::Bird},
        {20, 20, 20, 20, 20, 20, ItemType::Rhino},
        {20, 20, 20, 20, 20, 40, ItemType::FlyingCarpet},
        {20, 20, 20, 20, 20, 60, ItemType::Skateboard},
        {20, 20, 20, 20, 20, 80, ItemType::Apple},
        {20, 20, 20, 20, 20, 100, ItemType::Apple},  // the last sum is inclusive
        {10, 10, 10, 10, 10, 50, ItemType::Apple},
        {10, 10, 10, 10, 10, 50.01f, ItemType::None},
        {0, 30, 0, 0, 0, 0, ItemType::Rhino},        // no chance, never chosen
        {0, 0, 0, 0, 0, 0, ItemType::Apple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r));
        // A plain Item with no object or scene is enough, because the choice depends on its five
        // chances and r.
        Item box;
        box.abilityBird = c.bird, box.abilityRhino = c.rhino, box.abilityCarpet = c.carpet;
        box.abilitySkateboard = c.skate, box.abilityApple = c.apple;
        EXPECT_EQ(box.BoxChoice(c.r), c.gives);
    }
}

TEST_F(ItemsTest, SkateboardPickedUpOnTheRhinoEndsItWithoutAHop) {
    Load();
    hero->usingRhino = true;
    // The mount is switched on by hand, both flag and object, so that the pickup has both to undo.
    hero->Rhino->SetActive(true);
    Item* board = MakeItem(ItemType::Skateboard, kAtHero);
    Frames(3);
    EXPECT_TRUE(board->wasEnable);
    EXPECT_FALSE(hero->usingRhino);
    EXPECT_FALSE(hero->Rhino->activeSelf());
    EXPECT_TRUE(hero->usingSkateboard);
    EXPECT_NEAR(Vy(), 0, 0.5f);  // ended as overridden: no forced jump
}

TEST_F(ItemsTest, KeyIsKeptAndEveryPickupIsRemovedAfterItsTime) {
    Load();
    Item* key = MakeItem(ItemType::Key, kAtHero, 0.5f);
    Handle<GameObject> object(key->gameObject());
    Frames(3);
    EXPECT_TRUE(hero->haveKey);
    // The key is granted at once, but its object lives on until the half second is over.
    EXPECT_TRUE(object);
    Seconds(0.5f);
    EXPECT_FALSE(object);
}

TEST_F(ItemsTest, DoubleBananasGrowThenShrinkWithoutColliderComplaints) {
    Load();
    // Opened after Load, so it collects messages from the pickup and its scaling and not from
    // building the world.
    LogCapture log;
    // The two seconds keep the object alive past the last look at its scale, about 1.6 s after the
    // pickup.
    Item* x2 = MakeItem(ItemType::X2Banana, {10, -2}, 2);
    x2->Pickup(*hero);
    Seconds(0.6f);
    EXPECT_NEAR(x2->transform().localScale().x, 2, 1e-3f);
    Seconds(1);
    EXPECT_NEAR(x2->transform().localScale().x, 0, 1e-3f);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// ---------------------------------------------------------------- effects and spawning

TEST_F(ItemsTest, PickupEffectStaysOrGoesByItsLifetime) {
    for (float lifetime : {0.5f, 0.0f}) {
        SCOPED_TRACE(lifetime);
        Load();
        Item* magnet = MakeItem(ItemType::Magnet, {10, -2});
        magnet->fxShattered = "Skeletons/splash.json";  // what the piece says wins
        magnet->timeDestroy = lifetime;
        magnet->Pickup(*hero);
        Frames(1);
        // The effect's object is named after its file without folder or extension, which is how it
        // is found here.
        Handle<GameObject> fx(GameObject::Find("splash"));
        ASSERT_TRUE(fx);
        EXPECT_NEAR(fx->transform().position().x, 10, 1e-4f);
        Seconds(1);
        // A lifetime of 0 means the effect is kept, not removed at once; with 0.5 it is gone after
        // this second.
        EXPECT_EQ(static_cast<bool>(fx), lifetime <= 0);
        Engine::Reset();
    }
}

TEST_F(ItemsTest, SpawnKnowsEffectsPicturesAndTheBanana) {
    Load();
    GameObject* puff = WorldPrefabs::Spawn("Skeletons/explosion_puff.json", {1, 2, 0});
    ASSERT_NE(puff, nullptr);
    auto* s = puff->GetComponent<SkeletonAnimation>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->skeleton().CurrentAnimation(), "animation");
    // Effects play once. Ending the animation does not remove the object, so whoever spawns one
    // must arrange for its removal.
    EXPECT_FALSE(s->skeleton().Loop());
    Seconds(1);
    EXPECT_FALSE(puff->IsDestroyPending());  // played out, still there

    GameObject* picture = WorldPrefabs::Spawn("Sprites/Items/key.svg", {});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<SpriteRenderer>()->sprite, "Sprites/Items/key.svg");

    GameObject* banana = WorldPrefabs::Spawn("banana", {});
    ASSERT_NE(banana, nullptr);
    EXPECT_EQ(banana->tag, "Item");
    EXPECT_EQ(banana->layer, Layers::NameToLayer("Item"));
    EXPECT_TRUE(banana->GetComponent<Collider2D>()->isTrigger());
    EXPECT_EQ(banana->GetComponent<Item>()->itemType, ItemType::Banana);
    // Made in a running scene, its skeleton still has its data.
    auto* art = banana->GetComponentInChildren<SkeletonAnimation>(true);
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->skeleton().HasAnimation("eat"));

    for (const char* bad : {"bananas", "Skeletons/nothing.json", "Sprites/Items/none.svg", ""}) {
        SCOPED_TRACE(bad);
        // A new capture for each name, so that one failed spawn is shown to log exactly one error
        // and return null.
        LogCapture log;
        EXPECT_EQ(WorldPrefabs::Spawn(bad, {}), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST_F(ItemsTest, EveryKindIsDressedWithArtAndASoundThatExist) {
    Load();
    for (ItemType type : kAllKinds) {
        SCOPED_TRACE(Name(type));
        // Placed at x = 50, out of the idle hero's reach, so the items can pile up in one scene
        // without being collected.
        Item* item = MakeItem(type, {50, 0});
        GameObject* g = item->gameObject();
        ASSERT_FALSE(item->soundCash.empty());
        EXPECT_NE(AudioClip::Load(item->soundCash), nullptr);
        // An effect is optional, but one that is named must exist. The sound is required of all
        // kinds.
        if (!item->fxShattered.empty()) {
            EXPECT_TRUE(Resources::Exists(item->fxShattered));
        }
        // A kind is shown either by a skeleton, which must have an "idle" animation, or by a
        // sprite whose picture exists.
        if (item->animator) {
            EXPECT_FALSE(item->animator->isPlayer);
            EXPECT_TRUE(item->animator->skeletonAnimation->skeleton().HasAnimation("idle"));
        } else {
            auto* r = g->GetComponentInChildren<SpriteRenderer>(true);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(Resources::Exists(r->sprite));
        }
    }
    // The piece's own sound is kept.
    GameObject* g = GameObject::Create("Own");
    auto* own = g->AddComponent<Item>();
    own->itemType = ItemType::Banana;
    // Set before dressing, which fills in a sound only where none was given.
    own->soundCash = "Sounds/key";
    EXPECT_TRUE(WorldArt::DressItem(g, *own, {}));
    EXPECT_EQ(own->soundCash, "Sounds/key");
}

// ---------------------------------------------------------------- stored total label

TEST_F(ItemsTest, BananaLabelResetsANegativeTotalAndGroupsThousands) {
    Load();
    Modules::totalCoin = -40;
    // The negative total is written to storage too, so the label's correction has to reach both
    // the running value and the saved one.
    SaveLoad::SaveTotalCoin();
    GameObject* g = GameObject::Create("Total");
    auto* label = g->AddComponent<UIText>();
    g->AddComponent<UpdateBanana>();
    Frames(2);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 0);
    EXPECT_EQ(label->text, "0");
    // Only the number changes; nothing tells the label, which must pick it up in its own updates.
    Modules::totalCoin = 1234567;
    Frames(2);
    EXPECT_EQ(label->text, "1,234,567");
}
}  // namespace

// A kind is its name or its number; anything else (found by fuzzing: a name that is not
// valid UTF-8, a number that would wrap round into range) keeps the default with one line.
TEST(KindField, ANameOrANumberInRangeAnythingElseKeepsTheDefault) {
    const std::pair<nlohmann::json, ItemType> cases[] = {
        {"Key", ItemType::Key},
        {10, ItemType::Key},
        {4294967306LL, ItemType::None},
        {-1, ItemType::None},
        {"Key\xff\xfe", ItemType::None},
        {nlohmann::json::array({10}), ItemType::None},
    };
    for (const auto& [value, want] : cases) {
        // None is both the default and the mark of a rejected value in the table, so the log check
        // below expects one error exactly for those rows.
        ItemType got = ItemType::None;
        LogCapture log;
        Fields::ReadKind(nlohmann::json{{"itemType", value}}, "itemType", got);
        // The replacing handler is needed because dump otherwise throws on the row whose text is
        // not valid UTF-8.
        EXPECT_EQ(got, want) << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(log.Errors().size(), want == ItemType::None ? 1u : 0u);
    }
}
