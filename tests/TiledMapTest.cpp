/*
 * Checks the reader of Tiled maps, from XML text to world positions. A sample map and the tileset
 * file it names are written to a temporary resource root, loaded, and compared with what the XML
 * says. A second test checks how the same map's pixels become world units, and the others feed in
 * faulty input and look at the error text. The fixture swaps the shared resource root, so files
 * must be written after SetUp() and loaded before TearDown().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/TiledMap.h"

namespace fs = std::filesystem;

namespace {
// A resource root in a temp folder, so maps can name tilesets beside them.
struct TiledMapTest : ::testing::Test {
    fs::path dir;
    std::string oldRoot;
    void SetUp() override {
        // The process id and the test's name keep two runs at once, or two tests, from writing
        // into one folder.
        dir = fs::temp_directory_path() /
              ("zumbora-tiled-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "Maps");
        fs::create_directories(dir / "Tilesets");
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before the caller loads it. It makes no folders: a name must lie in Maps, Tilesets or the
    // root itself.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

// The image path is relative to the tileset file, and the tile id counts from 0 within the
// tileset. With the map's firstgid of 3, tile 3 here is number 6 on the map.
const char* kTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="rocks" tilewidth="50" tileheight="50" tilecount="4" columns="2">
 <image source="../Art/rocks.png" width="100" height="100"/>
 <tile id="3" type="Spike"><properties><property name="hurts" type="bool" value="true"/></properties></tile>
</tileset>
)";

// Map 4 x 2 tiles of 50 px: 200 x 100 px, so world x runs -1..1 and y -5..-4.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="50" tileheight="50" infinite="0" nextlayerid="5" nextobjectid="9">
 <properties>
  <property name="music" value="jungle"/>
  <property name="speed" type="float" value="1.5"/>
 </properties>
 <tileset firstgid="1" name="grass" tilewidth="50" tileheight="50" tilecount="2" columns="2">
  <image source="grass.png" width="100" height="50"/>
 </tileset>
 <tileset firstgid="3" source="../Tilesets/rocks.tsx"/>
 <layer id="1" name="Tiles" width="4" height="2">
  <data encoding="csv">
0,1,2,2147483651,
3,4,1073741829,6
</data>
 </layer>
 <group id="2" name="Group" offsetx="10" offsety="-5">
  <objectgroup id="3" name="Things">
   <object id="1" name="Box" type="Obstacle" x="20" y="30" width="40" height="20" rotation="90">
    <properties>
     <property name="label" value="wood"/>
     <property name="count" type="int" value="-3"/>
     <property name="cutRate" type="float" value="-1.25"/>
     <property name="trigger" type="bool" value="true"/>
     <property name="tint" type="color" value="#80ff0000"/>
     <property name="unset" type="color" value=""/>
     <property name="sound" type="file" value="../Sounds/box.ogg"/>
     <property name="target" type="object" value="2"/>
     <property name="story">line one
line two</property>
    </properties>
   </object>
  </objectgroup>
 </group>
 <objectgroup id="4" name="Shapes" visible="0">
  <object id="2" name="Spot" class="Marker" x="100" y="50"><point/></object>
  <object id="3" type="Coin" x="0" y="0" width="50" height="50"><ellipse/></object>
  <object id="4" x="100" y="100"><polygon points="0,0 50,0 50,-50"/></object>
  <object id="5" x="0" y="100"><polyline points="0,0 100,-20"/></object>
  <object id="6" name="Rock" x="150" y="100" width="50" height="50" gid="2147483654" visible="0"/>
 </objectgroup>
</map>
)";
}  // namespace

TEST_F(TiledMapTest, ReadsMapTilesetsLayersObjectsAndProperties) {
    Write("Tilesets/rocks.tsx", kTileset);
    Write("Maps/test.tmx", kMap);
    std::string error;
    auto map = TiledMap::Load("Maps/test.tmx", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->orientation, "orthogonal");
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->tileHeight, 50);
    EXPECT_EQ(map->properties.GetString("music"), "jungle");
    EXPECT_FLOAT_EQ(map->properties.GetFloat("speed"), 1.5f);

    ASSERT_EQ(map->tilesets.size(), 2u);
    // The map sits in Maps, so grass.png becomes Maps/grass.png. The picture need not exist, as
    // none is written here.
    EXPECT_EQ(map->tilesets[0].image, "Maps/grass.png");
    const TiledTileset& rocks = map->tilesets[1];
    EXPECT_EQ(rocks.source, "Tilesets/rocks.tsx");
    EXPECT_EQ(rocks.firstGid, 3u);
    EXPECT_EQ(rocks.tileCount, 4);
    // Relative to the .tsx, not to the map: Tilesets/../Art/rocks.png, shortened to Art/rocks.png.
    EXPECT_EQ(rocks.image, "Art/rocks.png");
    ASSERT_EQ(rocks.tiles.size(), 1u);
    EXPECT_EQ(rocks.tiles[0].type, "Spike");
    EXPECT_TRUE(rocks.tiles[0].properties.GetBool("hurts"));
    // Grass holds the numbers 1 and 2, rocks 3 to 6. So 5 falls inside rocks, and 2 is the last
    // one that still belongs to grass.
    EXPECT_EQ(map->TilesetFor(5), &rocks);
    EXPECT_EQ(map->TilesetFor(2), &map->tilesets[0]);

    const TiledTileLayer* tiles = map->FindTileLayer("Tiles");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->gids.size(), 8u);
    EXPECT_EQ(tiles->At(0, 0).id, 0u);
    EXPECT_EQ(tiles->At(2, 0).id, 2u);
    // The cell holds 2147483651, which is 2^31 + 3: the top bit says flipped across and is taken
    // off to leave tile 3.
    const TiledGid flippedX = tiles->At(3, 0);
    EXPECT_EQ(flippedX.id, 3u);
    EXPECT_TRUE(flippedX.flipX);
    EXPECT_FALSE(flippedX.flipY);
    // 1073741829 is 2^30 + 5, so the next bit down is the vertical flip.
    const TiledGid flippedY = tiles->At(2, 1);
    EXPECT_EQ(flippedY.id, 5u);
    EXPECT_TRUE(flippedY.flipY);
    // Column 4 is outside a map four wide and counts as empty. Plain indexing would run on into
    // the next row and give its first tile, 3.
    EXPECT_EQ(tiles->At(4, 0).id, 0u);

    // Group offsets are folded into the positions.
    const TiledObjectGroup* things = map->FindObjectGroup("Things");
    ASSERT_TRUE(things && things->objects.size() == 1);
    const TiledObject& box = things->objects[0];
    EXPECT_EQ(box.type, "Obstacle");
    // The group is offset by (10, -5): 20 + 10 = 30 across and 30 - 5 = 25 down.
    EXPECT_FLOAT_EQ(box.x, 30);
    EXPECT_FLOAT_EQ(box.y, 25);
    EXPECT_FLOAT_EQ(box.rotation, 90);
    const TiledProperties& p = box.properties;
    EXPECT_EQ(p.GetString("label"), "wood");
    EXPECT_EQ(p.GetInt("count"), -3);
    EXPECT_FLOAT_EQ(p.GetFloat("count"), -3);
    EXPECT_FLOAT_EQ(p.GetFloat("cutRate"), -1.25f);
    EXPECT_TRUE(p.GetBool("trigger"));
    EXPECT_EQ(p.Find("tint")->type, TiledPropertyType::Color);
    // Eight digits put alpha first: 80 is 128 of 255, then ff, 00 and 00 are red, green and blue.
    EXPECT_NEAR(p.GetColor("tint").a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p.GetColor("tint").r, 1.0f);
    EXPECT_EQ(p.GetColor("unset", Color::White()), Color::Clear());
    EXPECT_EQ(p.Find("sound")->type, TiledPropertyType::File);
    // Unlike a tileset's image, a file property is kept as written and not resolved against the
    // map's folder.
    EXPECT_EQ(p.GetString("sound"), "../Sounds/box.ogg");
    EXPECT_EQ(p.GetInt("target"), 2);
    // This value stands in the element's text instead of an attribute, and keeps its line break.
    EXPECT_EQ(p.GetString("story"), "line one\nline two");
    // Asking for the wrong kind of value gives the fallback, not a reinterpretation.
    EXPECT_EQ(p.GetInt("cutRate", 7), 7);
    EXPECT_FALSE(p.GetBool("label", false));
    EXPECT_EQ(p.GetInt("missing", 9), 9);

    const TiledObjectGroup* shapes = map->FindObjectGroup("Shapes");
    ASSERT_TRUE(shapes && shapes->objects.size() == 5);
    EXPECT_FALSE(shapes->visible);
    EXPECT_EQ(shapes->Find("Spot")->type, "Marker");  // Tiled 1.9 writes "class"
    EXPECT_EQ(shapes->objects[0].shape, TiledShape::Point);
    EXPECT_EQ(shapes->objects[1].shape, TiledShape::Ellipse);
    EXPECT_EQ(shapes->objects[2].shape, TiledShape::Polygon);
    EXPECT_EQ(shapes->objects[2].points.size(), 3u);
    EXPECT_EQ(shapes->objects[3].shape, TiledShape::Polyline);
    const TiledObject& rock = shapes->objects[4];
    EXPECT_EQ(rock.shape, TiledShape::Tile);
    // 2147483654 is 2^31 + 6, so the flip bit is split off for objects just as for layer cells.
    EXPECT_EQ(rock.gid.id, 6u);
    EXPECT_TRUE(rock.gid.flipX);
    EXPECT_FALSE(rock.visible);
}

// A world unit is 100 pixels. X counts from the middle of the map and y upward from -5 at the
// bottom edge: for this map x = (px - 100) / 100 and y = -5 + (100 - py) / 100.
TEST_F(TiledMapTest, WorldUnitsPutTheMapCentreAtZeroAndTheBottomAtMinusFive) {
    Write("Tilesets/rocks.tsx", kTileset);
    Write("Maps/test.tmx", kMap);
    auto map = TiledMap::Load("Maps/test.tmx");
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->WorldWidth(), 2.0f);
    auto near = [](Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; };
    EXPECT_TRUE(near(map->ToWorld({0, 0}), {-1.0f, -4.0f}));
    EXPECT_TRUE(near(map->ToWorld({200, 100}), {1.0f, -5.0f}));

    const auto& shapes = map->FindObjectGroup("Shapes")->objects;
    // Ellipse at (0,0) 50 x 50: centre (25, 25) px.
    EXPECT_TRUE(near(map->WorldCentre(shapes[1]), {-0.75f, -4.25f}));
    // A tile object stands on its (x, y): (150,100) 50 x 50 has its centre at (175, 75) px.
    EXPECT_TRUE(near(map->WorldCentre(shapes[4]), {0.75f, -4.75f}));
    const auto tileCorners = map->WorldPoints(shapes[4]);
    ASSERT_EQ(tileCorners.size(), 4u);
    // The first corner is the bottom left, here the object's own (150, 100) px; the third is the
    // opposite one at (200, 50) px.
    EXPECT_TRUE(near(tileCorners[0], {0.5f, -5.0f}));
    EXPECT_TRUE(near(tileCorners[2], {1.0f, -4.5f}));
    // Polygon points are relative to the object and come out in world units.
    const auto poly = map->WorldPoints(shapes[2]);
    ASSERT_EQ(poly.size(), 3u);
    // The point (50, -50) added to the object's (100, 100) is (150, 50) px, so x = 0.5 and y = -5
    // + 0.5.
    EXPECT_TRUE(near(poly[2], {0.5f, -4.5f}));

    // Rotation turns about (x, y), clockwise on screen: the 40 x 20 box at (30, 25)
    // turned 90 degrees has its centre at (30 - 10, 25 + 20) px and turns -90 in the world.
    const TiledObject& box = map->FindObjectGroup("Things")->objects[0];
    // That is (-0.8, -4.45). Half the box, (20, 10), turned a quarter clockwise with y down
    // becomes (-10, 20), which is added to the pivot.
    EXPECT_TRUE(near(map->WorldCentre(box), {(20 - 100) / 100.0f, -5 + (100 - 45) / 100.0f}));
    // The sign changes because y runs down in the map and up in the world.
    EXPECT_FLOAT_EQ(map->WorldRotation(box), -90);
    EXPECT_TRUE(near(map->WorldSize(box), {0.4f, 0.2f}));
    const auto corners = map->WorldPoints(box);
    ASSERT_EQ(corners.size(), 4u);
    // The corner order starts at the bottom left, so the last is the top left. For a plain box
    // that is its (x, y), the pivot, which rotation leaves in place.
    EXPECT_TRUE(near(corners[3], map->ToWorld({30, 25})));
}

// Each case is one faulty map given as text. Parse() must refuse it with a message that begins
// with the file and holds the fragments listed for the case.
TEST_F(TiledMapTest, MalformedMapsAreRejectedWithFileObjectAndFault) {
    // A good tileset for the case that leaves out firstgid, so that the missing attribute is the
    // one thing wrong there.
    Write("Tilesets/rocks.tsx", kTileset);
    Write("Tilesets/broken.tsx", "<tileset name='x' tilewidth='5'");
    // An opened map of 2 x 1 tiles; a text built from it has to close the element itself.
    const std::string head =
        R"(<map version="1.10" orientation="orthogonal" width="2" height="1" tilewidth="10" tileheight="10">)";
    auto objects = [&](const std::string& body) {
        return head + R"(<objectgroup id="1" name="Objects">)" + body + "</objectgroup></map>";
    };
    // The tileset holds tiles 1 and 2 and the layer two cells. So 1,9 fails on the tile number,
    // and a single 1 on the count.
    auto layer = [&](const std::string& data) {
        return head + R"(<tileset firstgid="1" name="t" tilewidth="10" tileheight="10" tilecount="2"/>)" +
               R"(<layer id="1" name="Tiles" width="2" height="1">)" + data + "</layer></map>";
    };
    struct Case { const char* what; std::string text; std::vector<std::string> fragments; };
    // Numbers must parse to their end: 1o as a coordinate and 3.5 as an int both begin with a good
    // digit and are still refused.
    const Case cases[] = {
        {"bad xml", "<map width='2'><objectgroup>", {"bad XML at line 1"}},
        {"not a map", "<tileset/>", {"no <map> element"}},
        {"missing map size", R"(<map tilewidth="10" tileheight="10" height="1"/>)", {"map", "missing attribute 'width'"}},
        {"zero tile size", R"(<map width="1" height="1" tilewidth="0" tileheight="10"/>)", {"size must be positive"}},
        {"infinite", R"(<map width="1" height="1" tilewidth="1" tileheight="1" infinite="1"/>)", {"infinite maps"}},
        {"bad object x", objects(R"(<object id="7" name="Spring" x="1o" y="0"/>)"),
         {"object 7 'Spring'", "layer 1 'Objects'", "attribute 'x' is not a number: '1o'"}},
        {"missing object y", objects(R"(<object id="8" name="Box" x="1"/>)"), {"object 8 'Box'", "missing attribute 'y'"}},
        {"missing object id", objects(R"(<object name="Box" x="1" y="1"/>)"), {"object ? 'Box'", "missing attribute 'id'"}},
        {"negative size", objects(R"(<object id="2" x="1" y="1" width="-4" height="1"/>)"), {"object 2", "negative"}},
        {"bad int property", objects(R"(<object id="3" name="Web" x="0" y="0"><properties>)"
                                     R"(<property name="inTime" type="int" value="3.5"/></properties></object>)"),
         {"property 'inTime' of object 3 'Web'", "not an integer: '3.5'"}},
        {"bad float property", objects(R"(<object id="3" x="0" y="0"><properties>)"
                                       R"(<property name="cutRate" type="float" value="fast"/></properties></object>)"),
         {"property 'cutRate'", "not a number: 'fast'"}},
        {"bad bool property", objects(R"(<object id="3" x="0" y="0"><properties>)"
                                      R"(<property name="trigger" type="bool" value="yes"/></properties></object>)"),
         {"property 'trigger'", "not true or false"}},
        {"bad colour", objects(R"(<object id="3" x="0" y="0"><properties>)"
                               R"(<property name="tint" type="color" value="#zz"/></properties></object>)"),
         {"property 'tint'", "not a colour"}},
        {"unsupported property type", objects(R"(<object id="3" x="0" y="0"><properties>)"
                                              R"(<property name="p" type="class"/></properties></object>)"),
         {"property 'p'", "unsupported type 'class'"}},
        {"property without value", objects(R"(<object id="3" x="0" y="0"><properties>)"
                                           R"(<property name="n" type="int"/></properties></object>)"),
         {"property 'n'", "missing attribute 'value'"}},
        {"property twice", objects(R"(<object id="3" x="0" y="0"><properties><property name="itemType" value="Bananas"/>)"
                                   "<property name=\"itemType\" value=\"\xff\xfe\"/></properties></object>)"),
         {"property 'itemType' of object 3", "given twice"}},
        {"groups nested too deep", [&] {
             std::string g;
             // Nested 100000 deep, so a reader that called itself for each level without a limit
             // would run out of stack. The loader must stop at its own limit and name the layer.
             for (int i = 0; i < 100000; ++i) g += R"(<group id="9" name="g">)";
             for (int i = 0; i < 100000; ++i) g += "</group>";
             return head + g + "</map>";
         }(),
         {"layer 9 'g'", "nested more than"}},
        {"bad polygon", objects(R"(<object id="4" name="Ramp" x="0" y="0"><polygon points="0,0 5;5 9,9"/></object>)"),
         {"object 4 'Ramp'", "bad point '5;5'"}},
        {"flat polygon", objects(R"(<object id="4" x="0" y="0"><polygon points="0,0 5,5"/></object>)"),
         {"object 4", "at least three points"}},
        {"template", objects(R"(<object id="5" template="a.tx" x="0" y="0"/>)"), {"object 5", "templates"}},
        {"tile object without tileset", objects(R"(<object id="6" gid="3" x="0" y="0"/>)"),
         {"object 6", "tile 3 is in no tileset"}},
        {"base64 layer", layer(R"(<data encoding="base64">AAAA</data>)"),
         {"layer 1 'Tiles'", "unsupported tile encoding 'base64'"}},
        {"xml layer", layer(R"(<data><tile gid="1"/><tile gid="1"/></data>)"), {"unsupported tile encoding 'xml'"}},
        {"compressed csv", layer(R"(<data encoding="csv" compression="zlib">1,1</data>)"), {"compressed"}},
        {"short csv", layer(R"(<data encoding="csv">1</data>)"), {"layer 1 'Tiles'", "has 1 tiles, expected 2"}},
        {"bad csv cell", layer(R"(<data encoding="csv">1,x</data>)"), {"tile 1 is not a tile id: 'x'"}},
        {"gid beyond tileset", layer(R"(<data encoding="csv">1,9</data>)"), {"tile 9 is in no tileset"}},
        {"missing tsx", head + R"(<tileset firstgid="1" source="nowhere.tsx"/></map>)",
         {"tileset 'Maps/nowhere.tsx'", "cannot be read"}},
        {"broken tsx", head + R"(<tileset firstgid="1" source="../Tilesets/broken.tsx"/></map>)",
         {"tileset Tilesets/broken.tsx", "bad XML"}},
        {"tileset without firstgid", head + R"(<tileset source="../Tilesets/rocks.tsx"/></map>)",
         {"tileset '../Tilesets/rocks.tsx'", "missing attribute 'firstgid'"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        // The text is not on disk; the path given names the map in messages and places its
        // tilesets, so nowhere.tsx becomes Maps/nowhere.tsx.
        auto map = TiledMap::Parse(c.text, "Maps/bad.tmx", &error);
        EXPECT_FALSE(map) << c.what;
        // rfind() with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(error.rfind("Maps/bad.tmx: ", 0), 0u) << c.what << ": " << error;
        for (const std::string& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << c.what << ": " << error;
        // The full message must be in the log as well as in the string handed back.
        EXPECT_TRUE(log.Contains(error)) << c.what;
    }
}

TEST_F(TiledMapTest, MissingFileIsAnErrorNotACrash) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(TiledMap::Load("Maps/none.tmx", &error));
    EXPECT_EQ(error, "Maps/none.tmx: cannot be read");
}
