/*
 * Builds pieces from Tiled map text written in the tests and checks what PieceLoader makes of it:
 * colliders, tags, layers, art, component fields, the length, and the errors for bad input. Ground
 * and Objects wrap objects in layers, Map wraps the layers in a map, Build parses that text and
 * hands it to PieceLoader, and Child finds parts of the built piece by path. The fixture resets
 * the engine and loads an empty scene before a test. Positions in the text are pixels with y down;
 * expected values are world units with y up, 100 pixels to a unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "player/EffectorPassThrough.h"
#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Obstacle.h"
#include "world/PieceLoader.h"

namespace {
// A 20-unit map, 10 high, around the given layers.
std::string Map(const std::string& layers, const std::string& mapProperties = "") {
    // The map properties go in front of the layers, where Tiled writes them. With 20 by 10 tiles
    // of 100 pixels the map is 2000 by 1000 pixels, and pixel (x, y) becomes world (x / 100 - 10,
    // 5 - y / 100), so pixel (500, 800) is (-5, -3).
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="20" height="10" tilewidth="100"
     tileheight="100" infinite="0" nextlayerid="3" nextobjectid="20">)" +
           mapProperties + layers + "</map>";
}

// A convex outline of n points (a circle of radius 100 pixels).
std::string ManyPoints(int n) {
    // The points attribute wants x,y pairs with a space between them and none in front. A convex
    // outline cannot cross itself and encloses an area, so with 300 points, some 2 pixels apart,
    // their number is the only thing left to reject.
    std::string points;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        points += (i ? " " : "") + std::to_string(100 * std::cos(a)) + "," + std::to_string(100 * std::sin(a));
    }
    return points;
}

// A floor across the whole map: 20 units wide, its top at pixel 800, which is y -3, and 2 units
// deep to the map's bottom at -5. It has no name, so its game object is called after its type and
// is found as Ground/Ground.
const std::string kFloor = R"(<object id="1" type="Ground" x="0" y="800" width="2000" height="200"/>)";

// The layer's name is the first part of the paths given to Child, as in Ground/Ledge. A map
// without this layer is rejected.
std::string Ground(const std::string& objects) {
    return R"(<objectgroup id="1" name="Ground">)" + objects + "</objectgroup>";
}
// The layer for items, obstacles and enemies. A piece can do without it, as the tests with only
// ground show.
std::string Objects(const std::string& objects) {
    return R"(<objectgroup id="2" name="Objects">)" + objects + "</objectgroup>";
}

// Both ends of a test reset the engine and the physics settings, so that neither objects nor
// changed settings pass from one test to the next.
struct PieceLoaderTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Physics2D::ResetSettings();
        // The scene has to be registered under its name before LoadSceneNow can load it. Its setup
        // does nothing, so it adds no objects that a search by name could find.
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override {
        Engine::Reset();
        Physics2D::ResetSettings();
    }

    // Parses the text as if it came from Pieces/Test.tmx, which gives the root its name and the
    // error messages their start. Text that is not a readable map already fails the test at
    // EXPECT_TRUE, so the null returned for it cannot pass for a rejection by PieceLoader, whose
    // reason goes to error. Tests that go on with the piece must stop on null.
    GameObject* Build(const std::string& text, std::string* error = nullptr) {
        std::string parseError;
        auto map = TiledMap::Parse(text, "Pieces/Test.tmx", &parseError);
        EXPECT_TRUE(map) << parseError;
        return map ? PieceLoader::Build(*map, nullptr, "", error) : nullptr;
    }

    // Reports a missing path but still returns null, because the ASSERT macros work only in
    // functions that return void. A caller that wants to stop there has to assert the result
    // itself.
    static GameObject* Child(GameObject* piece, const std::string& path) {
        GameObject* g = piece->FindChild(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    // The world rectangle a sprite covers (upright sprites only).
    static Rect Covered(GameObject* g) {
        // The position is where the pivot lies, and the pivot is a fraction of the size, so the
        // lower left corner is the position less pivot times size: a sprite 20 wide at x 0 with a
        // pivot of 0.5 begins at -10.
        auto* r = g->GetComponent<SpriteRenderer>();
        const Vector2 size = r->worldSize(), at = g->transform().position().xy();
        return {at.x - r->pivot.x * size.x, at.y - r->pivot.y * size.y, size.x, size.y};
    }
};

// A failure is reported at these shared lines whichever sprite was measured, so the last argument
// says which one it was.
void ExpectRect(Rect r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-4f) << what;
    EXPECT_NEAR(r.y, y, 1e-4f) << what;
    EXPECT_NEAR(r.width, w, 1e-4f) << what;
    EXPECT_NEAR(r.height, h, 1e-4f) << what;
}
}  // namespace

TEST_F(PieceLoaderTest, GroundShapesBecomeStaticCollidersWithArtOverThem) {
    // The points of Ramp and Slope are relative to the object's own x and y, with y down, so -150
    // lifts the ramp's right end: its foot at pixel (200, 800) is (-8, -3) and its highest corner
    // is (-5, -1.5).
    const std::string text = Map(Ground(kFloor + R"(
        <object id="2" name="Ledge" type="OneWay" x="500" y="500" width="400" height="30"/>
        <object id="3" name="Pond" type="Water" x="1000" y="830" width="300" height="170"/>
        <object id="4" name="Side" type="Wall" x="1800" y="0" width="100" height="800">
         <properties><property name="layer" value="Ground"/></properties>
        </object>
        <object id="5" name="Ramp" type="Ground" x="200" y="800">
         <polygon points="0,0 300,-150 300,0"/>
        </object>
        <object id="6" name="Slope" type="Ground" x="1400" y="700">
         <polyline points="0,0 200,-100 400,-100"/>
        </object>
        <object id="7" name="Finish" type="Trigger" x="1500" y="0" width="100" height="800">
         <properties><property name="tag" value="EndGame"/></properties>
        </object>)"));
    GameObject* piece = Build(text);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name, "Test");
    Engine::Frame(0.02f);

    // What one ground object should turn into. The bounds are in world units with x and y at the
    // lower left corner.
    struct Case {
        const char* path;
        const char* tag;
        const char* layer;
        bool trigger;
        Rect bounds;
    };
    // The map is centred on x 0 with its bottom at y -5.
    const Case cases[] = {
        {"Ground/Ground", "Ground", "Ground-Force", false, {-10, -5, 20, 2}},
        {"Ground/Ledge", "Ground", "Ground", false, {-5, -0.3f, 4, 0.3f}},
        {"Ground/Pond", "Water", "Water", false, {0, -5, 3, 1.7f}},
        {"Ground/Side", "Ground", "Ground", false, {8, -3, 1, 8}},
        {"Ground/Ramp", "Ground", "Ground-Force", false, {-8, -3, 3, 1.5f}},
        {"Ground/Slope", "Ground", "Ground-Force", false, {4, -2, 4, 1}},
        {"Ground/Finish", "EndGame", "Default", true, {5, -3, 1, 8}},
    };
    // Pond, worked through: x 1000 is 0, y 830 is a top of -3.3, and a height of 170 pixels is 1.7
    // units, which puts the bottom at -5. Side starts at pixel row 0, so it reaches from y 5 down
    // 8 units to the floor's top at -3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* g = Child(piece, c.path);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->tag, c.tag);
        EXPECT_EQ(g->layer, Layers::NameToLayer(c.layer));
        auto* collider = g->GetComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->isTrigger(), c.trigger);
        EXPECT_EQ(collider->attachedRigidbody(), nullptr) << "a static body of its own";
        const Rect b = collider->bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 0.02f);
        EXPECT_NEAR(b.y, c.bounds.y, 0.02f);
        // The size may be off by twice as much as the corner, since an error of 0.02 at each of
        // two opposite edges adds up in it.
        EXPECT_NEAR(b.width, c.bounds.width, 0.04f);
        EXPECT_NEAR(b.height, c.bounds.height, 0.04f);
    }
    // The shape drawn in the map picks the collider: a closed polygon gives a polygon collider, an
    // open polyline an edge collider. A OneWay object gets two more components, the effector and
    // the pass-through.
    EXPECT_NE(Child(piece, "Ground/Ramp")->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_NE(Child(piece, "Ground/Slope")->GetComponent<EdgeCollider2D>(), nullptr);
    EXPECT_NE(Child(piece, "Ground/Ledge")->GetComponent<PlatformEffector2D>(), nullptr);
    EXPECT_NE(Child(piece, "Ground/Ledge")->GetComponent<EffectorPassThrough>(), nullptr);

    // Grass from the floor's top down a unit, dirt below to its bottom; the plank on the
    // platform's top; the waterline on the water's top; stone over the whole wall.
    ExpectRect(Covered(Child(piece, "Ground/Ground/Top")), -10, -4, 20, 1, "grass");
    ExpectRect(Covered(Child(piece, "Ground/Ground/Fill")), -10, -5, 20, 1, "dirt");
    // The plank is 0.34 high on a ledge of 0.3: it starts at the ledge's bottom and stands 0.04
    // above its top at y 0.
    ExpectRect(Covered(Child(piece, "Ground/Ledge/Top")), -5, -0.3f, 4, 0.34f, "plank");
    // The water's collider ends at -3.3, but this sprite spans -4 to -3, so its upper 0.3 lies
    // above the collider. The fill takes over from -4 down to the bottom at -5.
    ExpectRect(Covered(Child(piece, "Ground/Pond/Top")), 0, -4, 3, 1, "water surface");
    ExpectRect(Covered(Child(piece, "Ground/Pond/Fill")), 0, -5, 3, 1, "water");
    ExpectRect(Covered(Child(piece, "Ground/Side/Fill")), 8, -3, 1, 8, "wall");
    EXPECT_EQ(Child(piece, "Ground/Finish")->childCount(), 0u) << "triggers are not drawn";
    // The ramp's inside is filled and its slope carries the grass.
    size_t fills = 0, tops = 0;
    GameObject* ramp = Child(piece, "Ground/Ramp");
    for (size_t i = 0; i < ramp->childCount(); ++i) {
        GameObject* part = ramp->GetChild(i);
        if (part->name == "Fill") {
            ++fills;
            // The slope rises to the right, so a part is held against the slope's height at its
            // right edge: one ending at x -6.5 may reach up to -3 + 1.5 * 1.5 / 3 = -2.25. Its
            // bottom may not go below the ramp's foot at -3.
            const Rect r = Covered(part);
            EXPECT_GE(r.y, -3 - 1e-4f);
            EXPECT_LE(r.y + r.height, -3 + 1.5f * (r.x + r.width + 8) / 3 + 1e-3f) << "under the slope";
        }
        if (part->name == "Top") ++tops;
    }
    // One strip of grass does for the whole slope, while upright fill parts can follow it only in
    // steps, hence at least ten of them over the ramp's 3 units.
    EXPECT_EQ(tops, 1u);
    EXPECT_GE(fills, 10u);
}

TEST_F(PieceLoaderTest, ObjectsCarryTheirComponentsWithFieldsFromProperties) {
    // The first item has no name and is found by its kind, BananaBunch. Box and Walker stand on
    // the floor, as 710 + 90 and 680 + 120 both give its top at 800. Vine starts at the map's
    // upper edge, and Spot is a point without a size.
    const std::string text = Map(Ground(kFloor) + Objects(R"(
        <object id="2" type="Item" x="270" y="680" width="60" height="60">
         <properties>
          <property name="itemType" value="BananaBunch"/>
          <property name="m_timeDestroy" type="float" value="0.5"/>
          <property name="Offset.x" type="float" value="1.5"/>
          <property name="Offset.y" type="float" value="-0.25"/>
          <property name="abilityBird" type="int" value="35"/>
          <property name="soundCash" type="file" value="Sounds/cash.wav"/>
         </properties>
         <ellipse/>
        </object>
        <object id="3" name="Box" type="Obstacle" x="500" y="710" width="90" height="90">
         <properties>
          <property name="obstacleType" value="WoodBox"/>
          <property name="cutRate" type="float" value="-2"/>
          <property name="trigger" type="bool" value="true"/>
         </properties>
        </object>
        <object id="4" name="Walker" type="Enemy" x="900" y="680" width="80" height="120">
         <properties>
          <property name="enemyType" value="Native"/>
          <property name="activeDistance" type="float" value="9"/>
          <property name="speedRun" type="float" value="-2"/>
         </properties>
        </object>
        <object id="5" name="Vine" type="Obstacle" x="1180" y="0" width="40" height="500">
         <properties><property name="obstacleType" value="Vines"/></properties>
        </object>
        <object id="6" name="Spot" type="Item" x="1500" y="500">
         <properties><property name="itemType" value="Key"/></properties>
         <point/>
        </object>)"));
    GameObject* piece = Build(text);
    ASSERT_NE(piece, nullptr);

    GameObject* bunch = Child(piece, "Objects/BananaBunch");
    ASSERT_NE(bunch, nullptr);
    EXPECT_EQ(bunch->tag, "Item");
    EXPECT_EQ(bunch->layer, Layers::NameToLayer("Item"));
    auto* item = bunch->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, ItemType::BananaBunch);
    EXPECT_FLOAT_EQ(item->m_timeDestroy, 0.5f);
    // A dot in a property's name reaches into a vector field, so the two halves of Offset are set
    // by separate properties.
    EXPECT_FLOAT_EQ(item->Offset.x, 1.5f);
    EXPECT_FLOAT_EQ(item->Offset.y, -0.25f);
    EXPECT_FLOAT_EQ(item->abilityBird, 35);
    EXPECT_FLOAT_EQ(item->abilityRhino, 20) << "left out: the default";
    EXPECT_EQ(item->soundCash, "Sounds/cash.wav");
    auto* circle = bunch->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isTrigger());
    // An ellipse as wide as it is high becomes a circle: 60 pixels across give a radius of 0.3.
    // The object's x and y are the upper left corner of its box, so the middle is pixel (300,
    // 710), which is (-7, -2.1).
    EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
    EXPECT_NEAR(bunch->transform().position().x, -7, 1e-4f);
    EXPECT_NEAR(bunch->transform().position().y, -2.1f, 1e-4f);
    EXPECT_NE(bunch->FindChild("Graphics"), nullptr) << "a stand-in look";

    GameObject* box = Child(piece, "Objects/Box");
    ASSERT_NE(box, nullptr);
    auto* obstacle = box->GetComponent<Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->obstacleType, ObstacleType::WoodBox);
    EXPECT_FLOAT_EQ(obstacle->cutRate, -2);
    // The map does not set inTime, so this is the default, which must survive the reading of the
    // other properties.
    EXPECT_FLOAT_EQ(obstacle->inTime, 3);
    EXPECT_EQ(box->layer, Layers::NameToLayer("Obstacle"));
    // This comes from the box's trigger property. Walker leaves the property out and gets the
    // default for enemies instead.
    EXPECT_TRUE(box->GetComponent<BoxCollider2D>()->isTrigger());

    GameObject* walker = Child(piece, "Objects/Walker");
    ASSERT_NE(walker, nullptr);
    auto* enemy = walker->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->enemyType, EnemyType::Native);
    EXPECT_FLOAT_EQ(enemy->activeDistance, 9);
    EXPECT_FLOAT_EQ(enemy->speedRun, -2);
    EXPECT_FALSE(walker->GetComponent<BoxCollider2D>()->isTrigger()) << "enemies are solid by default";
    ASSERT_NE(walker->GetComponent<Rigidbody2D>(), nullptr) << "a native walks";
    EXPECT_EQ(walker->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);

    // A vine hangs from its top on a kinematic body of its own, which the hero grabs.
    GameObject* vine = Child(piece, "Objects/Vine");
    ASSERT_NE(vine, nullptr);
    EXPECT_EQ(vine->layer, Layers::NameToLayer("Vines"));
    EXPECT_EQ(vine->GetComponent<Obstacle>()->obstacleType, ObstacleType::Vines);
    // The map gives the vine no trigger property, so this is a default too.
    EXPECT_TRUE(vine->GetComponent<BoxCollider2D>()->isTrigger());
    ASSERT_NE(vine->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(vine->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    ASSERT_NE(vine->GetComponent<HingeJoint2D>(), nullptr);
    // The anchor is in the vine's own space, measured from its middle: 500 pixels are 5 units, so
    // 2.5 up is the top end.
    EXPECT_FLOAT_EQ(vine->GetComponent<HingeJoint2D>()->anchor().y, 2.5f);

    GameObject* spot = Child(piece, "Objects/Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetComponent<Collider2D>(), nullptr) << "a point has no collider";
    // A point is enough to carry the component with its kind.
    EXPECT_EQ(spot->GetComponent<Item>()->itemType, ItemType::Key);
}

TEST_F(PieceLoaderTest, TheLengthIsTheMapsWidthUnlessAPropertySaysOtherwise) {
    // Both maps are 20 tiles of 100 pixels wide, which is 20 units. Only the second has the
    // property, and its 19.5 then takes the place of the width.
    auto plain = TiledMap::Parse(Map(Ground(kFloor)), "Pieces/A.tmx");
    auto own = TiledMap::Parse(
        Map(Ground(kFloor), R"(<properties><property name="groundLength" type="float" value="19.5"/></properties>)"),
        "Pieces/B.tmx");
    ASSERT_TRUE(plain && own);
    EXPECT_FLOAT_EQ(PieceLoader::LengthOf(*plain), 20);
    EXPECT_FLOAT_EQ(PieceLoader::LengthOf(*own), 19.5f);
}

TEST_F(PieceLoaderTest, MalformedPiecesAreRejectedWithTheFileTheObjectAndTheFault) {
    // The fault is a part of the expected message, not all of it. That the message starts with the
    // file's name is checked separately for all the cases.
    struct Case {
        std::string text;
        const char* fault;
    };
    // The texts parse as Tiled maps, so the rejection comes from PieceLoader. Object 7's first
    // edge, (0, 0) to (300, 100), meets its third, (300, 0) to (0, 60), at (112.5, 37.5). Object
    // 8's points lie on one line. Object 16's first corner is in range at (-10, -3); its second,
    // 900000 pixels on, is at 9000 - 10 = 8990 and is the one reported. Object 19's expected text
    // stops before the bytes that are not UTF-8.
    const Case cases[] = {
        {Map(Objects("")), "Pieces/Test.tmx: there is no object layer 'Ground'"},
        {Map(Ground(kFloor) + R"(<objectgroup id="3" name="Decor"/>)"), "object layer 'Decor' is not read"},
        {Map(Ground(R"(<object id="4" name="Lava" type="Hot" x="0" y="800" width="100" height="200"/>)")),
         "object 4 'Lava': unknown ground type 'Hot'"},
        {Map(Ground(R"(<object id="5" type="Trigger" x="0" y="0" width="100" height="800"/>)")),
         "object 5: needs a 'tag'"},
        {Map(Ground(R"(<object id="6" type="Ground" x="0" y="800" width="0" height="200"/>)")),
         "object 6: a rectangle needs a width and a height"},
        {Map(Ground(R"(<object id="7" type="Ground" x="0" y="800"><polygon points="0,0 300,100 300,0 0,60"/></object>)")),
         "object 7: the polygon's outline crosses itself"},
        {Map(Ground(R"(<object id="8" type="Ground" x="0" y="800"><polygon points="0,0 100,0 200,0"/></object>)")),
         "object 8: the polygon's points enclose no area"},
        {Map(Ground(R"(<object id="9" type="Ground" x="0" y="800" width="100" height="100"><ellipse/></object>)")),
         "object 9: an ellipse cannot be ground here"},
        {Map(Ground(R"(<object id="10" type="Ground" x="0" y="800" width="100" height="100">
                        <properties><property name="layer" value="Lava"/></properties></object>)")),
         "object 10: unknown layer 'Lava'"},
        {Map(Ground(R"(<object id="11" type="OneWay" x="0" y="800" width="100" height="30">
                        <properties><property name="trigger" value="yes"/></properties></object>)")),
         "object 11: property 'trigger' must be a bool"},
        {Map(Ground(kFloor) + Objects(R"(<object id="12" type="Coin" x="0" y="0" width="60" height="60"/>)")),
         "object 12: unknown type 'Coin' (Item, Obstacle or Enemy)"},
        {Map(Ground(kFloor) + Objects(R"(<object id="13" name="B" type="Item" x="0" y="0" width="60" height="60"/>)")),
         "object 13 'B': needs 'itemType'"},
        {Map(Ground(kFloor) + Objects(R"(<object id="14" type="Enemy" x="0" y="0" width="60" height="60">
                        <properties><property name="enemyType" value="Dragon"/></properties></object>)")),
         "object 14: 'enemyType' is 'Dragon', which is not a kind"},
        // Found by fuzzing: a kind's name that is not valid UTF-8 once threw while it was reported.
        {Map(Ground(kFloor) + Objects("<object id=\"19\" type=\"Item\" x=\"0\" y=\"0\" width=\"60\" height=\"60\">"
                                      "<properties><property name=\"itemType\" value=\"Ban\xff\xfe\"/></properties></object>")),
         "object 19: 'itemType' is 'Ban"},
        {Map(Ground(kFloor) + Objects(R"(<object id="15" type="Obstacle" x="0" y="0">
                        <properties><property name="obstacleType" value="Rock"/></properties>
                        <polyline points="0,0 100,0"/></object>)")),
         "object 15: a polyline cannot be an item, obstacle or enemy here"},
        {Map(Ground(kFloor), R"(<properties><property name="groundLength" type="float" value="-3"/></properties>)"),
         "map property 'groundLength' must be a positive number"},
        // Shapes far bigger than a piece: the outline art and the colliders would never finish.
        {Map(Ground(R"(<object id="16" name="Vast" type="Ground" x="0" y="800">
                        <polygon points="0,0 900000,0 900000,-300 0,-300"/></object>)")),
         "object 16 'Vast': reaches (8990, -3), more than 500 units from the piece's middle"},
        {Map(Ground(R"(<object id="17" type="Ground" x="-1e9" y="800">
                        <polygon points="0,0 100,0 100,-100 0,-100"/></object>)")),
         "object 17: reaches (-1e+07, -3)"},
        // Found by fuzzing: an enemy's circle this wide stopped Box2D on an assertion.
        {Map(Ground(kFloor) + Objects(R"(<object id="20" type="Enemy" x="7" y="65" width="2222222222222222222222">
                        <properties><property name="enemyType" value="Mole"/></properties><ellipse/></object>)")),
         "object 20: reaches (2.22222e+19"},
        {Map(Ground(R"(<object id="18" type="Ground" x="0" y="800">
                        <polygon points=")" + ManyPoints(300) + R"("/></object>)")),
         "object 18: has 300 points; a shape may have at most 256"},
        {Map(Ground(kFloor), R"(<properties><property name="groundLength" type="float" value="1e7"/></properties>)"),
         "the piece is 1e+07 units long; at most 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Declared inside the loop, so the count of one error below is this case's own.
        LogCapture log;
        std::string error;
        EXPECT_EQ(Build(c.text, &error), nullptr);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the file's name.
        EXPECT_EQ(error.rfind("Pieces/Test.tmx: ", 0), 0u) << error;
        // The fault is logged once, and the line holds the same text the caller gets. The ASSERT
        // also guards the index in the next line.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(error), std::string::npos);
    }
    // Nothing of a rejected piece is left behind.
    EXPECT_EQ(GameObject::Find("Test"), nullptr);
}

TEST_F(PieceLoaderTest, ACopyPlacedFarAwayHoldsTheHeroUpAtTheFloor) {
    const std::string text = Map(Ground(kFloor + R"(
        <object id="2" name="Ledge" type="OneWay" x="500" y="500" width="400" height="30"/>)"));
    GameObject* piece = Build(text);
    ASSERT_NE(piece, nullptr);
    // The piece becomes a switched-off template, the way the play scene keeps its pieces, so what
    // holds the bodies up below is the copy.
    piece->SetActive(false);
    // The copy's middle is at x 100, so its floor runs from 90 to 110 with the top at -3, and its
    // ledge from 95 to 99 with the top at 0.
    GameObject* copy = GameObject::Instantiate(piece, Vector3{100, 0, 0});
    copy->SetActive(true);

    // A body dropped onto the floor lands there; one rising under the platform goes through it.
    auto drop = [](const char* name, Vector2 at, Vector2 velocity) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(at);
        g->layer = Layers::NameToLayer("Player");
        auto* rb = g->AddComponent<Rigidbody2D>();
        // Without rotation the box stays upright, so a body at rest has its centre half its
        // height, 0.5, above what it stands on.
        rb->SetFreezeRotation(true);
        rb->SetVelocity(velocity);
        g->AddComponent<BoxCollider2D>()->SetSize({0.6f, 1});
        return g;
    };
    GameObject* faller = drop("Faller", {108, 0}, {0, 0});
    // 97 is the middle of the ledge, while the faller's 108 is clear of it. The riser's feet start
    // at -2.9, just above the floor, so it meets the ledge from below.
    GameObject* riser = drop("Riser", {97, -2.4f}, {0, 12});
    // 150 frames of 0.02 are 3 seconds, in which both bodies have to come to rest.
    for (int i = 0; i < 150; ++i) Engine::Frame(0.02f);
    // The floor's top at -3 plus 0.5. The riser's 0.5 is the ledge's top at 0 plus the same half
    // height; had the ledge stopped it, it would have dropped back to -2.5 as well.
    EXPECT_NEAR(faller->transform().position().y, -2.5f, 0.05f);
    EXPECT_NEAR(riser->transform().position().y, 0.5f, 0.05f) << "came up through, then stood on it";
}
