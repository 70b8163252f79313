/*
 * Loads the Play scene and runs it frame by frame: what the scene holds, the stream of pieces
 * through a level and through the endless mode, and what happens when a piece or the level data
 * cannot be used. Load puts the choice of run into Modules and gives back the GroundController,
 * which is null when the scene refuses the run. A marker moves ahead so that the stream lays new
 * pieces and drops old ones. For bad input SmallAssets copies some assets to a temporary folder,
 * the test spoils them, and Resources is pointed there while the scene loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <unistd.h>

#include "MarkerRunner.h"
#include "core/CameraFollow.h"
#include "core/GroundController.h"
#include "core/LevelData.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PlayScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/Random.h"
#include "platform/data/Resources.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "player/PlayerController.h"
#include "world/Obstacle.h"

namespace fs = std::filesystem;

namespace {
struct PlaySceneTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Physics2D::ResetSettings();
        // A fixed seed makes the random choices, and so the pieces laid, the same on each run of
        // the test.
        Random::Seed(3);
    }
    void TearDown() override {
        Engine::Reset();
        // These are static and outlive the scene, so they go back to level 1 of the normal mode
        // for the next test.
        Modules::runEndless = false;
        Modules::levelRun = 1;
    }
    static GroundController* Load(bool endless, int level) {
        // The choice has to be in place before the scene loads, since the scene is built for it.
        Modules::runEndless = endless;
        Modules::levelRun = level;
        SceneManager::LoadSceneNow("Play");
        return GroundController::Instance;
    }
    // An assets folder with what a play scene needs and the pieces Start, Flat, Gap and End;
    // the test writes Levels/levels.json.
    static fs::path SmallAssets() {
        const fs::path root = fs::temp_directory_path() / ("zumbora-play-" + std::to_string(::getpid()));
        // The path is the same for all calls in one process, and copy_file throws when its target
        // exists, so the remains of an earlier call have to go first.
        fs::remove_all(root);
        fs::create_directories(root / "Levels");
        fs::create_directories(root / "Pieces");
        fs::copy_file(Resources::PathOf("settings.json"), root / "settings.json");
        fs::create_directories(root / "Skeletons");  // the scene's hero
        fs::copy_file(Resources::PathOf("Skeletons/hero.json"), root / "Skeletons/hero.json");
        for (const char* screens : {"UI", "Sprites/UI", "Fonts"}) {  // the scene's screens and what they draw with
            fs::create_directories(root / screens);
            fs::copy(Resources::PathOf(screens), root / screens, fs::copy_options::recursive);
        }
        for (const char* piece : {"Start", "Flat", "Gap", "End"})
            fs::copy_file(Resources::PathOf(std::string("Pieces/") + piece + ".tmx"),
                          root / "Pieces" / (std::string(piece) + ".tmx"));
        return root;
    }
    static Collider2D* Finish(GameObject* piece) {
        // The argument true takes in inactive objects as well: the end ground is kept switched off
        // as a template, and its finish has to be found there too.
        for (Collider2D* c : piece->GetComponentsInChildren<Collider2D>(true))
            if (c->gameObject()->CompareTag("EndGame")) return c;
        return nullptr;
    }
};
}  // namespace

TEST_F(PlaySceneTest, TheSceneHoldsCameraStartGroundAndTheStreamWithEveryPiece) {
    LogCapture log;
    GroundController* stream = Load(false, 1);
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto data = LevelData::Load();
    ASSERT_TRUE(data);

    GameObject* camera = GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag, "MainCamera");
    EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->orthographicSize, 5);
    EXPECT_NE(camera->GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(camera->FindChild("Background"), nullptr);

    // The start ground: 28 long around x 10, its floor's top at -3, the floor reaching 8 further
    // left than the piece so a wide phone sees ground behind the hero.
    GameObject* start = GameObject::Find("StartGround");
    ASSERT_NE(start, nullptr);
    Engine::Frame(0.02f);
    // 28 units around x 10 are -4 to 24, and the extra 8 on the left move the floor's start to
    // -12.
    Rect floor = start->FindChild("Ground/Ground")->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(floor.x, -12, 0.02f);
    EXPECT_NEAR(floor.x + floor.width, 24, 0.02f);
    EXPECT_NEAR(floor.y + floor.height, -3, 0.02f);

    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->gameObject()->name, "GroundController");
    GameObject* parent = stream->parentGround.Get();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name, "ParentGround");
    EXPECT_FALSE(parent->activeSelf());
    // One slot for each piece of the level data, so a piece's number also finds its length in
    // groundLength.
    ASSERT_EQ(parent->childCount(), data->pieces.size());
    EXPECT_GE(parent->childCount(), 12u);
    EXPECT_EQ(stream->groundLength, data->groundLength);
    GameObject* end = stream->endGround.Get();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->name, "EndGround");
    EXPECT_FALSE(end->activeSelf());
    EXPECT_NE(Finish(end), nullptr);
    // Level 1's length counts its pieces and the start ground.
    float length = 28;
    for (const std::string& e : stream->map)
        if (auto k = LevelText::ParseInt(e)) length += data->groundLength[static_cast<size_t>(*k - 1)];
    EXPECT_FLOAT_EQ(stream->mapLenght, length);
}

TEST_F(PlaySceneTest, AMarkerRunsAChapterOneLevelToItsFinish) {
    for (int level : {1, 12}) {
        SCOPED_TRACE(level);
        // The first level's run has to end before the second is loaded; SetUp and TearDown run
        // only around the two together.
        Engine::Reset();
        GroundController* stream = Load(false, level);
        ASSERT_NE(stream, nullptr);
        GameObject* marker = MarkerRunner::Spawn();
        Engine::Frame(1.0f / 60);  // the level waits behind its information panel until started
        PagePlay::Instance->ButStartGame();
        // At 5 units a second the marker passes the level's length, then the first end piece.
        const int frames = static_cast<int>((stream->mapLenght + 30) / 5 * 60);
        bool finished = false;
        for (int f = 0; f < frames && !finished; ++f) {
            Engine::Frame(1.0f / 60);
            // Checked in each frame, as a third piece that stays for a moment would not show at
            // the end.
            ASSERT_LE(stream->PieceCount(), 2u);
            // The run is finished once a finish whose collider is in the physics world has its
            // left edge behind the marker. The result is kept, so a later piece cannot undo it.
            for (size_t i = 0; i < stream->PieceCount(); ++i)
                if (Collider2D* finish = Finish(stream->Piece(i)); finish && finish->isInWorld())
                    finished = finished || finish->bounds().x < marker->transform().position().x;
        }
        EXPECT_TRUE(finished);
        // The start ground's middle at 10 plus half its length, 14, is where the streamed pieces
        // begin; they take the level's length less the start's 28, and the end piece's middle is
        // 11 further. A length of 100 gives 100 - 28 + 10 + 14 + 11 = 107.
        EXPECT_FLOAT_EQ(stream->endPos, stream->mapLenght - 28 + 10 + 14 + 11);
    }
}

TEST_F(PlaySceneTest, AnEndlessRunKeepsTwoPiecesAndNoLeftoverBodies) {
    GroundController* stream = Load(true, 1);
    ASSERT_NE(stream, nullptr);
    MarkerRunner::Spawn()->GetComponent<MarkerRunner>()->speed = 9;
    int mostBodies = 0;
    for (int f = 0; f < 60 * 200; ++f) {  // 1800 units at the fastest endless speed
        Engine::Frame(1.0f / 60);
        ASSERT_LE(stream->PieceCount(), 2u) << "frame " << f;
        // The first 20 seconds are left out, so the peak is that of a stream already under way.
        if (f > 60 * 20) mostBodies = std::max(mostBodies, PhysicsWorld::Get().BodyCount());
    }
    EXPECT_GT(stream->endLessLevel, LevelData::Load()->endLessLevel) << "rolled on through the recipes";
    // Two pieces of at most a few dozen objects each, the start ground and the marker.
    EXPECT_LT(mostBodies, 200);
}

TEST_F(PlaySceneTest, AMalformedPieceIsLeftOutWithAnErrorAndTheStreamClosesUp) {
    const fs::path root = SmallAssets();
    // A readable map with a good floor and one object of an unknown type: a single bad object is
    // enough to leave the whole piece out.
    std::ofstream(root / "Pieces/Broken.tmx")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="24" height="10" tilewidth="100" tileheight="100">
 <objectgroup id="1" name="Ground">
  <object id="1" type="Ground" x="0" y="800" width="2400" height="200"/>
  <object id="2" name="Pit" type="Lava" x="500" y="700" width="300" height="100"/>
 </objectgroup>
</map>)";
    std::ofstream(root / "Levels/levels.json") << R"({
  "pieces": ["Pieces/Flat.tmx", "Pieces/Broken.tmx", "Pieces/Gap.tmx"],
  "groundLength": [24, 24, 24],
  "firstGround": "Pieces/Start.tmx",
  "endGround": "Pieces/End.tmx",
  "blockLevel": ["1", "2", "3"],
  "maps": ["1;1;1"],
  "endLessLevel": 0
})";
    const std::string before = Resources::Root();
    Resources::SetRoot(root.string());
    LogCapture log;
    GroundController* stream = Load(false, 1);
    // The root is put back before the first check that could end the test, so a failure cannot
    // leave later tests on a removed folder. The pieces have been read by now, and the run below
    // works from the templates in memory.
    Resources::SetRoot(before);
    fs::remove_all(root);

    // This assets folder has no screen files either; only the pieces' errors matter here.
    std::vector<std::string> errors;
    for (const std::string& e : log.Errors())
        if (e.find("Pieces/") != std::string::npos) errors.push_back(e);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Pieces/Broken.tmx: object 2 'Pit': unknown ground type 'Lava'"), std::string::npos)
        << errors[0];
    ASSERT_NE(stream, nullptr);
    // The slot of the broken piece stays, with nothing in it, so Gap behind it keeps its number.
    EXPECT_EQ(stream->parentGround->GetChild(1)->childCount(), 0u) << "an empty slot";

    MarkerRunner::Spawn();
    Engine::Frame(1.0f / 60);
    PagePlay::Instance->ButStartGame();  // past the information panel
    std::vector<std::pair<std::string, float>> laid;
    for (int f = 0; f < 60 * 20; ++f) {
        Engine::Frame(1.0f / 60);
        GameObject* newest = stream->PieceCount() ? stream->Piece(stream->PieceCount() - 1) : nullptr;
        // A new entry is made when the newest piece's position changes; comparing names would miss
        // the same piece laid twice in a row.
        if (newest && (laid.empty() || laid.back().second != newest->transform().position().x))
            laid.push_back({newest->name, newest->transform().position().x});
    }
    ASSERT_GE(laid.size(), 3u);
    // The start ground ends at 24, so the middle of Flat is 24 + 12 = 36, and Gap follows 24 later
    // at 60. Had the broken piece kept its room, Gap would be at 84. Gap ends at 72, and the end
    // piece's middle is 11 further, at 83.
    EXPECT_EQ(laid[0], (std::pair<std::string, float>{"Flat", 36}));
    EXPECT_EQ(laid[1], (std::pair<std::string, float>{"Gap", 60}));
    EXPECT_EQ(laid[2], (std::pair<std::string, float>{"EndGround", 83}));
}

// Level data that cannot give a run that ends: the scene holds no run, one line says why,
// and the player is sent back to where the run was chosen.
TEST_F(PlaySceneTest, LevelDataThatCannotEndARunSendsThePlayerBackWithItsError) {
    // Good data for all the cases; each then spoils the files it is about.
    const char* kLevels = R"({
  "pieces": ["Pieces/Flat.tmx", "Pieces/Gap.tmx"],
  "groundLength": [24, 24],
  "firstGround": "Pieces/Start.tmx",
  "endGround": "Pieces/End.tmx",
  "blockLevel": ["1", "2"],
  "maps": ["1;1"],
  "endLessLevel": 0
})";
    auto halve = [](const fs::path& file) {
        // The text is read in full before the ofstream opens the same file, because opening it for
        // writing empties it. Half of a JSON or XML file lacks its closing parts and so cannot
        // parse.
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(file) << text.substr(0, text.size() / 2);
    };
    // A piece that loads, with only these ground objects.
    auto piece = [](const fs::path& file, const std::string& ground) {
        std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="24" height="10" tilewidth="100" tileheight="100">
 <objectgroup id="1" name="Ground">)" << ground << "</objectgroup></map>";
    };
    const std::string floor = R"(<object id="1" type="Ground" x="0" y="800" width="2400" height="200"/>)";
    // One way to spoil the folder and what should follow. The fault is a part of the expected
    // message, and back is the scene the player lands in when the run is refused: Chapter for a
    // level, Menu for an endless run.
    struct Case {
        const char* name;
        bool endless;
        std::function<void(const fs::path&)> spoil;
        const char* fault;  // empty: the run is played
        const char* back;
    };
    const Case cases[] = {
        {"half a start piece", false, [&](const fs::path& r) { halve(r / "Pieces/Start.tmx"); },
         "its start piece Pieces/Start.tmx did not load", "Chapter"},
        {"a start piece without its floor", true,
         [&](const fs::path& r) { piece(r / "Pieces/Start.tmx", ""); },
         "its start piece Pieces/Start.tmx has no ground", "Menu"},
        {"an empty end piece", false, [](const fs::path& r) { std::ofstream(r / "Pieces/End.tmx"); },
         "its end piece Pieces/End.tmx did not load", "Chapter"},
        {"an end piece without its finish", false,
         [&](const fs::path& r) { piece(r / "Pieces/End.tmx", floor); },
         "its end piece Pieces/End.tmx has no finish", "Chapter"},
        {"the endless run needs no end piece", true, [](const fs::path& r) { std::ofstream(r / "Pieces/End.tmx"); },
         "", ""},
        {"half of levels.json", false, [&](const fs::path& r) { halve(r / "Levels/levels.json"); },
         "Levels/levels.json did not load", "Chapter"},
        {"half of levels.json, endless", true, [&](const fs::path& r) { halve(r / "Levels/levels.json"); },
         "Levels/levels.json did not load", "Menu"},
        {"no piece loads", true,
         [](const fs::path& r) {
             // Opening a file for writing and dropping the stream at once leaves it empty.
             std::ofstream(r / "Pieces/Flat.tmx");
             std::ofstream(r / "Pieces/Gap.tmx");
         },
         "none of the pieces of Levels/levels.json loaded", "Menu"},
    };
    // The two scenes registered below only note their own name here, which tells where the player
    // was sent. The name is captured by value, since the loop variable is gone by the time a scene
    // loads.
    std::string reached;
    for (const char* scene : {"Chapter", "Menu"})
        SceneManager::Register(scene, [&reached, scene](Scene&) { reached = scene; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = SmallAssets();
        std::ofstream(root / "Levels/levels.json") << kLevels;
        // This comes after levels.json is written, as two of the cases cut that very file in half.
        c.spoil(root);
        const std::string before = Resources::Root();
        Resources::SetRoot(root.string());
        LogCapture log;
        reached.clear();
        // Taken straight after loading, so a null here means that the scene was set up without a
        // stream, not that a later scene took it away.
        GroundController* stream = Load(c.endless, 1);
        // A few frames give the change of scene time to happen; the small folder stays the root
        // until they are over.
        for (int f = 0; f < 3; ++f) Engine::Frame(1.0f / 60);
        Resources::SetRoot(before);
        fs::remove_all(root);

        std::vector<std::string> play;
        // A spoiled piece may log errors of its own, so only lines that begin with the scene's
        // prefix are counted.
        for (const std::string& e : log.Errors())
            if (e.rfind("Play: ", 0) == 0) play.push_back(e);
        // An empty fault marks the case that must play: nothing logged by the scene, a stream
        // present, no fault kept and no change of scene.
        if (!*c.fault) {
            EXPECT_TRUE(play.empty()) << play.front();
            EXPECT_NE(stream, nullptr);
            EXPECT_EQ(PlayScene::LoadFault(), "");
            EXPECT_EQ(reached, "");
            continue;
        }
        ASSERT_EQ(play.size(), 1u);
        EXPECT_NE(play[0].find(c.fault), std::string::npos) << play[0];
        // The reason can still be asked for after the player was sent back, not only read in the
        // log.
        EXPECT_NE(PlayScene::LoadFault().find(c.fault), std::string::npos);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(PlayerController::Instance, nullptr) << "no run is played";
        EXPECT_EQ(reached, c.back);
    }
}

TEST_F(PlaySceneTest, TheHeroRunsInItAndAVineCopyHangsWhereItWasLaid) {
    GroundController* stream = Load(false, 1);
    ASSERT_NE(stream, nullptr);
    GameObject* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(PlayerController::Instance, hero->GetComponent<PlayerController>());
    EXPECT_NE(PagePlay::Instance, nullptr);
    EXPECT_NE(GameObject::Find("Main Camera")->GetComponent<CameraFollow>(), nullptr);

    // A copy wakes only where it was put, so a grabbed vine swings from there.
    GameObject* vines = stream->parentGround->FindChild("Vines");
    ASSERT_NE(vines, nullptr);
    EXPECT_FALSE(vines->activeSelf());
    GameObject* copy = GameObject::Instantiate(vines, stream->gameObject());
    copy->transform().SetPosition(Vector3{200, 0, 0});
    copy->SetActive(true);
    Obstacle* grab = nullptr;
    // The search runs once the copy is active, so it needs no argument to take in inactive
    // objects.
    for (Obstacle* o : copy->GetComponentsInChildren<Obstacle>())
        if (o->obstacleType == ObstacleType::Vines) grab = o;
    ASSERT_NE(grab, nullptr);
    auto* rope = grab->GetComponent<Rigidbody2D>();
    const float x = rope->transform().position().x;
    // The copy's middle is at x 200, so a vine still near the template's place would be far below
    // this.
    EXPECT_GT(x, 180);
    // Until now the vine is kinematic and hangs still; a dynamic body lets gravity and the hinge
    // act on it.
    rope->SetBodyType(RigidbodyType2D::Dynamic);
    for (int f = 0; f < 60; ++f) Engine::Frame(1.0f / 60);
    // After a second the rope is still within 1 unit of where it was, so the hinge holds it at the
    // copy's place and does not pull it back towards the template.
    EXPECT_NEAR(rope->transform().position().x, x, 1);
}
