#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "core/LevelData.h"
#include "core/LevelSequence.h"
#include "platform/Resources.h"
#include "platform/TiledMap.h"

namespace fs = std::filesystem;

namespace {
// The conventions of assets/Pieces/README.md, checked on one piece; returns the faults.
std::vector<std::string> PieceFaults(const TiledMap& map) {
    std::vector<std::string> faults;
    auto fault = [&](const TiledObject& o, const std::string& what) {
        faults.push_back(map.source + ": object " + std::to_string(o.id) + " " + o.name + ": " + what);
    };
    const TiledObjectGroup* ground = map.FindObjectGroup("Ground");
    const TiledObjectGroup* objects = map.FindObjectGroup("Objects");
    if (!ground || !objects) faults.push_back(map.source + ": needs object layers 'Ground' and 'Objects'");
    if (map.objectGroups.size() != 2) faults.push_back(map.source + ": object layers other than Ground and Objects");
    for (const TiledObjectGroup& g : map.objectGroups)
        for (const TiledObject& o : g.objects) {
            for (const char* text : {"tag", "layer"})
                if (o.properties.Has(text) && o.properties.Find(text)->type != TiledPropertyType::String)
                    fault(o, std::string("'") + text + "' must be a string");
            if (o.properties.Has("trigger") && o.properties.Find("trigger")->type != TiledPropertyType::Bool)
                fault(o, "'trigger' must be a bool");
            if (o.shape == TiledShape::Tile || o.shape == TiledShape::Text || o.shape == TiledShape::Polyline)
                fault(o, "shape must be a rectangle, ellipse, point or polygon");
        }
    if (ground) {
        static const std::set<std::string> kinds = {"Ground", "OneWay", "Water", "Wall", "Trigger"};
        for (const TiledObject& o : ground->objects) {
            if (!kinds.contains(o.type)) fault(o, "unknown ground type '" + o.type + "'");
            if (o.type == "Trigger" && o.properties.GetString("tag").empty()) fault(o, "a Trigger needs a tag");
        }
    }
    if (objects) {
        static const std::map<std::string, std::string> kindField = {
            {"Item", "itemType"}, {"Obstacle", "obstacleType"}, {"Enemy", "enemyType"}};
        for (const TiledObject& o : objects->objects) {
            auto it = kindField.find(o.type);
            if (it == kindField.end()) fault(o, "unknown component '" + o.type + "'");
            else if (o.properties.GetString(it->second).empty()) fault(o, "needs '" + it->second + "'");
        }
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
    auto data = LevelData::Load();
    ASSERT_TRUE(data);
    struct Piece { std::string name; float length; };
    std::vector<Piece> pieces = {{data->firstGround, LevelSequence::kStartLength},
                                 {data->endGround, LevelSequence::kEndLength}};
    for (size_t k = 0; k < data->pieces.size(); ++k) pieces.push_back({data->pieces[k], data->groundLength[k]});
    for (const Piece& p : pieces) {
        std::string error;
        auto map = TiledMap::Load(p.name, &error);
        ASSERT_TRUE(map) << error;
        for (const std::string& f : PieceFaults(*map)) ADD_FAILURE() << f;
        EXPECT_FLOAT_EQ(map->WorldWidth(), p.length) << p.name;
        EXPECT_EQ(HasEndTrigger(*map), p.name == data->endGround) << p.name;
    }
}

// Tiled itself must open what we write: its exporter fails on maps it cannot load.
TEST(Pieces, TiledOpensEveryPiece) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    const fs::path out = fs::temp_directory_path() / ("zumbora-pieces-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const auto names = Resources::List("Pieces", ".tmx");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const fs::path json = out / (fs::path(name).stem().string() + ".json");
        const fs::path log = out / "tiled.log";
        const std::string cmd = "QT_QPA_PLATFORM=offscreen timeout 120 tiled --export-map json '" +
                                Resources::PathOf(name) + "' '" + json.string() + "' >'" + log.string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        std::stringstream said;
        said << std::ifstream(log).rdbuf();
        EXPECT_EQ(rc, 0) << name << ": " << said.str();
        std::ifstream in(json);
        ASSERT_TRUE(in) << name << ": no JSON written";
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
