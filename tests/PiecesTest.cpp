/*
 * Checks the piece files in the assets rather than text made up in a test. The first test loads
 * the start, end and streamed pieces named in the level data, builds them, and holds their floors,
 * lengths and finish against what a run expects. The second takes the .tmx files of the Pieces
 * folder, has Tiled export them, and compares its object count and width with what TiledMap reads.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/LevelData.h"
#include "core/LevelSequence.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/data/TiledMap.h"
#include "world/PieceLoader.h"

namespace fs = std::filesystem;

namespace {
// The floor's top at both ends of the piece, so that it joins whatever comes before and after.
std::vector<std::string> EndFaults(const TiledMap& map) {
    std::vector<std::string> faults;
    const TiledObjectGroup* ground = map.FindObjectGroup("Ground");
    // The ends are sampled 0.05 pixels inside the map, at 0.05 and 2399.95 for one 2400 pixels
    // wide. Two different rectangles may cover them, so a gap in between is allowed. Without a
    // Ground layer the loop has no objects and both ends are reported.
    for (float x : {0.05f, map.PixelWidth() - 0.05f}) {
        bool joined = false;
        for (const TiledObject& o : ground ? ground->objects : std::vector<TiledObject>{})
            joined = joined || (o.type == "Ground" && o.shape == TiledShape::Rectangle && o.rotation == 0 &&
                                o.x <= x && x <= o.x + o.width && map.ToWorld({0, o.y}).y == -3.0f);
        if (!joined) faults.push_back(map.source + ": no floor with its top at y -3 at x " + std::to_string(x) + " px");
    }
    return faults;
}

bool HasEndTrigger(const TiledMap& map) {
    const TiledObjectGroup* ground = map.FindObjectGroup("Ground");
    if (!ground) return false;
    for (const TiledObject& o : ground->objects)
        if (o.type == "Trigger" && o.properties.GetString("tag") == "EndGame") return true;
    return false;
}
}  // namespace

TEST(Pieces, EveryPieceFollowsTheFormatAndHasItsLength) {
    Engine::Reset();
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadSceneNow("Empty");
    auto data = LevelData::Load();
    ASSERT_TRUE(data);
    struct Piece { std::string name; float length; };
    std::vector<Piece> pieces = {{data->firstGround, LevelSequence::kStartLength},
                                 {data->endGround, LevelSequence::kEndLength}};
    // Entry k of groundLength belongs to entry k of pieces; the start and end pieces take their
    // lengths from constants instead.
    for (size_t k = 0; k < data->pieces.size(); ++k) pieces.push_back({data->pieces[k], data->groundLength[k]});
    for (const Piece& p : pieces) {
        std::string error;
        auto map = TiledMap::Load(p.name, &error);
        ASSERT_TRUE(map) << error;
        EXPECT_NE(PieceLoader::Build(*map, nullptr, "", &error), nullptr) << error;
        for (const std::string& f : EndFaults(*map)) ADD_FAILURE() << f;
        EXPECT_FLOAT_EQ(map->WorldWidth(), p.length) << p.name;
        // This works both ways: the end piece must have a finish, and the other pieces must not.
        EXPECT_EQ(HasEndTrigger(*map), p.name == data->endGround) << p.name;
    }
    Engine::Reset();
}

// Tiled itself must open what we write: its exporter fails on maps it cannot load.
TEST(Pieces, TiledOpensEveryPiece) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    // The process id keeps two test runs at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("zumbora-pieces-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const auto names = Resources::List("Pieces", ".tmx");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const fs::path json = out / (fs::path(name).stem().string() + ".json");
        const fs::path log = out / "tiled.log";
        // The offscreen platform lets Tiled run without a display. If it hangs, timeout ends it
        // after 120 seconds with a code other than 0, which fails the check below.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen timeout 120 tiled --export-map json '" +
                                Resources::PathOf(name) + "' '" + json.string() + "' >'" + log.string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        std::stringstream said;
        said << std::ifstream(log).rdbuf();
        EXPECT_EQ(rc, 0) << name << ": " << said.str();
        std::ifstream in(json);
        ASSERT_TRUE(in) << name << ": no JSON written";
        // With false as the last argument, bad JSON does not throw but gives a discarded value,
        // which is_object then turns down.
        const auto exported = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(exported.is_object()) << name;

        // Tiled read the same objects we do.
        auto map = TiledMap::Load(name);
        ASSERT_TRUE(map);
        size_t ours = 0, theirs = 0;
        for (const auto& g : map->objectGroups) ours += g.objects.size();
        for (const auto& layer : exported["layers"])
            if (layer.contains("objects")) theirs += layer["objects"].size();
        EXPECT_EQ(ours, theirs) << name;
        EXPECT_EQ(exported.value("width", 0), map->width) << name;
    }
    fs::remove_all(out);
}
