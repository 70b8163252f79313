/*
 * Checks scripted play from the recording text up to the whole game. The first tests turn
 * recordings into text and back, and hold the parser and the command line to the exact complaint
 * each bad input earns. The loop tests then run the engine inside the test process with a script
 * built from a CommandLine, and look at what reached the input sink and what was recorded again.
 * The Lookahead tests put questions to a small world built from boxes. The last tests start the
 * game as a child process and judge it by its exit code, its output and its trace files, so they
 * depend on the wording of those lines.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/InputRecord.h"
#include "app/ScriptedRun.h"
#include "app/autoplay/Lookahead.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/engine/Scene.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "tests/HeadlessApp.h"
#include "world/Obstacle.h"
#include "ChildGame.h"

namespace fs = std::filesystem;

namespace {
// Leaves kind at its default, unlike Key and the frame-time event below, which set it themselves.
// A change of that default would turn these events into something else.
RecordedEvent Pointer(int frame, PointerEvent::Type type, int id, Vector2 at, bool pressed) {
    RecordedEvent e;
    e.frame = frame;
    e.pointer.type = type;
    e.pointer.pointerId = id;
    e.pointer.position = at;
    e.pointer.pressed = pressed;
    return e;
}

// The two flags are independent: repeat marks a held key, and back is set apart from the name, so
// a key called "Escape" is a back key here because the caller says so.
RecordedEvent Key(int frame, bool down, std::string name, bool repeat = false, bool back = false) {
    RecordedEvent e;
    e.frame = frame;
    e.kind = RecordedEvent::Kind::Key;
    e.key.down = down;
    e.key.name = std::move(name);
    e.key.repeat = repeat;
    e.key.isBack = back;
    return e;
}

// The folder is named after the process id, so test processes running side by side keep apart.
// Within one process two of these would share the same folder, and the first to be destroyed would
// delete it under the other, so a test holds one at a time.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("zumbora-scripted-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    // Removes the folder with everything in it, including files the engine or a child game wrote
    // there. Streams and child processes have to be done with it by then.
    ~TempDir() { fs::remove_all(path); }
    // Gives a string, and "/" binds tighter than "+", so "--record " + dir / "run.txt" + " --trace
    // " joins up without brackets. The name may carry more than a file name: dir / "bad.txt:3: "
    // gives the start of an expected error message.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};
}  // namespace

TEST(InputRecord, RoundTripsEveryKindOfLineExactly) {
    InputRecording r;
    r.width = 1080;
    r.height = 1920;
    // The largest 64-bit unsigned value, 2^64 - 1. A reader that went through a signed integer or
    // a double would lose it.
    r.seed = 18446744073709551615ull;
    // The first member says whether the run is endless, the second is the level. 72 is the highest
    // level the parser takes; the malformed cases below refuse 73.
    r.run = RunChoice{false, 72};
    r.events = {
        Pointer(1, PointerEvent::Type::Down, 0, {0.1f, 1919.99f}, true),
        Pointer(1, PointerEvent::Type::Move, 3, {-2.5e-7f, 123456.789f}, true),
        Pointer(9, PointerEvent::Type::Up, 1, {540, 0}, false),
        Key(9, true, "Left Shift", true, false),
        Key(12, false, "Escape", false, true),
    };
    // A frame-time event shares frame 12 with the key event before it. Equal frames are allowed in
    // a recording; only going back is an error.
    RecordedEvent dt;
    dt.frame = 12;
    dt.kind = RecordedEvent::Kind::FrameTime;
    dt.dt = 0.0171234f;
    r.events.push_back(dt);
    // Later than the last event at frame 12, so the recording also has to keep the idle frames
    // after the final input.
    r.endFrame = 40;

    const std::string text = RecordingText(r);
    RecordingParse back = ParseRecording(text, "round.txt");
    ASSERT_TRUE(back.recording) << back.error;
    // Compares the whole recording, so a field added to it is covered here once its equality
    // operator knows the field. The checks after this one single out the values most easily
    // damaged by text.
    EXPECT_EQ(*back.recording, r);
    EXPECT_EQ(back.recording->events[1].pointer.position.x, -2.5e-7f) << "floats come back bit for bit";
    EXPECT_EQ(back.recording->events[3].key.name, "Left Shift");
    EXPECT_EQ(RecordingText(*back.recording), text);

    // Comments, blank lines, Windows line ends and an endless run without seed or end.
    back = ParseRecording("# made by hand\r\nzumbora-input 1\r\n\r\nrun endless\r\n  # a note\r\n"
                          "3 key down - Space\r\n",
                          "hand.txt");
    ASSERT_TRUE(back.recording) << back.error;
    // The endless line carries no level, and the parsed choice then holds level 1. Code that
    // compares run choices relies on that fixed value.
    EXPECT_EQ(back.recording->run, (RunChoice{true, 1}));
    EXPECT_FALSE(back.recording->seed);
    // -1 stands for a recording without an end line. It cannot be mistaken for a real frame, since
    // frames count from 1.
    EXPECT_EQ(back.recording->endFrame, -1);
    ASSERT_EQ(back.recording->events.size(), 1u);
    EXPECT_EQ(back.recording->events[0].key.name, "Space");

    // Key names the writer cannot put on a line as they are come out as the reader reads
    // them back, never as a line it refuses.
    for (const char* odd : {"Q\r", "\r", "Tab\t", "a\nb", " "}) {
        // The name itself is not compared, because the writer may have to change it: "a\nb"
        // written as it stands would break the event over two lines. What must hold is that the
        // text is stable, so writing, reading and writing again gives the same line.
        InputRecording k;
        k.events = {Key(2, true, odd, false, false)};
        const RecordingParse read = ParseRecording(RecordingText(k), "odd.txt");
        ASSERT_TRUE(read.recording) << read.error;
        // One event in must be one event out. A line break that got through would show up here as
        // an extra line or a parse error.
        ASSERT_EQ(read.recording->events.size(), 1u);
        EXPECT_EQ(RecordingText(*read.recording), RecordingText(k)) << "the written line reads back to itself";
    }
}

TEST(InputRecord, MalformedFilesNameTheFileAndLine) {
    // line is the number the error must name, counted from 1 with header lines included, and says
    // is a fragment of the message. Fragments leave room to reword the rest of a message.
    struct Case { const char* text; int line; const char* says; };
    const Case cases[] = {
        {"", 1, "empty file"},
        {"# only a comment\n", 1, "empty file"},
        {"zumbora-save 1\n", 1, "not an input recording"},
        {"zumbora-input\n", 1, "zumbora-input 1"},
        {"zumbora-input 2\n", 1, "version 2 is not supported"},
        {"zumbora-input 1\nsize 1280\n", 2, "size needs"},
        {"zumbora-input 1\nsize 0 720\n", 2, "size needs"},
        {"zumbora-input 1\nseed -4\n", 2, "seed needs"},
        {"zumbora-input 1\nrun level 73\n", 2, "outside 1..72"},
        {"zumbora-input 1\nrun sideways\n", 2, "run needs"},
        {"zumbora-input 1\n3 key down - A\nseed 2\n", 3, "belongs in the header"},
        {"zumbora-input 1\nzero pointer down 0 1 2 1\n", 2, "not a frame number"},
        {"zumbora-input 1\n0 pointer down 0 1 2 1\n", 2, "frames count from 1"},
        {"zumbora-input 1\n5 pointer down 0 1 2 1\n4 pointer up 0 1 2 0\n", 3, "frames never go back"},
        {"zumbora-input 1\n5\n", 2, "names no event"},
        {"zumbora-input 1\n5 touch down 0 1 2 1\n", 2, "unknown event 'touch'"},
        {"zumbora-input 1\n5 pointer press 0 1 2 1\n", 2, "not down, up or move"},
        {"zumbora-input 1\n5 pointer down 0 1 2\n", 2, "FRAME pointer down|up|move ID X Y PRESSED"},
        {"zumbora-input 1\n5 pointer down -1 1 2 1\n", 2, "pointer id"},
        {"zumbora-input 1\n5 pointer down 0 1 nan 1\n", 2, "not two numbers"},
        {"zumbora-input 1\n5 pointer down 0 1 2 yes\n", 2, "pressed flag"},
        {"zumbora-input 1\n5 key press - A\n", 2, "not down or up"},
        {"zumbora-input 1\n5 key down x A\n", 2, "key flags"},
        {"zumbora-input 1\n5 key down -\n", 2, "FRAME key down|up FLAGS NAME"},
        {"zumbora-input 1\n5 dt -0.1\n", 2, "dt needs"},
        {"zumbora-input 1\n5 dt soon\n", 2, "dt needs"},
        {"zumbora-input 1\n9 key down - A\nend 8\n", 3, "before the last event"},
        {"zumbora-input 1\nend\n", 2, "end line needs"},
        {"zumbora-input 1\nend 8\n9 key down - A\n", 3, "nothing may follow the end line"},
    };
    for (const auto& c : cases) {
        const RecordingParse p = ParseRecording(c.text, "bad.txt");
        ASSERT_FALSE(p.recording) << c.text;
        // rfind with start position 0 can match only at the very beginning, so this asks for a
        // prefix such as "bad.txt:3: " and not just for the text somewhere in the message.
        EXPECT_EQ(p.error.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << c.text << " -> " << p.error;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.text << " -> " << p.error;
    }
    // A file that cannot be opened has no line to point at, so only its path is looked for.
    const RecordingParse missing = ReadRecordingFile("/no/such/recording.txt");
    EXPECT_FALSE(missing.recording);
    EXPECT_NE(missing.error.find("/no/such/recording.txt"), std::string::npos);
}

TEST(ScriptedPlayCommandLine, ValidatesRunsAndScriptFiles) {
    // Each row breaks one rule, and says is a fragment of the message it must give. A missing,
    // non-numeric or out-of-range level all lead to the same text with the allowed range.
    struct Case { std::vector<std::string> args; const char* says; };
    const Case cases[] = {
        {{"--level", "0"}, "from 1 to 72"},
        {{"--level", "73"}, "from 1 to 72"},
        {{"--level", "one"}, "from 1 to 72"},
        {{"--level"}, "from 1 to 72"},
        {{"--level", "3", "--endless"}, "give one"},
        {{"--autoplay", "--replay", "a.txt"}, "give one"},
        {{"--replay", "a.txt", "--record", "a.txt"}, "overwrite"},
        {{"--record"}, "needs a file"},
        {{"--trace", ""}, "needs a file"},
        {{"--level", "2", "--scene", "Demo"}, "--scene cannot"},
    };
    // A refused command line gives no options at all, so a caller cannot carry on with half of
    // them.
    for (const auto& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    const ParseResult ok = ParseCommandLine({"--headless", "--level", "12", "--autoplay", "--record", "r.txt",
                                             "--trace", "t.txt", "--seed", "9"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->level, 12);
    // seedGiven tells a seed the user chose from a default one, which the seed's value alone could
    // not show.
    EXPECT_TRUE(ok.options->autoplay && ok.options->seedGiven);
    EXPECT_EQ(ok.options->recordFile, "r.txt");
    EXPECT_EQ(ok.options->traceFile, "t.txt");
}

// Logs what reaches the input sink and the frame it reached it before.
struct SinkLog : InputSink {
    // Kept in order of arrival, so comparing the whole list also checks the order of events that
    // share a frame.
    std::vector<std::pair<long long, std::string>> seen;
    void OnPointer(const PointerEvent& e) override {
        // Events arrive before the frame counter moves on, so one meant for frame 2 comes while
        // frameCount is still 1. Adding one gives the frame number as the recording writes it.
        // Positions are cut to whole numbers to make the text easy to compare.
        seen.push_back({Time::frameCount + 1, "pointer " + std::to_string(int(e.type)) + " " +
                                                  std::to_string(int(e.position.x)) + " " +
                                                  std::to_string(int(e.position.y))});
    }
    void OnKey(const KeyEvent& e) override { seen.push_back({Time::frameCount + 1, "key " + e.name}); }
};

TEST(ScriptedRunLoop, ReplayReachesTheSinkAtItsFramesAndRecordsTheSameEvents) {
    TempDir dir;
    {
        // The inner block closes the stream at its end, which puts the text on disk before
        // ScriptedRun::Create opens the file.
        std::ofstream f(dir / "in.txt");
        f << "zumbora-input 1\nsize 640 360\n"
             "2 pointer down 0 100 50 1\n2 pointer move 0 100 10 1\n"
             "4 key down - Space\n4 pointer up 0 100 10 0\n7 dt 0.05\nend 8\n";
    }
    CommandLine cl;
    cl.headless = true;
    cl.width = 1280;  // twice the recorded size: positions scale with the screen
    cl.height = 720;
    cl.replayFile = dir / "in.txt";
    cl.recordFile = dir / "again.txt";
    std::string error;
    auto script = ScriptedRun::Create(cl, error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->run()) << "a recording of the game's own start starts the game";
    // Taken from the "end 8" line, one frame beyond the last event at 7. It is passed to the app
    // below as its frame count.
    EXPECT_EQ(script->DefaultFrames(), 8);

    Engine::Reset();
    SinkLog sink;
    // The input system keeps a pointer to this local object. It is taken back after the run,
    // before the object goes out of scope.
    Input::SetSink(&sink);
    AppOptions app = HeadlessApp(cl.width, cl.height, script->DefaultFrames(), script.get());
    ASSERT_EQ(App::Run(app), 0);
    // Read before the second Engine::Reset, while the clock still holds the time of this run.
    const float timeAfter = Time::unscaledTime;
    Input::SetSink(nullptr);
    Engine::Reset();
    // The run is closed here, and the new recording is read back only afterwards. Eight frames
    // played out without the game ending by itself, hence FramesRanOut.
    const RunSummary summary = script->Finish(app.frames);
    EXPECT_EQ(summary.frames, 8);
    EXPECT_EQ(summary.ended, RunEnd::FramesRanOut);

    // The second number is the event type as an integer: 0 for down, 2 for move, 1 for up. The
    // point (100, 50) on a 640 by 360 screen becomes (200, 100) on 1280 by 720. In frame 4 the key
    // comes before the pointer, as in the file.
    const std::vector<std::pair<long long, std::string>> expected = {
        {2, "pointer 0 200 100"}, {2, "pointer 2 200 20"}, {4, "key Space"}, {4, "pointer 1 200 20"}};
    EXPECT_EQ(sink.seen, expected);
    // Seven of the eight frames last 1/60 s and frame 7 lasts 0.05 s, which makes about 0.1667 s.
    // Without the dt line it would be 8/60, about 0.1333 s.
    EXPECT_NEAR(timeAfter, 7.0f / 60 + 0.05f, 1e-5f) << "frame 7 lasted as long as it did when recorded";

    RecordingParse again = ReadRecordingFile(dir / "again.txt");
    ASSERT_TRUE(again.recording) << again.error;
    EXPECT_EQ(again.recording->endFrame, 8);
    EXPECT_EQ(again.recording->width, 1280);
    // Four input events and the frame time. The positions are stored already scaled, together with
    // the new width, so replaying this copy at 1280 by 720 must not scale them again.
    ASSERT_EQ(again.recording->events.size(), 5u);
    EXPECT_EQ(again.recording->events[1].pointer.position, (Vector2{200, 20}));
    EXPECT_EQ(again.recording->events[4].kind, RecordedEvent::Kind::FrameTime);
}

TEST(ScriptedRunLoop, FilesThatCannotBeReadOrWrittenAreNamed) {
    TempDir dir;
    {
        std::ofstream f(dir / "broken.txt");
        f << "zumbora-input 1\n3 pointer down 0 1\n";
    }
    // An empty string leaves that option unset, so each row exercises one file: two replays that
    // cannot be read, then a recording and a trace in a folder that does not exist.
    struct Case { std::string replay, record, trace, says; };
    const Case cases[] = {
        {dir / "broken.txt", "", "", dir / "broken.txt:2: "},
        {dir / "absent.txt", "", "", dir / "absent.txt: cannot open"},
        {"", dir / "no-folder/r.txt", "", dir / "no-folder/r.txt: cannot write"},
        {"", "", dir / "no-folder/t.txt", dir / "no-folder/t.txt: cannot write"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        cl.replayFile = c.replay;
        cl.recordFile = c.record;
        cl.traceFile = c.trace;
        std::string error;
        // Create opens its files up front: an unwritable output is refused here, before a frame
        // has been played.
        EXPECT_FALSE(ScriptedRun::Create(cl, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ScriptedRunLoop, SummaryLineNamesTheRunAndHowItEnded) {
    RunSummary s;
    s.run = RunChoice{false, 1};
    s.frames = 1830;
    s.metres = 212;
    s.ended = RunEnd::Finished;
    // The level number appears for a level run only. The endless summary below leaves it out,
    // although its RunChoice still holds 1.
    EXPECT_EQ(SummaryLine(s), "run: level 1, frames 1830, metres 212, ended: finished");
    s.run = RunChoice{true, 1};
    s.ended = RunEnd::FramesRanOut;
    EXPECT_EQ(SummaryLine(s), "run: endless, frames 1830, metres 212, ended: frames ran out");
}

// A strip of level: floor with a fire, a river, floor with a step, a one-way platform over
// the first floor that ends short of the river, and an enemy trigger.
struct LookaheadWorld : ::testing::Test {
    // The floor spans x -30 to 10 and the far floor 14 to 30, both with their top at -3. The river
    // fills 10 to 14 with its surface at -3.3. The step spans 20 to 22 with its top at -2.5, and
    // the platform 3 to 9.5 with its top at -0.6. The expected numbers in the tests come from
    // these edges, so moving a box means working them out again.
    void SetUp() override {
        Engine::Reset();
        Physics2D::ResetSettings();
        // An empty scene gives the boxes a place to live and adds no colliders of its own.
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
        Box("floor", {-30, -4}, {40, 1}, "Ground-Force");
        Box("river", {10, -4}, {4, 0.7f}, "Water")->gameObject()->tag = "Water";
        Box("far floor", {14, -4}, {16, 1}, "Ground-Force");
        Box("step", {20, -3}, {2, 0.5f}, "Default");
        Box("platform", {3, -1}, {6.5f, 0.4f}, "Default")->gameObject()->AddComponent<PlatformEffector2D>();
        Box("spider", {25, -2.5f}, {0.6f, 0.6f}, "Enemy")->SetIsTrigger(true);
        Kind(Box("fire", {-12, -3}, {0.8f, 0.8f}, "Obstacle"), ObstacleType::Fire);
        Kind(Box("box", {-16, -3}, {1, 1}, "Obstacle"), ObstacleType::WoodBox);
    }
    // Makes the box a trigger that carries an obstacle kind. Fire and wood box are built alike
    // here and differ only in that kind, so a test that tells them apart has to go by it.
    static void Kind(BoxCollider2D* box, ObstacleType type) {
        box->SetIsTrigger(true);
        box->gameObject()->AddComponent<Obstacle>()->obstacleType = type;
    }
    void TearDown() override { Engine::Reset(); }
    // Lower-left corner and size.
    static BoxCollider2D* Box(const std::string& name, Vector2 corner, Vector2 size, const char* layer) {
        // The transform marks the centre of the box, so half the size is added to the corner. The
        // floor at (-30, -4) with size (40, 1) is placed at (-10, -3.5).
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(corner + size * 0.5f);
        g->layer = Layers::NameToLayer(layer);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    Lookahead look;
};

TEST_F(LookaheadWorld, FindsGapsStepsAndPlatformsTheWayTheHeroMeetsThem) {
    // distance runs from the feet to the near edge of the trouble. gap is true for a fall or water
    // and false for something that stands in the way, such as the step.
    struct Case { const char* name; Vector2 feet; float distance; bool gap; };
    const Case cases[] = {
        {"the river, under the platform", {0, -3}, 10, true},
        {"running off the platform comes down in the river", {5, -0.6f}, 4.5f, true},
        {"the step after the river", {15, -3}, 5, false},
        {"past the step, the floor's end is a fall", {22.5f, -2.5f}, 7.5f, true},
        {"nothing within reach", {-10, -3}, 1e9f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From x 0 the river's edge at 10 is 10 away, and from x 5 on the platform its end at 9.5
        // is 4.5 away. The answer may be off by one scan step, hence the tolerance. A distance of
        // 1e9 means that nothing was found.
        const Problem p = look.FirstProblem(c.feet, 5);
        EXPECT_NEAR(p.distance, c.distance, look.defaults().step);
        EXPECT_EQ(p.gap, c.gap);
    }
    // The second argument is the height of the feet, and it decides what counts as ground. At x 4
    // both floor and platform lie on the same vertical line: feet at -3 get the floor, feet at
    // -0.6 get the platform.
    const GroundSpot under = look.Ground(4, -3), on = look.Ground(4, -0.6f), water = look.Ground(12, -3);
    EXPECT_FALSE(under.oneWay) << "a platform over the head is seen through";
    EXPECT_NEAR(under.top, -3, 1e-4f);
    EXPECT_TRUE(on.oneWay);
    EXPECT_NEAR(on.top, -0.6f, 1e-4f);
    EXPECT_TRUE(water.water);
    EXPECT_FALSE(look.Safe(water, -3));
    // The floor runs on to x 10, so 0 to 9.5 is unbroken ground. The stretch from 8 to 12 crosses
    // the river's edge and fails, even though it starts on firm floor.
    EXPECT_TRUE(look.SafeStretch(0, 9.5f, -3));
    EXPECT_FALSE(look.SafeStretch(8, 12, -3));
    EXPECT_FALSE(look.SafeStretch(18, 21, -3)) << "a step inside the stretch";
    EXPECT_TRUE(look.Enemy({25.3f, -2}, 0.5f)) << "enemy triggers count";
    // Obstacles are hazards by kind: the fire, a trigger, is; the wood box before it is run through.
    const Hazard fire = look.FirstHazard({-20, -3}, true);
    EXPECT_TRUE(fire.found);
    EXPECT_NEAR(fire.nearX, -12, 0.02f);  // the shape's skin
    EXPECT_NEAR(fire.top, -2.2f, 0.02f);
    EXPECT_FALSE(fire.enemy);
    EXPECT_FALSE(look.FirstHazard({-20, -3}, false).found) << "on the rhino obstacles are smashed";
    // Lookahead finds triggers without leaving the global physics switch turned on. If it stayed
    // on, the game's later queries would start to hit triggers too.
    EXPECT_FALSE(Physics2D::queriesHitTriggers) << "and the game's own queries still skip them";
}

// The board's long jump over the fire: the hero's own box, stepped plainly, comes down clear
// of it; the board's deck reaches back further, and the real arc comes down lower, onto it.
TEST_F(LookaheadWorld, AMountsJumpIsTestedWithItsOwnBoxOnTheArcThePhysicsFlies) {
    // takeoff is the x where the jump starts. The fire's near edge is at -12, so -19.4 leaves 7.4
    // to cover before it and -18.5 leaves 6.5.
    struct Case { const char* name; float takeoff; bool board; bool hits; };
    const Case cases[] = {
        {"on foot, as the rules on foot were tuned", -19.4f, false, false},
        {"on the board, the same takeoff", -19.4f, true, true},
        {"on the board, a little later", -18.5f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The body stays set on the shared look object, so each row sets it afresh. All zeros
        // select the hero's own box; without that line a row on foot placed after a board row
        // would be tested with the board's box.
        if (c.board) look.SetBody(0.5f, 0.7f, 1.4f);
        else look.SetBody(0, 0, 0);
        // Takeoff plus 9 lies beyond the fire's far edge at -11.2 in each row: -10.4 for the early
        // jumps and -9.5 for the later one. Speed and height stay the same too, so only the body
        // and the takeoff point can change the result.
        EXPECT_EQ(look.FlightHitsHazard({c.takeoff, -3}, {6.2f, 14}, 20, c.takeoff + 9, true), c.hits);
    }
}

TEST(ScriptedPlayGame, AutoplayFinishesLevelOneAndItsRecordingReplaysFrameForFrame) {
    TempDir dir;
    // Records the input and traces the run at the same time. The trace is the reference that the
    // replay is measured against.
    const ChildRun played = Zumbora("--headless --no-save --seed 5 --level 1 --autoplay --record " + dir / "run.txt" +
                                    " --trace " + dir / "played.txt");
    ASSERT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("run: level 1, frames "), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("ended: finished"), std::string::npos) << played.out;

    // The recording names its run and seed; the replay needs nothing else.
    const ChildRun replayed = Zumbora("--headless --no-save --replay " + dir / "run.txt" + " --trace " +
                                      dir / "replayed.txt");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    const std::string a = ReadFile(dir / "played.txt"), b = ReadFile(dir / "replayed.txt");
    // Two empty traces would also be equal. Asking for more than 100 lines first makes the
    // comparison below mean something.
    EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 100);
    EXPECT_EQ(a, b) << "the replay's hero positions differ from the recorded run's";
    EXPECT_NE(replayed.out.find("ended: finished"), std::string::npos) << replayed.out;
}

TEST(ScriptedPlayGame, MalformedRecordingStopsTheGameWithFileAndLine) {
    TempDir dir;
    {
        std::ofstream f(dir / "bad.txt");
        f << "zumbora-input 1\nrun level 1\n12 pointer down 0 640\n";
    }
    const ChildRun r = Zumbora("--headless --no-save --replay " + dir / "bad.txt");
    // A bad recording exits with 2, while a level that fails to load exits with 1 in the test
    // below. Scripts can tell the two apart by that.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(dir / "bad.txt:3: "), std::string::npos) << r.out;
}

// Level data that cannot give a run that ends: the headless run stops at once with its error
// and exits 1, instead of playing out its frames.
TEST(ScriptedPlayGame, ARunWhoseLevelCannotLoadEndsAtOnceWithItsError) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    // Works on a copy of the whole asset folder, because the next step damages a file and the
    // source assets must stay as they are.
    fs::copy(ZUMBORA_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    const std::string levels = ReadFile((assets / "Levels/levels.json").string());
    // The text was read beforehand, since opening the stream empties the file. Half of it leaves
    // the JSON cut off in the middle. The unnamed stream closes at the end of this statement, so
    // the child sees the damaged file complete on disk.
    std::ofstream(assets / "Levels/levels.json") << levels.substr(0, levels.size() / 2);
    // Both kinds of run read the same level file, so both have to stop with the same message after
    // a single frame.
    for (const char* run : {"--level 1", "--endless"}) {
        const ChildRun r = Zumbora("--headless --no-save --autoplay " + std::string(run) + " --assets " + assets.string());
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find("frames 1, metres 0, ended: the level did not load"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Levels/levels.json: not valid JSON"), std::string::npos) << r.out;
    }
}
